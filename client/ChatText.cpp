#include "client/ChatText.h"

#include "common/Protocol.h"
#include "platform/runtime/Text.h"

namespace tallisk::ChatText {

QString Neutralised(const QString& text)
{
    return common::Protocol::UnframedChat(text);
}

QString WireText(const QString& boxText)
{
    QString lines = boxText;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    lines.replace(QChar::ParagraphSeparator, u'\n');
    lines.replace(QChar::LineSeparator, u'\n');
    lines.replace(u'\n', QStringLiteral("\r\n"));
    return Neutralised(lines);
}

bool Admissible(const QString& boxText)
{
    // A quick bound first: a megabyte pasted is refused without being converted.
    if (boxText.size() > MaxWireBytes)
        return false;
    for (const QChar c : boxText) {
        const char16_t u = c.unicode();
        const bool lineBreak = u == u'\n' || u == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        if (lineBreak || u == u'\t')
            continue;
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return false;
    }
    // Each character the code page has is one byte on the wire.
    const QString wire = WireText(boxText);
    return wire.size() <= MaxWireBytes && platform::fromAnsi(platform::toAnsi(wire)) == wire;
}

} // namespace tallisk::ChatText
