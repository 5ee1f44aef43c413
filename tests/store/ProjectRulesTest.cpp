// The name and start-URL rules every front end applies to a new project.
#include "store/ProjectRules.h"
#include "store/StringTable.h"

#include <gtest/gtest.h>

namespace {

const StringTable& english()
{
    return StringTable::forLanguage(StringTable::Language::English);
}

TEST(ProjectRules, TheNormalFormLowersSchemeAndHostOnly)
{
    EXPECT_EQ(ProjectRules::normalForm("HTTPS://WWW.Example.COM/A/B.html?Q=X"), "https://www.example.com/A/B.html?Q=X");
    EXPECT_EQ(ProjectRules::normalForm("http://127.0.0.1:8080/Docs/"), "http://127.0.0.1:8080/Docs/");
    EXPECT_EQ(ProjectRules::normalForm("http://[::1]:8080/x#y"), "http://[::1]:8080/x");
    EXPECT_EQ(ProjectRules::normalForm("http://Example.com?a=B#c"), "http://example.com?a=B");
    EXPECT_EQ(ProjectRules::normalForm("http://User:Pass@Host.example/"), "http://User:Pass@host.example/");
}

TEST(ProjectRules, AnInternationalHostIsStoredInPunycode)
{
    EXPECT_EQ(ProjectRules::normalForm("http://Bücher.example/Über#x"), "http://xn--bcher-kva.example/Über");
    EXPECT_EQ(ProjectRules::normalForm("http://例え.テスト/"), "http://xn--r8jz45g.xn--zckzah/");
}

TEST(ProjectRules, TextWithoutSchemeAndHostHasNoNormalForm)
{
    EXPECT_TRUE(ProjectRules::normalForm("example.com").isNull());
    EXPECT_TRUE(ProjectRules::normalForm("").isNull());
    EXPECT_TRUE(ProjectRules::normalForm("://host").isNull());
}

TEST(ProjectRules, TheNormalFormIsKeptAsItIs)
{
    for (const char* url : {"http://example.com", "https://xn--bcher-kva.example/a/", "http://h:1/p?q"})
        EXPECT_EQ(ProjectRules::normalForm(url), url);
}

TEST(ProjectRules, NamesFitForFilesWithoutControlCharacters)
{
    QString why;
    EXPECT_TRUE(ProjectRules::isUsableName("Mon site", english(), &why));
    EXPECT_TRUE(ProjectRules::isUsableName("café-2", english(), &why));
    for (const QString& name : {QString(), QStringLiteral("  "), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a\tb"),
                                QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("x\x7f"),
                                QString::fromUtf8("x\u0085y")}) {
        why.clear();
        EXPECT_FALSE(ProjectRules::isUsableName(name, english(), &why)) << name.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(ProjectRules, OnlyHttpURLsWithAHostCanBeCrawled)
{
    QString why;
    EXPECT_TRUE(ProjectRules::isCrawlableURL("http://example.com", english(), &why));
    EXPECT_TRUE(ProjectRules::isCrawlableURL("https://xn--bcher-kva.example/", english(), &why));
    EXPECT_FALSE(ProjectRules::isCrawlableURL("ftp://example.com", english(), &why));
    EXPECT_FALSE(ProjectRules::isCrawlableURL("http://", english(), &why));
    EXPECT_FALSE(ProjectRules::isCrawlableURL("", english(), &why));
}

} // namespace
