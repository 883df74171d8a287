#pragma once

#include "platform/runtime/Date.h"

#include <QString>
#include <QStringList>

namespace common {

// The workstation protocol as both programs speak it: the texts of its messages, the framed test, the
// name and field parse, and the cutting of one read into the messages it holds.
namespace Protocol {

// Names of the parameterised messages, compared exactly.
inline constexpr char MachineInfo[] = "MachineInfo";
inline constexpr char CurrentInfo[] = "CurrentInfo";
inline constexpr char Reconnect[] = "Reconnect";
inline constexpr char MachineIdentity[] = "MachineIdentity";

// Keywords of the bare commands, in the order the workstation compares them.
inline constexpr char LogOff[] = "logoff";
inline constexpr char ShutDown[] = "shutdown";
inline constexpr char OpenNotepad[] = "open_notepad";
inline constexpr char Restart[] = "restart";
inline constexpr char Force[] = "force";
inline constexpr char Lock[] = "lock";
inline constexpr char Unlock[] = "unlock";
QStringList CommandKeywords();

// "~#" + body + "#~".
QString Frame(const QString& body);
// A bare command: the keyword framed ("~#lock#~").
QString CommandMessage(const QString& keyword);
// The command of a shut-down mode: 0 "~#logoff#~", 1 "~#shutdown#~", 2 "~#restart#~", 3 "~#force#~";
// empty for any other mode.
QString ShutDownMessage(qint32 ShutDownMode);
// "~#(CurrentInfo)|" Status "|" StartTime "|" EndTime "|" MemberCode "|#~", the times as the locale's
// date-time text (DateTimeText).
QString CurrentInfoMessage(qint32 Status, platform::Date StartTime, platform::Date EndTime, const QString& MemberCode);
// "~#(Reconnect)|" Wait "|#~".
QString ReconnectMessage(qint16 Wait);
// "~#|(MachineIdentity)|#~": a bar before the name and no field.
QString MachineIdentityMessage();
// "~#(MachineInfo)|" MachineName "|" MachineIP "|#~".
QString MachineInfoMessage(const QString& MachineName, const QString& MachineIP);

// A date-time as it travels: the short date and the long time; the date alone at midnight; the time alone
// on the zero date, the zero date-time included (an unset time reads back as zero).
QString DateTimeText(platform::Date value);

// Chat text as it goes on the wire, from either side: a blank put between every "~" and "#" that touch ("~ #",
// "# ~") and before a leading "#" (which would touch the "~" that ends a frame before it), so that no chat text can
// form or complete a framed message, wherever a read happens to begin or end; any other text comes back unchanged.
QString UnframedChat(const QString& text);

// The framed test: the first two characters are "~#" and the last two "#~" ("~#~" passes).
bool IsFramed(const QString& text);

// The name between the first "(" and the first ")" of the whole text; without "(" everything before the ")".
// Error 5 when ")" is missing or stands before "(".
QString MessageName(const QString& text);
// Fields 1 to count: field k lies between the k-th and the (k+1)-th "|" of the whole text. Positions are
// 16-bit: error 6 when a bar that is needed lies beyond position 32,767; error 5 when a bar is missing.
QStringList MessageFields(const QString& text, int count);
// The same without raising, for a stream of many texts: the error number MessageName or MessageFields would
// raise, or 0 with the result filled in.
long ReadMessageName(const QString& text, QString& name);
long ReadMessageFields(const QString& text, int count, QStringList& fields);

// The messages of one read that the server sent, as a workstation takes them. A read that fails the framed test is
// chat, whole, whatever it holds or ends with; a read that passes it is cut between "#~" and "~#" where framed
// messages meet back to back, so two commands that arrive together both act.
QStringList SplitReceived(const QString& read);
// The messages of one read that a workstation sent, as the server takes them. Each read is one message, as the
// protocol says, with the exceptions for what the stream may join: every whole identification
// ("~#(MachineInfo)|name|address|#~", the one framed message a workstation sends, after each chat) is cut out
// wherever it stands, and each text before, between and after them is taken as if it had come alone: chat, whole,
// or, when it passes the framed test, framed messages cut between "#~" and "~#" where they meet back to back. Chat
// that merely ends like a frame ("hello ~#lock#~") stays whole.
QStringList SplitReceivedFromWorkstation(const QString& read);

} // namespace Protocol

} // namespace common
