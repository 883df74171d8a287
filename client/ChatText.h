#pragma once

#include <QString>

namespace tallisk {

// Chat text as the workstation sends it. The server reads the stream without message boundaries, so what a customer
// types must never read as the start or the end of a framed message, wherever a read happens to begin or end.
namespace ChatText {

// The most bytes of wire text the chat box holds: the text and the identification after it then fit one network
// segment.
inline constexpr int MaxWireBytes = 1000;

// The text with a blank put between every "~" and "#" that touch ("~ #", "# ~") and before a leading "#" (which
// would touch the "~" that ends the identification before it); any other text comes back unchanged.
QString Neutralised(const QString& text);

// The text of the chat box as it goes out: line breaks as CR LF, then neutralised.
QString WireText(const QString& boxText);

// Whether the chat box may hold the text: no control characters but tab and line breaks, every character in the
// wire's code page, and at most MaxWireBytes bytes on the wire.
bool Admissible(const QString& boxText);

} // namespace ChatText

} // namespace tallisk
