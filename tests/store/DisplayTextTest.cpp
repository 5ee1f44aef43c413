// The one place where text from outside is made fit for a terminal and for logs.

#include "store/DisplayText.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

TEST(DisplayText, ControlCharactersAreEscaped)
{
    const QString hostile = QStringLiteral("a\x1b[31mb\x07" "c\td\ne\rf") + QChar(0) + QChar(0x7f) + QChar(0x9b) + QChar(0x85)
                            + QStringLiteral("é\u00a0");
    EXPECT_EQ(DisplayText::escapeControls(hostile),
              QStringLiteral("a\\x1b[31mb\\x07c\\x09d\\x0ae\\x0df\\x00\\x7f\\x9b\\x85é\u00a0"));
    EXPECT_EQ(DisplayText::escapeControls(hostile, DisplayText::LineBreaks::Keep),
              QStringLiteral("a\\x1b[31mb\\x07c\td\ne\\x0df\\x00\\x7f\\x9b\\x85é\u00a0"));
    EXPECT_EQ(DisplayText::escapeControls(QStringLiteral("plain text, café")), QStringLiteral("plain text, café"));
    EXPECT_TRUE(DisplayText::escapeControls(QString()).isNull());
}

TEST(DisplayText, CredentialsAreMaskedOrLeftOut)
{
    EXPECT_EQ(DisplayText::maskUserInfo(QStringLiteral("http://user:pass@host:8080/a?b=c@d#e@f")),
              QStringLiteral("http://***@host:8080/a?b=c@d#e@f"));
    EXPECT_EQ(DisplayText::maskUserInfo(QStringLiteral("SKIP::OtherHost https://a@b@evil/x not on http://site, see ftp://u@h")),
              QStringLiteral("SKIP::OtherHost https://***@evil/x not on http://site, see ftp://***@h"));
    EXPECT_EQ(DisplayText::maskUserInfo(QStringLiteral("mail me: someone@example.org, http://host/@x")),
              QStringLiteral("mail me: someone@example.org, http://host/@x"));

    const QVariant nested = QVariantMap{{"url", "http://u:p@h/"},
                                        {"linkedFrom", QVariantList{QVariantMap{{"url", "http://u:p@h/a"}}, 3}}};
    const QVariantMap masked = DisplayText::maskUserInfo(nested).toMap();
    EXPECT_EQ(masked.value("url").toString(), QStringLiteral("http://***@h/"));
    EXPECT_EQ(masked.value("linkedFrom").toList().at(0).toMap().value("url").toString(), QStringLiteral("http://***@h/a"));
    EXPECT_EQ(masked.value("linkedFrom").toList().at(1).toInt(), 3);
    EXPECT_EQ(DisplayText::forTerminal(QStringLiteral("http://u:p@h/\x1b")), QStringLiteral("http://***@h/\\x1b"));
}

} // namespace
