#pragma once

#include <QString>
#include <QVariant>

// Text from the outside (project names, page titles, URLs) on its way to a person: a terminal
// must not take control characters as commands, and credentials written into a URL must not
// end up on a screen or in a log.
class DisplayText {
public:
    enum class LineBreaks { Escape, Keep };

    // C0 controls (tab and line breaks included unless kept), DEL and C1 controls written as
    // "\x1b"; everything else as it is.
    static QString escapeControls(const QString& text, LineBreaks lineBreaks = LineBreaks::Escape);
    // The user information of every "scheme://user:password@host" in the text replaced by
    // "***"; nothing else changes.
    static QString maskUserInfo(const QString& text);
    // maskUserInfo on every string inside a value (lists and maps included).
    static QVariant maskUserInfo(const QVariant& value);
    // What a terminal line may show: masked, then escaped.
    static QString forTerminal(const QString& text, LineBreaks lineBreaks = LineBreaks::Escape);
};
