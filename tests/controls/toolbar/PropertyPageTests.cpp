// The two design-time property pages of the tool bar, driven by a small test host as the design environment
// would drive them: selection, edits, apply, and the insert, remove and move actions.
#include "ToolbarFixture.h"

#include "controls/toolbar/PropertyPage.h"
#include "controls/toolbar/ppgTbrButtons.h"
#include "controls/toolbar/ppgTbrGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace toolbar_tests;

namespace {
// The design environment's side: the selection, the changed flag, and the apply that clears it.
class TestHost : public PropertyPageHost {
public:
    // The page reads this list through SelectedControls. It holds plain pointers and owns none of
    // the controls, so a test that puts a local widget in it must not let the page look again once
    // that widget is gone.
    QList<QWidget*> selected;
    // The page raises this through setChanged when something is edited. Tests also clear it by
    // hand when they need to see whether one single action raises it.
    bool changed = false;

    QList<QWidget*> SelectedControls() const override { return selected; }
    bool Changed() const override { return changed; }
    void setChanged(bool value) override { changed = value; }
    void apply(PropertyPage& page)
    {
        // A refused apply returns false and leaves the flag standing. That is how a test tells
        // pending edits from applied ones.
        if (page.ApplyChanges())
            changed = false;
    }
};

// The page is driven through its own widgets (slider, text fields, buttons), and the results are
// read back from the tool bar. That way both directions are covered: loading a button into the
// fields and writing the fields to the button.
class ButtonsPage : public ToolbarTest {
protected:
    // A tool bar at design time with buttons keyed A, B, C, ... and the page showing it.
    void open(int buttons)
    {
        // This creates tb, so it has to come before the mode switch and the buttons.
        place();
        tb->setUserMode(false);
        for (int i = 0; i < buttons; ++i) {
            // Keys count up from A: i = 0 gives "A" and i = 4 gives "E", so open(5) builds the
            // order "ABCDE".
            const QString key(QChar('A' + i));
            // The key doubles as the caption. The button is enabled, visible and unchecked, uses
            // its mask colour and has size 0, and tests rely on these values when they flip a
            // field and expect a change.
            tb->AddButtonEx(key, tbbsButton, platform::Picture(), QString(), 0xFF00FF, true, key, false, true, 0, true);
        }
        page = std::make_unique<ppgTbrButtons>(host);
        // The selection has to be in place before SelectionChanged, because the page asks the host
        // for it during that call.
        host.selected = {tb};
        page->SelectionChanged();
    }
    // Spells the tool bar as one string of keys, so that a move, insert or removal can be checked
    // in a single comparison. A button without a key appears as "_", which makes a freshly
    // inserted one visible, as in "ABC_DE".
    QString order()
    {
        QString out;
        // Button numbers start at 1. Number 0 is a spare record that is not part of the row.
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            out += tb->ButtonKey(i).isEmpty() ? QString("_") : tb->ButtonKey(i);
        return out;
    }
    // The key field stands in for the whole set of fields: it is enabled while a button is shown
    // and disabled when the tool bar has none.
    bool editing() const { return page->txtKey->isEnabled(); }

    // Declared before the page because the page is built on this host. Members are destroyed in
    // reverse order, so the page goes first.
    TestHost host;
    std::unique_ptr<ppgTbrButtons> page;
};
} // namespace

TEST_F(ButtonsPage, SelectingAToolbarShowsItsFirstButton)
{
    open(3);
    EXPECT_EQ(page->Caption(), "Buttons");
    EXPECT_EQ(page->sldIndex->maximum(), 3);
    EXPECT_EQ(page->shownIndex(), 1);
    EXPECT_EQ(page->txtIndex->text(), "1");
    EXPECT_EQ(page->txtKey->text(), "A");
    EXPECT_EQ(page->cboStyle->currentIndex(), tbbsButton);
    EXPECT_TRUE(page->chkVisible->isChecked());
    EXPECT_TRUE(editing());
    EXPECT_FALSE(page->cmdMoveLeft->isEnabled()) << "the first button cannot move left";
    EXPECT_TRUE(page->cmdMoveRight->isEnabled());
    // Filling the fields from the button must not count as an edit, although it changes the same
    // widgets a user would change.
    EXPECT_FALSE(host.changed);

    // The same tool bar again, or a control that is no tool bar: nothing happens.
    page->txtCaption->setText("edited");
    page->SelectionChanged();
    // The typed text survives because the page does not load again for the tool bar it already
    // shows. A reload would bring back the caption "A".
    EXPECT_EQ(page->txtCaption->text(), "edited");
    QLabel other;
    host.selected = {&other, tb};
    page->SelectionChanged();
    EXPECT_EQ(page->toolbar(), tb);
}

TEST_F(ButtonsPage, EditsReachTheButtonOnlyWhenApplied)
{
    open(2);
    // The list position is the style value itself, so the entries of the combo box have to stay in
    // the order of the style constants.
    page->cboStyle->setCurrentIndex(tbbsSeparator);
    page->txtKey->setText("Key1");
    page->txtCaption->setText("Caption");
    page->txtToolTipText->setText("Tip");
    page->txtWidth->setText("15");
    page->txtDescription->setText("Description");
    page->txtGroupID->setText("3");
    // The four check boxes are set to the opposite of what open() gave the button. A box that
    // apply failed to write would therefore show up below.
    page->chkEnabled->setChecked(false);
    page->chkChecked->setChecked(true);
    page->chkAlwaysShowCaption->setChecked(true);
    page->chkUseMaskColor->setChecked(false);
    EXPECT_TRUE(host.changed);
    // The edits live in the page's fields until apply, so the tool bar still answers with the old
    // key here.
    EXPECT_EQ(tb->ButtonKey(1), "A");

    host.apply(*page);
    EXPECT_FALSE(host.changed);
    // Whatever apply does with Redraw while it writes the properties, it must be on at the end, or
    // later changes would not be drawn.
    EXPECT_TRUE(tb->Redraw);
    EXPECT_EQ(tb->ButtonStyle(1), tbbsSeparator);
    EXPECT_EQ(tb->ButtonKey(1), "Key1");
    EXPECT_EQ(tb->ButtonCaption(1), "Caption");
    EXPECT_EQ(tb->ButtonToolTipText(1), "Tip");
    EXPECT_FLOAT_EQ(tb->ButtonPlaceholderWidth(1), 15);
    EXPECT_EQ(tb->ButtonDescription(1), "Description");
    EXPECT_EQ(tb->ButtonGroupID(1), 3);
    EXPECT_FALSE(tb->ButtonEnabled(1));
    EXPECT_TRUE(tb->ButtonChecked(1));
    EXPECT_TRUE(tb->ButtonAlwaysShowCaption(1));
    EXPECT_FALSE(tb->ButtonUseMaskColor(1));

    // Moving to another button applies pending edits to the one still shown first.
    page->txtCaption->setText("Pending");
    // Moving the slider first applies the fields to button 1 and then loads button 2. In the
    // opposite order the pending caption would be overwritten by the load.
    page->sldIndex->setValue(2);
    EXPECT_EQ(tb->ButtonCaption(1), "Pending");
    EXPECT_EQ(page->txtKey->text(), "B");
    // The flag is down again because the move applied the edits, and loading button 2 does not
    // raise it.
    EXPECT_FALSE(host.changed);
}

TEST_F(ButtonsPage, TheGroupNumberMustBeEmptyOrASixteenBitNumber)
{
    open(2);
    // The group is set directly on the tool bar, without the page knowing. Going to button 2 and
    // back makes the page load the 5 into its field, so clearing the field is a real edit.
    tb->setButtonGroupID(1, 5);
    page->sldIndex->setValue(2);
    page->sldIndex->setValue(1);
    page->txtGroupID->clear();
    host.apply(*page);
    EXPECT_EQ(tb->ButtonGroupID(1), 0) << "an empty group is no group";

    page->txtCaption->setText("Not yet");
    page->txtGroupID->setText("99999");
    host.apply(*page);
    // Fatal on purpose, since the next line reads the first message and needs it to exist.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Value entered out of range.");
    EXPECT_TRUE(host.changed) << "the edits stay pending";
    // The caption itself was valid. It stays "A" because the bad group number stops the apply
    // before any field is written, so a button is not left half changed.
    EXPECT_EQ(tb->ButtonCaption(1), "A") << "nothing is applied";

    // Nor are they lost by moving on: the page stays on the button.
    page->sldIndex->setValue(2);
    // The move tries to apply, is refused for the same group number, and the slider goes back from
    // 2 to 1. Slider and shown button must agree, or the next apply would seem to belong to the
    // wrong button.
    EXPECT_EQ(page->shownIndex(), 1);
    EXPECT_EQ(page->sldIndex->value(), 1);
    EXPECT_EQ(page->txtCaption->text(), "Not yet");
    // The largest signed 16-bit number is still accepted. With it in place, the caption that was
    // held back goes through in the same apply.
    page->txtGroupID->setText("32767");
    host.apply(*page);
    EXPECT_EQ(tb->ButtonGroupID(1), 32767);
    EXPECT_EQ(tb->ButtonCaption(1), "Not yet");
}

TEST_F(ButtonsPage, InsertPlacesTheNewButtonAfterTheShownOne)
{
    open(5);
    // With button 3 shown, the new one becomes number 4, and D and E move up to 5 and 6.
    page->sldIndex->setValue(3);
    page->cmdInsert->click();
    EXPECT_EQ(order(), "ABC_DE");
    EXPECT_EQ(page->shownIndex(), 4);
    EXPECT_EQ(page->sldIndex->maximum(), 6);
    EXPECT_TRUE(page->txtKey->text().isEmpty());
    // The tool bar already holds the new button, yet the flag is raised so that the design
    // environment learns of the change.
    EXPECT_TRUE(host.changed);

    // Number 6 is E, the last button. Inserting after the last one has to extend the row instead
    // of failing on a place that does not exist yet.
    page->sldIndex->setValue(6);
    page->cmdInsert->click();
    EXPECT_EQ(order(), "ABC_DE_");
    EXPECT_EQ(page->shownIndex(), 7);
    EXPECT_FALSE(page->cmdMoveRight->isEnabled());
}

TEST_F(ButtonsPage, TheFirstButtonOfAnEmptyToolbarIsShownAtOnce)
{
    open(0);
    // With no button to show, the fields are locked, but Insert has to stay usable or an empty
    // tool bar could not get its first button.
    EXPECT_FALSE(editing());
    EXPECT_TRUE(page->cmdInsert->isEnabled());
    page->cmdInsert->click();
    EXPECT_EQ(tb->ButtonCount(), 1);
    EXPECT_TRUE(editing());
    EXPECT_EQ(page->shownIndex(), 1);
    EXPECT_TRUE(page->sldIndex->isEnabled());
}

TEST_F(ButtonsPage, RemoveShowsTheButtonThatTookTheNumberOrTheNewLast)
{
    open(4);
    page->sldIndex->setValue(2);
    // An edit is left pending on the button about to be removed. Removal must go ahead without a
    // prompt and without the edit blocking it.
    page->txtCaption->setText("dropped");
    page->cmdRemove->click();
    EXPECT_EQ(order(), "ACD");
    // Removing B from "ABCD" moves C down to number 2, so the page keeps the number and shows a
    // different button.
    EXPECT_EQ(page->shownIndex(), 2);
    EXPECT_EQ(page->txtKey->text(), "C");
    EXPECT_EQ(page->sldIndex->maximum(), 3);

    page->sldIndex->setValue(3);
    page->cmdRemove->click();
    EXPECT_EQ(order(), "AC");
    // D was the last button at number 3. Its number is gone, so the page falls back to the new
    // last one, C at 2.
    EXPECT_EQ(page->shownIndex(), 2);
    EXPECT_EQ(page->txtKey->text(), "C");

    // Two more removals empty the tool bar: the first drops C and leaves A shown, the second drops
    // A and locks the fields.
    page->cmdRemove->click();
    page->cmdRemove->click();
    EXPECT_EQ(tb->ButtonCount(), 0);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(page->cmdRemove->isEnabled());
    EXPECT_TRUE(page->cmdInsert->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ButtonsPage, MovesLeftRightAndToAPlace)
{
    open(5);
    EXPECT_FALSE(page->cmdMoveLeft->isEnabled());
    // The handler is called directly because click() does nothing on a disabled button. This
    // reaches the handler's own check at the left end.
    page->cmdMoveLeft_Click();
    EXPECT_EQ(prompts.messages().last().prompt, "Button cannot be moved any further left.");
    // The mask keeps the bits that are compared with the icon constant, so other parts of the box
    // style cannot upset the check.
    EXPECT_EQ(prompts.messages().last().style & 0x70, platform::Msg::Exclamation);

    page->sldIndex->setValue(3);
    page->txtCaption->setText("Moved");
    // C moves from 3 to 2 and B makes room. The pending caption is written before the move,
    // otherwise it would end up on B or be lost.
    page->cmdMoveLeft->click();
    EXPECT_EQ(order(), "ACBDE");
    EXPECT_EQ(tb->ButtonCaption(2), "Moved") << "the edits go with the button";
    EXPECT_EQ(page->shownIndex(), 2);
    EXPECT_EQ(page->sldIndex->value(), 2);
    EXPECT_EQ(page->txtKey->text(), "C");
    EXPECT_TRUE(host.changed);

    page->cmdMoveRight->click();
    EXPECT_EQ(order(), "ABCDE");
    page->sldIndex->setValue(5);
    page->cmdMoveRight_Click();
    EXPECT_EQ(prompts.messages().last().prompt, "Button cannot be moved any further right.");

    // Swap asks for the place; halves go to the even number; anything outside 1 to the count is refused.
    struct Case {
        // What the user types into the input box, and the order of keys expected afterwards. The
        // shown button is E at place 5 in every case.
        const char* answer;
        const char* after;
    };
    // E is taken out and put in at the chosen place, not exchanged: "2.5" becomes 2 and gives
    // "AEBCD", where an exchange would give "AECDB". "3.5" becomes 4 and gives "ABCED".
    const Case cases[] = {{"2.5", "AEBCD"}, {"3.5", "ABCED"},         {"abc", "ABCDE"},
                          {"0", "ABCDE"},   {"99999999999", "ABCDE"}, {"", "ABCDE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        while (tb->ButtonCount())
            tb->DeleteButton(1);
        for (const char* key : {"A", "B", "C", "D", "E"})
            tb->AddButtonEx(key, tbbsButton, platform::Picture(), QString(), 0xFF00FF, true, key, false, true, 0, true);
        // The buttons were replaced without the page knowing, and a page ignores a selection that
        // names the tool bar it already shows. A new page is the way to get the fields loaded
        // again.
        page = std::make_unique<ppgTbrButtons>(host);
        page->SelectionChanged();
        page->sldIndex->setValue(5);
        prompts.clear();
        // The answer has to be scripted before the click, because the input box is answered while
        // the click is still running.
        prompts.answerInput(c.answer);
        page->cmdSwap->click();
        EXPECT_EQ(order(), c.after);
        ASSERT_FALSE(prompts.shown().isEmpty());
        EXPECT_EQ(prompts.shown()[0].title, "Swap Button");
        EXPECT_EQ(prompts.shown()[0].prompt,
                  "Swap button 5 with which index?\n\nPlese select a position between 1 and 5");
        // An unchanged order means refusal, except for the empty answer, which counts as
        // cancelling and brings no message. This works because no accepted answer in the table
        // leaves the order as it was.
        const bool refused = QString(c.after) == "ABCDE" && QString(c.answer) != "";
        EXPECT_EQ(prompts.messages().size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_EQ(prompts.messages()[0].prompt, "Value entered out of range.");
        }
    }
}

TEST_F(ButtonsPage, NumberFieldsTakeOnlyDigitsAndBackspace)
{
    open(1);
    for (QLineEdit* field : {page->txtWidth, page->txtGroupID}) {
        field->setText("12");
        field->setFocus();
        // Puts the cursor behind the text without selecting it, so typed digits are appended: "12"
        // becomes "123" and two backspaces leave "1".
        field->end(false);
        QTest::keyClick(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Minus);
        QTest::keyClick(field, Qt::Key_Period);
        EXPECT_EQ(field->text(), "12");
        QTest::keyClick(field, Qt::Key_3);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), "1");
    }
}

TEST_F(ButtonsPage, BrowsingAPictureNamesAnEmptyKeyAndTooltip)
{
    open(1);
    // The file name is filled into an empty key and tooltip. The tooltip is already empty from
    // open(), so the key is the one to clear.
    page->txtKey->clear();
    QTemporaryDir dir;
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // An opaque blue square of 8 by 8 pixels in the middle of a transparent icon. Pixel (0, 0)
    // then tests the masked part and (8, 8) the picture itself.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            icon.setPixel(x, y, 0xFF0000FF);
    const QString path = dir.filePath("Save.ico");
    ASSERT_TRUE(icon.save(path, "ICO"));
    prompts.answerFile(path);
    // Index 1 is the picture for the mouse-over state, which the check on ButtonPictureOver after
    // the apply confirms.
    page->cmdBrowse[1]->click();
    EXPECT_EQ(page->txtKey->text(), "Save");
    EXPECT_EQ(page->txtToolTipText->text(), "Save");
    const platform::Picture& shown = page->boxPicture(1);
    ASSERT_FALSE(shown.isNone());
    EXPECT_EQ(shown.type(), platform::Picture::Bitmap);
    // The alpha bits are forced on before comparing, so the test depends on the colour alone.
    EXPECT_EQ(shown.image().pixel(0, 0) | 0xFF000000, 0xFFFF00FF) << "transparent parts take the mask colour";
    EXPECT_EQ(shown.image().pixel(8, 8) | 0xFF000000, 0xFF0000FF);
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(prompts.shown()[0].title, "Browse Picture");

    host.apply(*page);
    EXPECT_EQ(tb->ButtonPictureOver(1).image(), shown.image());
    EXPECT_EQ(tb->ButtonKey(1), "Save");
    page->cmdClear[1]->click();
    host.apply(*page);
    EXPECT_TRUE(tb->ButtonPictureOver(1).isNone());

    // A file that is no picture: its error in a box; the names are still filled in.
    page->txtKey->clear();
    page->txtToolTipText->clear();
    QFile bad(dir.filePath("Broken.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    prompts.answerFile(bad.fileName());
    page->cmdBrowse[0]->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].style & 0x70, platform::Msg::Exclamation);
    EXPECT_EQ(page->txtKey->text(), "Broken");

    // Cancelling the dialog changes nothing.
    host.changed = false;
    // No file is scripted for this click, which the page sees as a cancelled dialog.
    page->cmdBrowse[2]->click();
    EXPECT_FALSE(host.changed);
}

TEST_F(ButtonsPage, TheMaskColourComesFromTheColourDialog)
{
    open(1);
    prompts.answerColor(std::nullopt);
    page->cmdMaskColor->click();
    EXPECT_FALSE(host.changed);
    // Cancelling keeps the mask colour the button was loaded with.
    EXPECT_EQ(page->maskColour(), 0xFF00FFu);
    prompts.answerColor(platform::RGB(0, 128, 0));
    page->cmdMaskColor->click();
    EXPECT_TRUE(host.changed);
    // The page already shows the chosen colour, while the button gets it at the apply that
    // follows.
    EXPECT_EQ(page->maskColour(), platform::RGB(0, 128, 0));
    host.apply(*page);
    EXPECT_EQ(tb->ButtonMaskColor(1), platform::RGB(0, 128, 0));
}

namespace {
class GeneralPage : public ToolbarTest {
protected:
    // Same steps as for the buttons page, but with an empty tool bar, since these properties
    // belong to the bar as a whole.
    void open()
    {
        place();
        tb->setUserMode(false);
        page = std::make_unique<ppgTbrGeneral>(host);
        host.selected = {tb};
        page->SelectionChanged();
    }
    TestHost host;
    std::unique_ptr<ppgTbrGeneral> page;
};
} // namespace

TEST_F(GeneralPage, LoadsAndAppliesTheToolbarWideProperties)
{
    open();
    EXPECT_EQ(page->Caption(), "General");
    EXPECT_EQ(page->cboBorderStyle->currentIndex(), tbbsRaised);
    EXPECT_EQ(page->cboCaptionAlignment->currentIndex(), ifcaCaptionOnRight);
    EXPECT_EQ(page->cboCaptionOptions->currentIndex(), iftoShowLabels);
    EXPECT_EQ(page->txtButtonGap->text(), "0");
    EXPECT_TRUE(page->chkBorderTop->isChecked());
    EXPECT_TRUE(page->chkPlaySounds->isChecked());
    EXPECT_FALSE(page->chkAutoSize->isChecked());
    EXPECT_FALSE(host.changed);

    page->cboAppearance->setCurrentIndex(ifcaFlat);
    page->cboStyle->setCurrentIndex(tbtsFixed);
    page->txtButtonGap->setText("7");
    page->chkDoubleTopBorder->setChecked(true);
    page->chkBorderLeft->setChecked(false);
    page->chkPlaySounds->setChecked(false);
    page->chkSolidChecked->setChecked(true);
    EXPECT_TRUE(host.changed);

    // A second tool bar selected with the first takes the same values.
    auto* second = new advToolbar(window.get());
    second->InitNew();
    // The selection grows without a SelectionChanged call, so the fields keep their edits. Apply
    // asks the host again and writes to both tool bars.
    host.selected = {tb, second};
    host.apply(*page);
    for (advToolbar* t : {tb, second}) {
        EXPECT_EQ(t->Appearance(), ifcaFlat);
        EXPECT_EQ(t->Style(), tbtsFixed);
        EXPECT_EQ(t->ButtonGap(), 7);
        EXPECT_TRUE(t->DoubleTopBorder());
        EXPECT_FALSE(t->BorderLeft());
        EXPECT_FALSE(t->PlaySounds());
        EXPECT_TRUE(t->SolidChecked());
        EXPECT_TRUE(t->Redraw);
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(GeneralPage, EachFailingAssignmentShowsItsOwnBox)
{
    open();
    // A control that has every property but AutoSize.
    QWidget lacking;
    // A plain widget given dynamic properties accepts values by name like a real control. The
    // names have to match those the page writes, or a second message box would appear and break
    // the count below.
    for (const char* name :
         {"Redraw",          "PlaySounds",      "ShowToolTips",       "SolidChecked",   "Style",
          "CaptionOptionss", "DoubleTopBorder", "DoubleBottomBorder", "BorderBottom",   "BorderRight",
          "BorderLeft",      "BorderTop",       "BorderStyle",        "Appearance",     "ButtonGap",
          "BoldOnChecked",   "ShowSeparators",  "CaptionAlignment",   "DisabledText3D", "Enabled"})
        lacking.setProperty(name, 0);
    page->chkShowSeparators->setChecked(true);
    host.selected = {&lacking};
    host.apply(*page);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Object doesn't support this property or method");
    EXPECT_EQ(prompts.messages()[0].style & 0x70, platform::Msg::Critical);
    // The value went from 0 to 1, so the failure on AutoSize did not keep this property from being
    // written.
    EXPECT_EQ(lacking.property("ShowSeparators").toInt(), 1);

    // A docked tool bar refuses AutoSize; the other properties are still set.
    prompts.clear();
    // Docking comes first, because it is the combination of Align and AutoSize that the tool bar
    // refuses.
    tb->setAlign(platform::Align::Top);
    page->chkAutoSize->setChecked(true);
    page->txtButtonGap->setText("4");
    host.selected = {tb};
    host.apply(*page);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(
        prompts.messages()[0].prompt.contains("AutoSize property cannot be set to True when Align property is set."));
    EXPECT_FALSE(tb->AutoSize());
    EXPECT_EQ(tb->ButtonGap(), 4);
    // The separators box was checked for the previous control. The page still holds that value and
    // writes it to this tool bar as well.
    EXPECT_TRUE(tb->ShowSeparators());
}
