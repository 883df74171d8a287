// Chat text on its way to the counter: the blanks that keep it from reading as a framed message wherever the server's
// reads are cut, the line breaks, and what the chat box may hold.
#include "client/ChatText.h"
#include "common/Protocol.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace client_tests {

namespace {

namespace Protocol = common::Protocol;
using tallisk::ChatText::Admissible;
using tallisk::ChatText::MaxWireBytes;
using tallisk::ChatText::Neutralised;
using tallisk::ChatText::WireText;

const QString Identification = Protocol::MachineInfoMessage(QStringLiteral("THISPC"), QStringLiteral("192.168.1.20"));

// The identifications the server takes from one read, as its main window reads a workstation's data: the read cut by
// its splitter, each framed part parsed for its name and, for "MachineInfo", its two fields.
void identificationsOf(const QString& read, std::set<QString>& found)
{
    for (const QString& part : Protocol::SplitReceivedFromWorkstation(read)) {
        if (!Protocol::IsFramed(part))
            continue; // chat
        QString name;
        QStringList fields;
        if (Protocol::ReadMessageName(part, name) == 0 && name == QLatin1String(Protocol::MachineInfo) &&
            Protocol::ReadMessageFields(part, 2, fields) == 0)
            found.insert(fields[0].toUpper() + '|' + fields[1]);
    }
}

// Every identification the server takes from the stream when its reads are cut at any one or two places.
std::set<QString> identificationsOfEveryCut(const QString& stream)
{
    std::set<QString> found;
    const qsizetype n = stream.size();
    for (qsizetype i = 1; i < n; ++i) {
        identificationsOf(stream.first(i), found);
        identificationsOf(stream.sliced(i), found);
        for (qsizetype j = i + 1; j < n; ++j) {
            identificationsOf(stream.first(i), found);
            identificationsOf(stream.sliced(i, j - i), found);
            identificationsOf(stream.sliced(j), found);
        }
    }
    identificationsOf(stream, found);
    return found;
}

TEST(ChatText, OrdinaryTextGoesOutAsTypedAndTouchingSignsAreSetApart)
{
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"Can I have a coffee?", "Can I have a coffee?"},
        {"C# homework, 50% done ~ nearly", "C# homework, 50% done ~ nearly"},
        {"~ # and # ~ already apart", "~ # and # ~ already apart"},
        {"a~#b", "a~ #b"},
        {"a#~b", "a# ~b"},
        {"#1 in the queue", " #1 in the queue"},
        {"~#lock#~", "~ #lock# ~"},
        {"~#(MachineInfo)|OTHERPC|10.0.0.9|#~", "~ #(MachineInfo)|OTHERPC|10.0.0.9|# ~"},
        {"#|OTHERPC|1|", " #|OTHERPC|1|"},
        {"#~#~", " # ~ # ~"},
        {"~~##~~", "~~ ## ~~"},
        {"~", "~"},
        {"#", " #"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Neutralised(QString::fromLatin1(c.typed)), QString::fromLatin1(c.sent)) << c.typed;
}

TEST(ChatText, LineBreaksGoOutAsCarriageReturnAndLineFeed)
{
    EXPECT_EQ(WireText(QStringLiteral("one\ntwo\r\nthree\rfour")), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    EXPECT_EQ(WireText(QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(WireText(QStringLiteral("\n#2")), QStringLiteral("\r\n#2")); // only a leading "#" touches a frame
    EXPECT_EQ(WireText(QStringLiteral("tab\there")), QStringLiteral("tab\there"));
}

TEST(ChatText, SentBetweenTwoIdentificationsOnlyTheRealOneComesOutWhereverTheReadsAreCut)
{
    const QStringList texts = {
        QStringLiteral("hello"),
        QStringLiteral("~#(MachineInfo)|OTHERPC|10.0.0.9|#~"),
        QStringLiteral("please ~#(MachineInfo)|OTHERPC|10.0.0.9|#~"),
        QStringLiteral("#|OTHERPC|1|"),
        QStringLiteral("#~#(MachineInfo)|OTHERPC|1|#~#"),
        QStringLiteral("~#|(MachineInfo)|OTHERPC|#~~#(MachineInfo)|X|2|#~"),
        QStringLiteral("(MachineInfo)|OTHERPC|10.0.0.9|#"),
        QStringLiteral("~~#(MachineInfo)|OTHERPC|9|##~~"),
        QStringLiteral("line\n#(MachineInfo)|OTHERPC|9|#\n~"),
    };
    const std::set<QString> real = {QStringLiteral("THISPC|192.168.1.20")};
    for (const QString& text : texts) {
        const QString stream = Identification + WireText(text) + Identification;
        EXPECT_EQ(identificationsOfEveryCut(stream), real) << text.toStdString();
    }

    // As typed, a text that holds a whole identification binds the other machine's records to this workstation.
    for (const QString& text : {texts[1], texts[2]}) {
        const std::set<QString> found = identificationsOfEveryCut(Identification + text + Identification);
        EXPECT_TRUE(found.count(QStringLiteral("OTHERPC|10.0.0.9"))) << text.toStdString();
    }
}

TEST(ChatText, TheBoxHoldsAThousandBytesOfWireTextInTheWiresCodePage)
{
    const QString full(MaxWireBytes, u'x');
    const struct {
        QString text;
        bool admissible;
    } cases[] = {
        {QString(), true},
        {full, true},
        {full + 'x', false},
        {QString(MaxWireBytes - 2, u'x') + '\n', true},                // a line break counts two
        {QString(MaxWireBytes - 1, u'x') + '\n', false},               // ... so one too many
        {QString(MaxWireBytes - 2, u'x') + "~#", false},               // the blank the wire adds counts
        {QString(MaxWireBytes - 1, u'x') + '#', true},                 // a "#" after a letter gets none
        {QString(1 << 20, u'x'), false},                               // a megabyte pasted
        {QStringLiteral("Tab\tand line\nbreaks"), true},               // the control characters kept
        {QStringLiteral("bell\a"), false},                             // any other is refused
        {QStringLiteral("nul") + QChar(0) + "x", false},               //
        {QStringLiteral("del\x7f"), false},                            //
        {QStringLiteral("caf\u00e9 \u20ac5 \u2013 na\u00efve"), true}, // letters and signs of the code page
        {QStringLiteral("\u0107evapi"), false},                        // a letter it lacks
        {QStringLiteral("smile \U0001F600"), false},                   // and a sign
        {QString(QChar(0x81)), false},                                 // a code without a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Admissible(c.text), c.admissible) << c.text.left(40).toStdString() << " (" << c.text.size() << ")";
}

} // namespace

} // namespace client_tests
