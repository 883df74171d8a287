// The protocol text both programs share: the messages as built, the framed test, the name and field
// parse, and the cutting of a read into the messages it holds.
#include "common/Protocol.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"
#include "tests/support/ThreadTime.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <time.h>

namespace Protocol = common::Protocol;
using platform::Date;

namespace {

using testing_support::eightfoldGrowth;
using testing_support::ProportionalGrowth;

using testing_support::errorOf;

} // namespace

TEST(ProtocolText, MessagesAreBuiltExactly)
{
    platform::Regional::setCurrent(platform::Regional::enUS());
    const Date start = Date::fromDate(2026, 12, 12, 10, 5, 0);
    const struct {
        QString built;
        const char* wire;
    } rows[] = {
        {Protocol::CommandMessage(Protocol::Lock), "~#lock#~"},
        {Protocol::CommandMessage(Protocol::Unlock), "~#unlock#~"},
        {Protocol::CommandMessage(Protocol::OpenNotepad), "~#open_notepad#~"},
        {Protocol::ShutDownMessage(0), "~#logoff#~"},
        {Protocol::ShutDownMessage(1), "~#shutdown#~"},
        {Protocol::ShutDownMessage(2), "~#restart#~"},
        {Protocol::ShutDownMessage(3), "~#force#~"},
        {Protocol::ShutDownMessage(5), ""},
        {Protocol::ReconnectMessage(0), "~#(Reconnect)|0|#~"},
        {Protocol::MachineIdentityMessage(), "~#|(MachineIdentity)|#~"},
        {Protocol::MachineInfoMessage("pc-07", "192.168.1.17"), "~#(MachineInfo)|pc-07|192.168.1.17|#~"},
        // A member's running session: the end time is unset and travels as the time alone.
        {Protocol::CurrentInfoMessage(2, start, Date(), "M001"),
         "~#(CurrentInfo)|2|12/12/2026 10:05:00 AM|12:00:00 AM|M001|#~"},
        // A walk-in has no member code: two bars meet before "#~"; a midnight value is the date alone.
        {Protocol::CurrentInfoMessage(3, start.datePart(), start, ""),
         "~#(CurrentInfo)|3|12/12/2026|12/12/2026 10:05:00 AM||#~"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.built, QString::fromLatin1(row.wire));
    EXPECT_EQ(Protocol::CommandKeywords(),
              (QStringList{"logoff", "shutdown", "open_notepad", "restart", "force", "lock", "unlock"}));
}

TEST(ProtocolText, TheFramedTestLooksAtTheFirstAndLastTwoCharacters)
{
    const struct {
        const char* text;
        bool framed;
    } rows[] = {
        {"~#lock#~", true},
        {"~#~", true},
        {"~##~", true},
        {"~#", false},
        {"", false},
        {"~#lock", false},
        {"lock#~", false},
        {" ~#lock#~", false},
        {"~#lock#~\r\n", false},
        {"#~~#", false},
        {"~#(MachineInfo)|A|1.2.3.4|#~", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Protocol::IsFramed(QString::fromLatin1(row.text)), row.framed) << row.text;
}

TEST(ProtocolText, NameAndFieldsAreTakenFromTheWholeText)
{
    const struct {
        const char* text;
        const char* name; // nullptr: the parse of the name fails with error 5
        QStringList fields;
        long fieldError;
    } rows[] = {
        {"~#(MachineInfo)|PC1|10.0.0.1|#~", "MachineInfo", {"PC1", "10.0.0.1"}, 0},
        {"~#|(MachineIdentity)|#~", "MachineIdentity", {}, 5}, // one bar before the name: no second field
        {"~#(MachineInfo)|||#~", "MachineInfo", {"", ""}, 0},
        {"~#(MachineInfo)|PC1|10.0.0.1|extra|#~", "MachineInfo", {"PC1", "10.0.0.1"}, 0},
        {"~#(MachineInfo)|PC1|#~", "MachineInfo", {}, 5}, // two bars: field 2 has none after it
        {"~#(MachineInfo)PC1#~", "MachineInfo", {}, 5},   // no bar at all
        {"~#MachineInfo)|PC1|1.2.3.4|#~", "~#MachineInfo", {"PC1", "1.2.3.4"}, 0}, // no "(": all before ")"
        {"~#(MachineInfo|PC1|1.2.3.4|#~", nullptr, {}, 0},                         // no ")"
        {"~#)MachineInfo(|PC1|1.2.3.4|#~", nullptr, {}, 0},                        // ")" before "("
        {"~#lock#~", nullptr, {}, 0},
        {"~#()|a|b|#~", "", {"a", "b"}, 0},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromLatin1(row.text);
        if (row.name) {
            EXPECT_EQ(Protocol::MessageName(text), QString::fromLatin1(row.name)) << row.text;
        } else {
            EXPECT_EQ(errorOf([&] { Protocol::MessageName(text); }), platform::ErrNo::InvalidProcedureCall) << row.text;
            continue;
        }
        if (row.fieldError)
            EXPECT_EQ(errorOf([&] { Protocol::MessageFields(text, 2); }), row.fieldError) << row.text;
        else
            EXPECT_EQ(Protocol::MessageFields(text, 2), row.fields) << row.text;
    }
}

TEST(ProtocolText, BarPositionsAreSixteenBit)
{
    const QString body(32760, 'x');
    EXPECT_EQ(Protocol::MessageFields("~#(MachineInfo)|A|B|#~" + body, 2), (QStringList{"A", "B"}));
    // The second bar of field 2 at position 32,768 does not fit.
    const QString late = "~#(MachineInfo)|A|" + QString(32768 - 19, 'y') + "|#~";
    ASSERT_EQ(late.indexOf('|', 18) + 1, 32768);
    EXPECT_EQ(errorOf([&] { Protocol::MessageFields(late, 2); }), platform::ErrNo::Overflow);
    EXPECT_EQ(errorOf([&] { Protocol::MessageFields("~#(MachineInfo)" + body + "|A|B|#~", 2); }),
              platform::ErrNo::Overflow);
}

namespace {

// A read and the texts a reader cuts it into.
struct Cut {
    QString read;
    QStringList parts;
};
const QString info = "~#(MachineInfo)|PC1|10.0.0.1|#~";
const QString info2 = "~#(MachineInfo)|PC2|10.0.0.2|#~";

// Reads that the server's reader and the workstation's cut alike.
std::vector<Cut> cutAlike()
{
    return {
        // One message comes back whole.
        {info, {info}},
        {"hello there", {"hello there"}},
        {"line one\r\nline two", {"line one\r\nline two"}},
        {"~#|(MachineIdentity)|#~", {"~#|(MachineIdentity)|#~"}},
        {"~#~", {"~#~"}},
        {"", {""}},
        {"smile #~", {"smile #~"}},
        {"a#~~#b", {"a#~~#b"}},
        {"see ~# and #~ here", {"see ~# and #~ here"}},
        {"~#lock", {"~#lock"}}, // a message split by the stream: each half is its own text
        {"#~", {"#~"}},
        // Joined: framed messages back to back.
        {info + info2, {info, info2}},
        {"~#unlock#~~#(CurrentInfo)|3|12/12/2026 10:05:00 AM|12:00:00 AM||#~",
         {"~#unlock#~", "~#(CurrentInfo)|3|12/12/2026 10:05:00 AM|12:00:00 AM||#~"}},
        {"~#lock#~~#lock#~~#lock#~", {"~#lock#~", "~#lock#~", "~#lock#~"}},
        // A framed message followed by chat ends with no framed message: one text, as it came.
        {"~#unlock#~hello", {"~#unlock#~hello"}},
    };
}

} // namespace

TEST(ProtocolText, AReadFromTheWorkstationIsCutOnlyWhereTheProtocolAllows)
{
    std::vector<Cut> rows = cutAlike();
    rows.insert(rows.end(), {
                                // Joined: chat and the identification that follows it.
                                {"hello" + info, {"hello", info}},
                                {"see ~#here" + info, {"see ~#here", info}},
                                {"x#~~#y" + info, {"x#~~#y", info}},
                                {"a #~" + info, {"a #~", info}},
                                // Chat between identifications, however the stream joined them.
                                {"hi" + info + "bye" + info2, {"hi", info, "bye", info2}},
                                {info + "hi" + info2, {info, "hi", info2}},
                                {"hi" + info + "bye", {"hi", info, "bye"}},
                                {info + "hi", {info, "hi"}},
                                {info + "hello ~#lock#~" + info2, {info, "hello ~#lock#~", info2}},
                                {"hi" + info + info2, {"hi", info, info2}},
                                // Chat that merely ends like a frame is chat, whole.
                                {"hello ~#lock#~", {"hello ~#lock#~"}},
                                {"try this ~#(Reconnect)|0|#~", {"try this ~#(Reconnect)|0|#~"}},
                                {"bye~#(MachineInfo)|PC1|#~", {"bye~#(MachineInfo)|PC1|#~"}}, // no whole identification
                                {"x~#(MachineInfo)|a|b|c|#~", {"x~#(MachineInfo)|a|b|c|#~"}},
                                {"hello ~#lock#~" + info, {"hello ~#lock#~", info}},
                                {"~#lock#~~#lock#~" + info, {"~#lock#~", "~#lock#~", info}},
                            });
    for (const Cut& row : rows)
        EXPECT_EQ(Protocol::SplitReceivedFromWorkstation(row.read), row.parts) << row.read.toStdString();
}

// What a workstation receives from the server: commands only when the read is nothing but whole frames back to back;
// any text outside them makes the whole read chat, so that nothing the operator types can run a command.
TEST(ProtocolText, AReadIsCommandsOnlyWhenItIsNothingButFrames)
{
    std::vector<Cut> rows = cutAlike();
    rows.insert(rows.end(), {
                                {"please wait ~#unlock#~", {"please wait ~#unlock#~"}},
                                {"see you ~#shutdown#~", {"see you ~#shutdown#~"}},
                                {" ~#unlock#~", {" ~#unlock#~"}},
                                {QString(QChar(0)) + "~#unlock#~", {QString(QChar(0)) + "~#unlock#~"}},
                                {"hello ~#unlock#~", {"hello ~#unlock#~"}},
                                {"~#unlock#~ ", {"~#unlock#~ "}},
                                {"hello" + info, {"hello" + info}},
                                {"hi" + info + info2, {"hi" + info + info2}},
                                {"a#~~#b~#unlock#~", {"a#~~#b~#unlock#~"}},
                                // Framed at both ends, so it passes the framed test as a whole: one message.
                                {info + "hi" + info2, {info + "hi" + info2}},
                                // Two commands in one read both act.
                                {"~#unlock#~~#lock#~", {"~#unlock#~", "~#lock#~"}},
                                {"~#unlock#~ ~#lock#~", {"~#unlock#~ ~#lock#~"}}, // one framed text, no command
                            });
    for (const Cut& row : rows)
        EXPECT_EQ(Protocol::SplitReceived(row.read), row.parts) << row.read.toStdString();
}

// Bad reads of any size cost time in proportion to their size: what holds the window thread for a megabyte holds it
// eight times as long for eight, never the square of it.
TEST(ProtocolText, BadReadsCostTimeInProportionToTheirSize)
{
    auto binary = [](int size) {
        QByteArray bytes(size, '\0');
        quint32 seed = 7;
        for (char& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = char(seed >> 24);
        }
        return bytes;
    };
    auto bars = [](int size) {
        QString text = "~#(MachineInfo)";
        for (int i = 0; i < size / 2; ++i)
            text += "|f";
        return text + "|#~";
    };
    constexpr int Size = 128 * 1024;
    // The socket's GetData turns the bytes into text.
    const QByteArray small = binary(Size), large = binary(8 * Size);
    EXPECT_LT(eightfoldGrowth([&](int scale) { platform::fromAnsi(scale == 1 ? small : large); }), ProportionalGrowth);

    const std::function<QString(int)> kinds[] = {
        [&](int size) { return platform::fromAnsi(binary(size)); },
        [&](int size) { return platform::fromAnsi(binary(size)) + "~#(MachineInfo)|A|B|#~"; },
        [](int size) { return QString(size, 'a'); },
        [](int size) { return "~#(" + QString(size, '|') + ")#~"; },
        bars,
    };
    for (const auto& kind : kinds) {
        const QString reads[] = {kind(Size), kind(8 * Size)};
        for (const auto split : {&Protocol::SplitReceived, &Protocol::SplitReceivedFromWorkstation}) {
            auto handle = [split](const QString& read) {
                const QStringList parts = split(read);
                for (const QString& part : parts) {
                    if (!Protocol::IsFramed(part))
                        continue;
                    errorOf([&] {
                        if (Protocol::MessageName(part) == QLatin1String(Protocol::MachineInfo))
                            Protocol::MessageFields(part, 2);
                    });
                }
                return parts;
            };
            EXPECT_LT(eightfoldGrowth([&](int scale) { handle(reads[scale == 1 ? 0 : 1]); }), ProportionalGrowth)
                << reads[0].left(20).toStdString();
            EXPECT_EQ(handle(reads[1]).join(QString()), reads[1]); // every byte is kept, in order
        }
    }
    EXPECT_EQ(Protocol::MessageFields(bars(20000), 2), (QStringList{"f", "f"}));
}

TEST(ProtocolText, AFloodOfFramesIsCutInProportionToItsSize)
{
    // Empty frames back to back, a quarter of a million messages to the megabyte, cut without rescanning: the cut
    // costs about what Qt's own split of the same text between its frames costs, measured in the same run (the
    // memory of a quarter of a million texts weighs on both alike).
    const QString flood =
        "~#" + QString((1 << 20) / 4, u'#').replace(QStringLiteral("#"), QStringLiteral("#~~#")) + "#~";
    auto best = [](const std::function<void()>& action) {
        action();
        double fastest = testing_support::threadMilliseconds(action);
        for (int run = 1; run < 3; ++run)
            fastest = std::min(fastest, testing_support::threadMilliseconds(action));
        return fastest;
    };
    const double plainSplit = best([&] { (void)flood.split(QStringLiteral("~~")); });
    for (const auto split : {&Protocol::SplitReceived, &Protocol::SplitReceivedFromWorkstation}) {
        EXPECT_LT(best([&] { split(flood); }) / std::max(plainSplit, 1e-3), 8.0);
        const QStringList parts = split(flood);
        EXPECT_EQ(parts.size(), (1 << 20) / 4 + 1);
        EXPECT_EQ(parts.first(), "~##~");
        EXPECT_EQ(parts.join(QString()), flood);
    }
}
