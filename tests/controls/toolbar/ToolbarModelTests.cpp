// The button model of the tool bar: addressing by number and key, adding, deleting, moving and changing buttons,
// the errors a running program receives and the message box of design time.
#include "ToolbarFixture.h"

#include <QSignalSpy>

using namespace toolbar_tests;

namespace {
// Most tests here build a row, call one member and compare the order string, the stored values or
// the error raised. They run as a running program unless a test turns user mode off, and that
// decides whether an error is thrown or shown.
class ToolbarModel : public ToolbarTest {
protected:
    // Buttons A B C D E, keyed by their captions.
    void fiveButtons()
    {
        place();
        for (const char* name : {"A", "B", "C", "D", "E"})
            tb->AddButtonEx(name, tbbsButton, platform::Picture(), QString(), 0xFF00FF, true, name, false, true, 0,
                            true);
    }
    // Joins the keys in row order. Tests that compare it must not change the keys, or the letters
    // no longer tell which button stands where.
    QString order()
    {
        QString out;
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            out += tb->ButtonKey(i);
        return out;
    }
    // Runs a call that must fail; gives its number and source.
    template <typename Call> std::pair<long, QString> failure(Call&& call)
    {
        try {
            call();
        } catch (const platform::Error& e) {
            return {e.number(), e.source()};
        }
        // This records the failure without leaving the function. The fatal form returns nothing
        // and cannot be used in a function with a result.
        ADD_FAILURE() << "no error";
        return {0, QString()};
    }
};
} // namespace

TEST_F(ToolbarModel, KeyToIndexTakesNumbersAsTheyStandAndKeysIgnoringCase)
{
    fiveButtons();
    tb->setButtonKey(4, "b"); // a key that another button has is accepted; the lower index wins
    EXPECT_EQ(tb->KeyToIndex("c"), 3);
    // Both 2 and 4 now answer to "b". The search runs from the front and stops at 2.
    EXPECT_EQ(tb->KeyToIndex("B"), 2);
    EXPECT_EQ(tb->KeyToIndex("2"), 2);
    EXPECT_EQ(tb->KeyToIndex(Variant(4)), 4);
    // There are five buttons, yet 7 comes back. Checking the range is left to the member that uses
    // the number.
    EXPECT_EQ(tb->KeyToIndex("7abc"), 7) << "a text that starts with a number is that number, unchecked";
    EXPECT_EQ(tb->KeyToIndex(Variant(0)), 0);
    EXPECT_EQ(tb->KeyToIndex(Variant(99)), 99);
    const auto [number, source] = failure([&] { tb->KeyToIndex("Nothing"); });
    EXPECT_EQ(number, 35601);
    EXPECT_EQ(source, "Marlbeck.advToolbar:KeyToIndex");
    try {
        tb->ButtonCaption("Nothing");
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.description(), "Element not found. Key is missing or illegal.");
    }
}

TEST_F(ToolbarModel, TheSpareRecordZeroIsBlankAndNeverShown)
{
    place();
    tb->AddButton();
    // Record 0 exists beside the real buttons. It is where a missing key leads at design time, so
    // it has to be addressable without showing up.
    const clsTbrButton& spare = tb->Button(0);
    EXPECT_FALSE(spare.Visible);
    EXPECT_FALSE(spare.Enabled);
    EXPECT_EQ(spare.Style, tbbsPlaceholder);
    EXPECT_TRUE(spare.Caption.isEmpty());
    EXPECT_EQ(spare.MaskColor, 0u);
    const QImage before = tb->surface().image();
    tb->setButtonCaption(0, "Spare");
    // The picture is compared as a whole: writing to the spare record must not leave a trace on
    // the bar.
    EXPECT_EQ(tb->surface().image(), before);
    EXPECT_EQ(tb->ButtonCaption(0), "Spare");
    // Outside 0 to ButtonCount: subscript out of range.
    EXPECT_EQ(failure([&] { tb->ButtonCaption(2); }).first, 9);
    EXPECT_EQ(failure([&] { tb->Button(-1); }).first, 9);
}

TEST_F(ToolbarModel, AddedButtonsTakeTheirDefaults)
{
    place();
    QSignalSpy changed(tb, &platform::UserControl::propertyChanged);
    EXPECT_EQ(tb->AddButton(), 1);
    // Adding a button counts as one change, not one for each default that is filled in.
    EXPECT_EQ(changed.size(), 1);
    const clsTbrButton& b = tb->Button(1);
    EXPECT_TRUE(b.Enabled);
    EXPECT_TRUE(b.Visible);
    EXPECT_TRUE(b.UseMaskColor);
    EXPECT_FALSE(b.Checked);
    EXPECT_EQ(b.MaskColor, 0xFF00FFu);
    EXPECT_EQ(b.Style, tbbsButton);
    EXPECT_EQ(b.GroupID, 0);
    EXPECT_FALSE(b.AlwaysShowCaption);
    EXPECT_TRUE(b.APicture(0).isNone());
    // The flags are the opposite of the defaults checked above, so an argument that was ignored or
    // stored in the wrong place would show.
    EXPECT_EQ(tb->AddButtonEx("Key", tbbsSeparator, platform::Picture(), "tip", 0x00FF00, false, "Cap", true, false,
                              12.5f, false),
              2);
    const clsTbrButton& c = tb->Button("key");
    EXPECT_EQ(c.Style, tbbsSeparator);
    EXPECT_EQ(c.ToolTipText, "tip");
    EXPECT_EQ(c.MaskColor, 0x00FF00u);
    EXPECT_FALSE(c.UseMaskColor);
    EXPECT_TRUE(c.Checked);
    EXPECT_FALSE(c.Enabled);
    EXPECT_FLOAT_EQ(c.PlaceholderSize, 12.5f);
    EXPECT_FALSE(c.Visible);
}

TEST_F(ToolbarModel, SwapMovesOneButtonAndShiftsTheOthers)
{
    struct Case {
        Variant from, to;
        const char* after;
        int result;
    };
    // The button is taken out and put back at the target: B from 2 to 5 turns "ABCDE" into
    // "ACDEB", and E from 5 to 2 gives "AEBCD". Equal places change nothing, and keys work in any
    // case.
    const Case cases[] = {{2, 5, "ACDEB", 5}, {5, 2, "AEBCD", 2}, {3, 3, "ABCDE", 3}, {"B", "e", "ACDEB", 5}};
    for (const Case& c : cases) {
        fiveButtons();
        // The result is the place where the button ends up, even when it did not move.
        EXPECT_EQ(tb->SwapButton(c.from, c.to), c.result);
        EXPECT_EQ(order(), c.after);
        // Each round builds its own tool bar. After this, tb must not be used until fiveButtons
        // has set it again.
        delete tb;
    }
}

TEST_F(ToolbarModel, DeleteRemovesByIndexOrKey)
{
    fiveButtons();
    QSignalSpy changed(tb, &platform::UserControl::propertyChanged);
    // The result is the number of buttons left: 4 after the first removal and 3 after the second.
    EXPECT_EQ(tb->DeleteButton(2), 4);
    EXPECT_EQ(order(), "ACDE");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(tb->DeleteButton("e"), 3);
    EXPECT_EQ(order(), "ACD");
    const auto [number, source] = failure([&] { tb->DeleteButton(6); });
    EXPECT_EQ(number, 380);
    EXPECT_EQ(source, "Marlbeck.advToolbar:DeleteButton");
    // The spare record can be read and written, but it cannot be deleted.
    EXPECT_EQ(failure([&] { tb->DeleteButton(0); }).first, 380);
    // Three buttons are left, so place 4 is just past the end. A move cannot extend the row.
    EXPECT_EQ(failure([&] { tb->SwapButton(1, 4); }).first, 380);
    EXPECT_EQ(order(), "ACD") << "a refused operation changes nothing";
}

TEST_F(ToolbarModel, AtDesignTimeErrorsAreShownAndTheMemberGoesOn)
{
    fiveButtons();
    tb->setUserMode(false);
    // At design time nothing is thrown, so the caller has to recognise the failure by the result:
    // -1 here, and 0 from SwapButton below.
    EXPECT_EQ(tb->DeleteButton(9), -1);
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto box = prompts.messages()[0];
    EXPECT_EQ(box.title, "Marlbeck.advToolbar");
    EXPECT_EQ(box.style & 0x70, platform::Msg::Critical);
    EXPECT_TRUE(box.prompt.startsWith("An unexpected application error has occured!"));
    // The box carries the same number and text that a running program would receive in the error.
    EXPECT_TRUE(box.prompt.contains(platform::Error::standardDescription(380) + " (380)"));
    EXPECT_TRUE(box.prompt.contains("please contact Ulmio technical support"));
    EXPECT_EQ(tb->SwapButton(1, 0), 0);
    // A missing key: the box, then the member goes on with the spare record.
    tb->setButtonCaption("Nothing", "x");
    // The failed lookup ends up as 0, so the caption lands in the spare record and no real button
    // is touched.
    EXPECT_EQ(tb->ButtonCaption(0), "x");
    EXPECT_TRUE(prompts.messages().last().prompt.contains("Element not found. Key is missing or illegal. (35601)"));
    EXPECT_EQ(order(), "ABCDE");
}

TEST_F(ToolbarModel, SettersNoticeEveryRealChangeAndNothingElse)
{
    fiveButtons();
    QSignalSpy changed(tb, &platform::UserControl::propertyChanged);
    // Writing the current value of these does nothing at all.
    tb->setButtonVisible(1, true);
    tb->setButtonEnabled(1, true);
    tb->setButtonChecked(1, false);
    tb->setButtonMaskColor(1, 0xFF00FF);
    tb->setButtonUseMaskColor(1, true);
    tb->setButtonAlwaysShowCaption(1, false);
    // These six setters compare first. Without that, loading or applying unchanged values would
    // mark the document as changed.
    EXPECT_EQ(changed.size(), 0);
    // These notice even an unchanged value.
    tb->setButtonCaption(1, "A");
    tb->setButtonStyle(1, tbbsButton);
    EXPECT_EQ(changed.size(), 2);

    tb->setButtonStyle(2, 77);
    // The style is stored without a range check, so code that reads it has to cope with values
    // outside the known styles.
    EXPECT_EQ(tb->ButtonStyle(2), 77) << "any style value is kept";
    tb->setButtonDescription("c", "third");
    tb->setButtonToolTipText("c", "Tip");
    tb->setButtonGroupID("c", 4);
    tb->setButtonPlaceholderWidth("c", 33);
    EXPECT_EQ(tb->ButtonDescription(3), "third");
    EXPECT_EQ(tb->ButtonToolTipText(3), "Tip");
    EXPECT_EQ(tb->ButtonGroupID(3), 4);
    EXPECT_FLOAT_EQ(tb->ButtonPlaceholderWidth(3), 33);
    // The accessors give 15 times the pixel value held in the record, so a left edge of 2 pixels
    // reads as 30. The two must not be mixed in one calculation.
    EXPECT_FLOAT_EQ(tb->ButtonClientLeft(1), tb->Button(1).ClientLeft * 15);
    EXPECT_FLOAT_EQ(tb->ButtonClientHeight(1), tb->Button(1).ClientHeight * 15);

    // The main window's way: disable buttons by index.
    tb->setButtonEnabled(4, false);
    EXPECT_FALSE(tb->ButtonEnabled("D"));
}

TEST_F(ToolbarModel, ForceClickRaisesTheClickThenAppliesTheGroup)
{
    fiveButtons();
    for (int i : {1, 2, 3})
        tb->setButtonGroupID(i, 1);
    tb->setButtonChecked(1, true);
    tb->setButtonChecked(3, true); // checking by the property leaves the other members as they are
    EXPECT_TRUE(tb->ButtonChecked(1));
    // Buttons 1 and 3 are both checked, and the answer is the later one.
    EXPECT_EQ(tb->CurrentGroupID(1), 3);
    // A disabled separator would not react to the mouse. ForceClick has to raise the click all the
    // same.
    tb->setButtonEnabled(2, false);
    tb->setButtonStyle(2, tbbsSeparator);

    QList<bool> seen;
    QObject::connect(tb, &advToolbar::ButtonClick, [&](qint16 index, const QString& key) {
        EXPECT_EQ(index, 2);
        EXPECT_EQ(key, "B");
        seen << tb->ButtonChecked(1) << tb->ButtonChecked(2);
    });
    tb->ForceClick("b");
    // A mouse click works the other way round and changes the group before the event. Handlers
    // that read the checked states depend on this difference.
    EXPECT_EQ(seen, QList<bool>({true, false})) << "the handler still sees the old group";
    EXPECT_FALSE(tb->ButtonChecked(1));
    EXPECT_TRUE(tb->ButtonChecked(2));
    EXPECT_FALSE(tb->ButtonChecked(3));
    EXPECT_EQ(tb->CurrentGroupID(1), 2);
    // A result of 0 means that no member is checked, since real buttons start at 1.
    EXPECT_EQ(tb->CurrentGroupID(0), 0) << "no ungrouped button is checked";

    // The spare record is a valid number for the property members, but it cannot be clicked.
    const auto [number, source] = failure([&] { tb->ForceClick(0); });
    EXPECT_EQ(number, 9);
    EXPECT_EQ(source, "Marlbeck.advToolbar:ForceClick");
    try {
        tb->ForceClick(6);
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.description(), "Invalid Key or Index value");
    }
}

TEST_F(ToolbarModel, PictureSizesAreTheLargestOfTheirKind)
{
    fiveButtons();
    EXPECT_FLOAT_EQ(tb->PictureWidth(0), 0);
    // The pixels are left unset, because the test uses nothing but the size.
    QImage wide(24, 10, QImage::Format_RGB32);
    QImage tall(12, 20, QImage::Format_RGB32);
    tb->setButtonPicture(1, platform::Picture::fromImage(wide));
    tb->setButtonPicture(2, platform::Picture::fromImage(tall));
    tb->setButtonPictureDown(3, platform::Picture::fromImage(tall));
    // Width and height are searched separately: 24 comes from the first picture and 20 from the
    // second, so together they need not match any one picture.
    EXPECT_NEAR(tb->PictureWidth(0), 24, 0.05);
    EXPECT_NEAR(tb->PictureHeight(0), 20, 0.05);
    EXPECT_NEAR(tb->PictureWidth(2), 12, 0.05);
    // Kind 2 is the picture for the pressed state. The 24 of the normal pictures must not show up
    // here.
    EXPECT_FLOAT_EQ(tb->PictureWidth(1), 0);
    EXPECT_FLOAT_EQ(tb->PictureWidth(3), 0);
}

TEST_F(ToolbarModel, PropertyErrorsKeepTheStoredValue)
{
    place();
    tb->setAutoSize(false);
    // Accepted while the bar is not docked, which shows that the refusal below comes from Align
    // and not from the value.
    tb->setAutoSize(true);
    EXPECT_TRUE(tb->AutoSize());
    tb->setAutoSize(false);
    tb->setAlign(platform::Align::Top);
    auto [number, source] = failure([&] { tb->setAutoSize(true); });
    EXPECT_EQ(number, -2147221503);
    EXPECT_EQ(source, "Marlbeck.advToolbar:AutoSize");
    EXPECT_FALSE(tb->AutoSize());

    std::tie(number, source) = failure([&] { tb->setBorderStyle(7); });
    EXPECT_EQ(number, 380);
    EXPECT_EQ(source, "Marlbeck.advToolbar:BorderStyle");
    // The value is checked before it is stored, so a refused style leaves the old one in force.
    EXPECT_EQ(tb->BorderStyle(), tbbsRaised);
    EXPECT_EQ(failure([&] { tb->setBackStyle(2); }).first, 380);
    EXPECT_EQ(tb->BackStyle(), 1);
    EXPECT_EQ(failure([&] { tb->setToolTipFont(std::nullopt); }).first, 424);

    // At design time the box is shown; BorderStyle still notices, BackStyle does not.
    tb->setUserMode(false);
    QSignalSpy changed(tb, &platform::UserControl::propertyChanged);
    tb->setBorderStyle(9);
    tb->setBackStyle(5);
    EXPECT_EQ(prompts.messages().size(), 2);
    // Both values are refused with a box, but one of the two setters still reports a change
    // although nothing was stored.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), "BorderStyle");
    EXPECT_EQ(tb->BorderStyle(), tbbsRaised);
}

TEST_F(ToolbarModel, TheButtonCountStopsAtItsLimit)
{
    place();
    // Without this, each of the 32767 additions would lay out and draw the whole row again.
    tb->Redraw = false;
    for (int i = 0; i < 32767; ++i)
        tb->AddButton();
    EXPECT_EQ(tb->ButtonCount(), 32767);
    // Button numbers are 16-bit, so the next one would be 32768 and overflow. The error has to
    // come before the count is touched.
    EXPECT_EQ(failure([&] { tb->AddButton(); }).first, 6);
    EXPECT_EQ(tb->ButtonCount(), 32767);
}

TEST_F(ToolbarModel, AFrameBorderKeepsItsSidesAndNoDoubleBorders)
{
    place();
    tb->setDoubleTopBorder(true);
    EXPECT_TRUE(tb->DoubleTopBorder());
    tb->setBorderStyle(tbbsFrame);
    // Choosing the frame clears the double border, and the setters for sides and double borders
    // have no effect while the frame is in force.
    EXPECT_FALSE(tb->DoubleTopBorder());
    tb->setBorderTop(false);
    EXPECT_TRUE(tb->BorderTop());
    tb->setDoubleTopBorder(true);
    EXPECT_FALSE(tb->DoubleTopBorder());
    // Back to a style that allows single sides, so the same calls now take effect.
    tb->setBorderStyle(tbbsRaised);
    tb->setBorderTop(false);
    tb->setDoubleBottomBorder(true);
    EXPECT_FALSE(tb->BorderTop());
    EXPECT_TRUE(tb->BorderBottom()) << "a double border turns its side on";
    // The side that is off still takes 1 pixel and the double one takes 3, where a plain raised
    // side takes 2. The layout starts from these numbers.
    EXPECT_EQ(tb->BorderInset(1), 1);
    EXPECT_EQ(tb->BorderInset(3), 3);
    EXPECT_EQ(tb->BorderInset(7), 1);
}

TEST_F(ToolbarModel, TurningTheToolbarOffStopsItsTimersAndOnStartsThem)
{
    place();
    tb->setEnabled(false);
    EXPECT_FALSE(tb->Enabled());
    EXPECT_FALSE(tb->tmrTip->Enabled());
    EXPECT_FALSE(tb->tmrCheck->Enabled());
    tb->setEnabled(true);
    // Both timers start without asking where the mouse is. Sorting that out is left to the first
    // tick of the check timer.
    EXPECT_TRUE(tb->tmrTip->Enabled());
    EXPECT_TRUE(tb->tmrCheck->Enabled());
    // With the mouse elsewhere, the first tick of the check timer stops both again.
    desktop.under = nullptr;
    tb->tmrCheck_Timer();
    EXPECT_FALSE(tb->tmrTip->Enabled());
    EXPECT_FALSE(tb->tmrCheck->Enabled());
}

TEST_F(ToolbarModel, FontShortcutsChangeOneAttributeEach)
{
    place();
    tb->setFontName("Tahoma");
    tb->setFontBold(true);
    tb->setFontItalic(true);
    tb->setFontSize(10.5f);
    // Read after three more changes, so it also shows that bold, italic and size did not replace
    // the whole font.
    EXPECT_EQ(tb->Font().Name, "Tahoma");
    EXPECT_TRUE(tb->FontBold());
    EXPECT_TRUE(tb->FontItalic());
    EXPECT_FALSE(tb->FontUnderline());
    EXPECT_FLOAT_EQ(tb->FontSize(), 10.5f);
}
