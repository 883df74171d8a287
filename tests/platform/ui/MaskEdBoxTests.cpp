// The masked edit box with the server address's mask: typing, the dots, Backspace and Delete, the empty text,
// refused texts and keys, and a plain dotted address filled in group by group.
#include "platform/runtime/Error.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using platform::MaskEdBox;

namespace {

const QString Empty = QStringLiteral("   .   .   .   ");

class MaskedAddress : public ::testing::Test {
protected:
    MaskedAddress()
    {
        box.setMask(QStringLiteral("999.999.999.999"));
        box.setPromptChar(QLatin1Char(' '));
        box.show();
        box.setFocus();
        box.setCursorPosition(0);
    }
    void type(const QString& keys) { QTest::keyClicks(&box, keys); }

    testing_support::ScriptedPrompts prompts;
    MaskEdBox box;
};

TEST_F(MaskedAddress, StartsAsItsEmptyText)
{
    EXPECT_EQ(box.Text(), Empty);
    EXPECT_EQ(box.EmptyText(), Empty);
}

TEST_F(MaskedAddress, TypingFillsTheGroupsStepsOverTheDotsAndADotMovesToTheNextGroup)
{
    struct Case {
        const char* keys;
        const char* text;
    };
    for (const Case& c :
         {Case{"192168001020", "192.168.001.020"}, Case{"192.168.1.20", "192.168.1  .20 "},
          Case{"10.0.0.1", "10 .0  .0  .1  "}, Case{"1..2", "1  .   .2  .   "}, Case{"192.", "192.   .   .   "}}) {
        box.setText(Empty);
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.text)) << c.keys;
    }
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(MaskedAddress, AClickPastWhatWasTypedPutsTheCaretJustAfterItAndTheAddressTypedIsTheAddressKept)
{
    // The click lands at a position of the text (a character's left half); the caret goes where typing follows on.
    struct Case {
        const char* text;
        int clicked;
        int caret;
    };
    for (const Case& c : {Case{"   .   .   .   ", 1, 0}, Case{"   .   .   .   ", 9, 0}, Case{"127.   .   .   ", 9, 3},
                          Case{"127.0  .   .   ", 6, 5}, Case{"12 .   .   .   ", 1, 1}, Case{"127.0  .0  .1  ", 13, 13},
                          Case{"   .5  .   .   ", 2, 0}}) {
        box.setText(QString::fromLatin1(c.text));
        box.setCursorPosition(c.clicked);
        const QPoint at = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        box.setCursorPosition(0);
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(box.cursorPosition(), c.caret) << c.text << " clicked at " << c.clicked;
    }

    // An empty box clicked near its left edge or in a later group, and an address typed: the address kept.
    for (const int clicked : {1, 2, 9}) {
        box.setText(Empty);
        box.setCursorPosition(clicked);
        const QPoint at = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
        type(QStringLiteral("127.0.0.1"));
        EXPECT_EQ(box.Text(), QStringLiteral("127.0  .0  .1  ")) << "clicked at " << clicked;
    }
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(MaskedAddress, KeysTheMaskRejectsAreRefusedWithABeep)
{
    type(QStringLiteral("1a2-b"));
    EXPECT_EQ(box.Text(), QStringLiteral("12 .   .   .   "));
    EXPECT_EQ(prompts.beeps(), 3);
    type(QStringLiteral("3456789012")); // fills the box to its last place
    EXPECT_EQ(box.Text(), QStringLiteral("123.456.789.012"));
    type(QStringLiteral("4.")); // nowhere left to go
    EXPECT_EQ(box.Text(), QStringLiteral("123.456.789.012"));
    EXPECT_EQ(prompts.beeps(), 5);
}

TEST_F(MaskedAddress, BackspaceAndDeleteOpenPositionsAgainAndKeepTheDots)
{
    type(QStringLiteral("192.1"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), QStringLiteral("192.   .   .   "));
    QTest::keyClick(&box, Qt::Key_Backspace); // over the dot to the last digit before it
    EXPECT_EQ(box.Text(), QStringLiteral("19 .   .   .   "));
    EXPECT_EQ(box.cursorPosition(), 2);
    box.setCursorPosition(0);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.Text(), QStringLiteral(" 9 .   .   .   "));

    box.setText(QStringLiteral("10.1.2.3"));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.Text(), Empty);
    box.setText(QStringLiteral("10.1.2.3"));
    box.selectAll();
    type(QStringLiteral("7")); // typing over a selection starts from its beginning
    EXPECT_EQ(box.Text(), QStringLiteral("7  .   .   .   "));
}

TEST_F(MaskedAddress, ATextTheMaskRejectsIsRefusedWholeAndADottedAddressFillsTheGroups)
{
    box.setText(QStringLiteral("192.168.  1. 20"));
    EXPECT_EQ(box.Text(), QStringLiteral("192.168.  1. 20")); // a text of the mask stays as it is
    for (const char* rejected : {"10.0.0", "1234.0.0.1", "10.0.0.1.5", "server", "10,0,0,1", "-1.0.0.1", ""}) {
        try {
            box.setText(QString::fromLatin1(rejected));
            ADD_FAILURE() << "accepted " << rejected;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrNo::InvalidPropertyValue) << rejected;
        }
        EXPECT_EQ(box.Text(), QStringLiteral("192.168.  1. 20")) << rejected;
    }
    box.setText(QStringLiteral("10.0.0.1")); // as an installer writes it
    EXPECT_EQ(box.Text(), QStringLiteral("10 .0  .0  .1  "));
    box.setText(QStringLiteral(".   .   .")); // the empty text as the settings file gives it back, trimmed
    EXPECT_EQ(box.Text(), Empty);
}

TEST_F(MaskedAddress, APasteTheMaskRejectsIsRefusedWhole)
{
    QApplication::clipboard()->setText(QStringLiteral("10.0.0.1"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("10 .0  .0  .1  "));
    QApplication::clipboard()->setText(QStringLiteral("10.0.x.1"));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("10 .0  .0  .1  "));
    EXPECT_EQ(prompts.beeps(), 1);
}

} // namespace
