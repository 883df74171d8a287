/*
 * Runs the dialog that edits the minimum charge and the rounding of the current policy. The
 * constructor builds the widgets from one table, connectHandlers wires them, and Form_Load fills
 * them from CurrentPolicy. The rounding travels as one signed text, minus for digits after the
 * decimal point and plus for digits before it, and rtnBindingData, rtnUpdateData and the test in
 * cmdOK_Click must keep to the same convention. Edits stay in the boxes until rtnUpdateData passes
 * them to SaveRounding, so the test panel works on unsaved values and Cancel has nothing to undo.
 */
#include "server/policyeditor/frmSettingPolicyCustomise.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/FocusRule.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/basEnhanceFunction.h"
#include "server/foundation/clsPolicy.h"
#include "server/shell/DarkButton.h"
#include "server/shell/GlyphButton.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <functional>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// Positions and sizes are in twips, 1440 to the inch, so at 96 dots per inch the form is 6435 / 15
// = 429 by 3900 / 15 = 260 pixels.
constexpr int FormWidth = 6435, FormHeight = 3900;
constexpr OleColor WindowColor = RGB(235, 241, 245);
// OLE colours keep blue in the high byte and red in the low one: 0x92592C is red 2C, green 59,
// blue 92. Read as a web colour it would have red and blue swapped.
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor PanelColor = 0xB5BEC6;
constexpr OleColor DarkGreen = 0x004000;

// Only the arrows of a spin box: each step is handed to the dialog, which keeps the number in its own box.
class ArrowsOnly : public QSpinBox {
public:
    explicit ArrowsOnly(QWidget* parent) : QSpinBox(parent)
    {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // Without focus of their own, the arrows leave the caret in the digit box, so a click on
        // them does not set off that box's lost-focus check.
        setFocusPolicy(Qt::NoFocus);
    }
    // The base class is deliberately left out of the step, so the spin box's own value and range
    // play no part. Until stepped is set, a click does nothing.
    void stepBy(int steps) override
    {
        if (stepped)
            stepped(steps);
    }
    std::function<void(int)> stepped;

protected:
    // The spin box's own value stays at 0, which is also its default minimum, so the inherited
    // version would keep the down arrow switched off.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// Settings of the dialog's rows that their kind cannot say.
void customiseBand(QWidget* control)
{
    // The casts in these functions are unchecked: a table row must pair each function with the
    // widget kind it casts to.
    auto* band = static_cast<Shape*>(control);
    band->setBorderStyle(0);
    band->setFillStyle(Fill::Solid);
    band->setFillColor(TitleColor);
}
QWidget* customiseCloseBox(QWidget* parent, const QString&)
{
    // The box is 375 twips wide, so starting at 6435 - 375 = 6060 it ends flush with the right
    // edge of the form.
    return closeBox(parent, TitleColor, FormWidth - 375);
}
// A caption of the given size in hundredths of a point, bold or not, in the given colour on the dialog's background.
template <int Hundredths, bool Bold, OleColor Colour> void customiseLabel(QWidget* control)
{
    // A size of 825 becomes 8.25 points. Passing it as a template argument makes each variant a
    // plain function that a table row can point to.
    control->setFont(StdFont(QStringLiteral("Arial"), Hundredths / 100.0, Bold).toQFont());
    control->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(Colour).name()));
}
constexpr auto customiseCaption = customiseLabel<900, false, 0>;
constexpr auto customiseExampleHead = customiseLabel<825, true, DarkGreen>;
void customiseWatermark(QWidget* control)
{
    customiseLabel<2775, true, RGB(198, 190, 181)>(control);
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignBottom);
}
void customiseExampleText(QWidget* control)
{
    customiseLabel<825, false, DarkGreen>(control);
    static_cast<QLabel*>(control)->setWordWrap(true);
}
void customiseResult(QWidget* control)
{
    customiseLabel<900, true, 0>(control);
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
void customiseNumberBox(QWidget* control)
{
    static_cast<QLineEdit*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
}
void customiseOption(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
}
// Rounding after the decimal point is chosen until the stored rounding is shown.
void customiseFirstOption(QWidget* control)
{
    customiseOption(control);
    static_cast<QRadioButton*>(control)->setChecked(true);
}
QWidget* customiseButton(QWidget* parent, const QString& caption)
{
    return DarkButton(parent, "", caption, false, 8.25);
}
void customiseSounding(QWidget* control)
{
    static_cast<advCommandButton*>(control)->setPlaySound(true);
}
// An explanation, in front of everything else and hidden until its "Tell Me How ?" shows it.
void customiseExample(QWidget* control)
{
    auto* box = static_cast<controls::ctlControlBox*>(control);
    box->setBackColor(PanelColor);
    box->setCloseBox(true);
    box->hide();
}

void invalidValue()
{
    MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
}

// The digit box read as a whole number the locale's way; none for a text that is not a number.
std::optional<double> digits(const QString& text)
{
    // The number comes back unrounded; txtRound_LostFocus does the rounding and the range check,
    // while the arrow handlers add or take one from the value as it is.
    return Regional::current().parseNumber(text);
}

} // namespace

// Each array is given a factory for its elements, but the constructor body adds the table's
// widgets instead, found by a name that ends in the index.
frmSettingPolicyCustomise::frmSettingPolicyCustomise()
    : optRound(QStringLiteral("optRound"), [this](int) { return new QRadioButton(this); }),
      cmdTellMe(QStringLiteral("cmdTellMe"), [this](int) { return new advCommandButton(this); }),
      ctlExample(QStringLiteral("ctlExample"), [this](int) { return new controls::ctlControlBox(this); })
{
    setObjectName(QStringLiteral("frmSettingPolicyCustomise"));
    setCaption(QStringLiteral("Customize"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // A row gives the factory, name, caption, left, top, width and height, then optionally the
    // parent's name and a function for further settings. Rows that name a parent have positions
    // relative to it, and the two example panels are listed ahead of their contents.
    const ControlTable table(
        this,
        {
            {kind<Shape>, "shpBorder", nullptr, 0, 0, FormWidth, 345, nullptr, customiseBand},
            {kind<QLabel>, "lblWorkstationOption", " Customize", 60, 45, FormWidth - 500, 255, nullptr,
             customiseLabel<900, true, RGB(255, 255, 255)>},
            {customiseCloseBox, "cmdExit", nullptr, FormWidth - 375, 0, 375, 345},
            {kind<QLabel>, "lblWatermark", "CUSTOMISE", 60, 3060, 3400, 720, nullptr, customiseWatermark},
            {kind<QLabel>, "lblChargeRate", "CHARGE RATE", 240, 600, 3000, 255, nullptr,
             customiseLabel<900, true, TitleColor>},
            {kind<QLabel>, "lblMinimum", "Minimum Charge :", 240, 1065, 1740, 255, nullptr, customiseCaption},
            {kind<QLineEdit>, "txtMin", "0", 2010, 1020, 1500, 330, nullptr, customiseNumberBox},
            {customiseButton, "cmdTellMe_0", "Tell Me How ?", 4890, 1050, 1320, 300},
            {kind<QLabel>, "lblRound", "Round-Up Currency to :", 240, 1755, 1740, 255, nullptr, customiseCaption},
            {kind<QLineEdit>, "txtRound", "0", 2010, 1710, 525, 330, nullptr, customiseNumberBox},
            {kind<ArrowsOnly>, "UpDown", nullptr, 2535, 1710, 255, 330},
            {kind<QLabel>, "lblDigits", "digits ...", 2880, 1755, 900, 255, nullptr, customiseCaption},
            {kind<QRadioButton>, "optRound_0", "After Decimal", 2010, 2100, 1400, 255, nullptr, customiseFirstOption},
            {kind<QRadioButton>, "optRound_1", "Before Decimal", 3450, 2100, 1400, 255, nullptr, customiseOption},
            {customiseButton, "cmdTellMe_1", "Tell Me How ?", 4890, 1770, 1320, 300},
            {customiseButton, "cmdApply", "OK", 3960, 3360, 1080, 360},
            {customiseButton, "cmdCancel", "Cancel", 5160, 3360, 1080, 360},
            {kind<controls::ctlControlBox>, "ctlExample_0", nullptr, 1280, 1330, 3615, 1245, nullptr, customiseExample},
            {kind<controls::ctlControlBox>, "ctlExample_1", nullptr, 1280, 600, 3615, 3045, nullptr, customiseExample},
            {kind<QLabel>, "lblExampleHead_0", "Minimum Charge", 90, 90, 3000, 255, "ctlExample_0",
             customiseExampleHead},
            {kind<QLabel>, "lblExampleText_0",
             "If a customer consumed LESS than the minimum charge, the customer will have to pay for the amount of "
             "minimum charge.",
             90, 375, 3435, 800, "ctlExample_0", customiseExampleText},
            {kind<QLabel>, "lblExampleHead_1", "Test your digit here", 90, 90, 3000, 255, "ctlExample_1",
             customiseExampleHead},
            {kind<QLabel>, "lblExampleText_1",
             "Assuming that a customer had consume an amount of money FOR SURFING, you can choose to round up a "
             "certain number of digits, rather than the exact amount,which calculated from the exact Minutes of "
             "their surfing time.",
             90, 375, 3435, 1500, "ctlExample_1", customiseExampleText},
            {kind<QLabel>, "lblExact", "Exact Amount", 120, 1950, 1400, 255, "ctlExample_1", customiseExampleHead},
            {kind<QLabel>, "lblRounded", "After Rounded-Up", 1950, 1950, 1600, 255, "ctlExample_1",
             customiseExampleHead},
            {kind<QLineEdit>, "txtExample", "0", 120, 2220, 1260, 330, "ctlExample_1", customiseNumberBox},
            {kind<QLabel>, "lblArrow", "\u2192", 1500, 2220, 360, 330, "ctlExample_1",
             customiseLabel<1200, true, DarkGreen>},
            {kind<QLabel>, "lblExample", "0000.00", 1950, 2220, 1260, 330, "ctlExample_1", customiseResult},
            {customiseButton, "cmdOK", "Test !", 2400, 2610, 1080, 330, "ctlExample_1", customiseSounding},
        });
    shpBorder = table.get<Shape>("shpBorder");
    lblWorkstationOption = table.get<QLabel>("lblWorkstationOption");
    dragBy(lblWorkstationOption);
    cmdExit = table.get<advCommandButton>("cmdExit");
    txtMin = table.get<QLineEdit>("txtMin");
    txtRound = table.get<QLineEdit>("txtRound");
    UpDown = table.get<QSpinBox>("UpDown");
    // Only the sign of the step counts, so a step of several units still moves the digit box by
    // one.
    static_cast<ArrowsOnly*>(UpDown)->stepped = [this](int steps) {
        steps > 0 ? UpDown_UpClick() : UpDown_DownClick();
    };
    // The group makes the options exclusive. Index 0 starts ticked, so one of them is on whenever
    // a sign has to be chosen for the rounding.
    auto* rounding = new QButtonGroup(this);
    for (int i = 0; i <= 1; ++i) {
        rounding->addButton(optRound.Add(i, table.get<QRadioButton>(QStringLiteral("optRound_%1").arg(i))));
        cmdTellMe.Add(i, table.get<advCommandButton>(QStringLiteral("cmdTellMe_%1").arg(i)));
        ctlExample.Add(i, table.get<controls::ctlControlBox>(QStringLiteral("ctlExample_%1").arg(i)));
    }
    cmdApply = table.get<advCommandButton>("cmdApply");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    txtExample = table.get<QLineEdit>("txtExample");
    lblExample = table.get<QLabel>("lblExample");
    cmdOK = table.get<advCommandButton>("cmdOK");
    // Wiring comes last because it dereferences the pointers and array elements filled in above.
    connectHandlers();
}

void frmSettingPolicyCustomise::connectHandlers()
{
    for (int i = 0; i <= 1; ++i)
        connect(&ctlExample(i), &controls::ctlControlBox::CloseBox, &ctlExample(i), &QWidget::hide);
    connect(cmdExit, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdExit_Click);
    connect(cmdApply, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdCancel_Click);
    // The names and captions cross over: cmdOK is the "Test !" button of the example panel, while
    // cmdApply carries the caption "OK" and saves.
    connect(cmdOK, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdOK_Click);
    for (int i = 0; i <= 1; ++i)
        connect(&cmdTellMe(i), &advCommandButton::Click, this, [this, i] { cmdTellMe_Click(i); });
    // Enter in the example box runs the test as the button does. The key code arrives by
    // reference, and setting it to 0 uses the key up.
    connect(KeyEvents::of(txtExample), &KeyEvents::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            cmdOK_Click();
        }
    });
}

frmSettingPolicyCustomise::~frmSettingPolicyCustomise() = default;

// Stands in for lost-focus events on the two boxes that reformat their text. The event goes on to
// Form in every case, so nothing is swallowed here.
bool frmSettingPolicyCustomise::eventFilter(QObject* watched, QEvent* event)
{
    if (const QWidget* left = focusLeaving(watched, event)) {
        if (left == txtMin)
            txtMin_LostFocus();
        else if (left == txtRound)
            txtRound_LostFocus();
    }
    return Form::eventFilter(watched, event);
}

void frmSettingPolicyCustomise::Form_Load()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.Form_Load"), [&] { rtnBindingData(); });
}

void frmSettingPolicyCustomise::rtnBindingData()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.rtnBindingData"), [&] {
        clsPolicy& policy = CurrentPolicy();
        txtMin->setText(Regional::current().numberText(policy.MinimumCharge()));
        // The text is kept beside its numeric value because the sign picks the option and the
        // remaining characters fill the box. A stored "-2" ticks "After Decimal" and shows 2; "+3"
        // ticks "Before Decimal" and shows 3.
        const QString stored = policy.RoundUp().toString();
        const double sign = Variant(stored).toDouble(); // a text that is no number stops here, as designed
        if (sign < 0) {
            optRound(0).setEnabled(true);
            optRound(1).setEnabled(true);
            optRound(0).setChecked(true);
            txtRound->setText(stored.mid(1));
        } else if (sign == 0) {
            // Zero digits make the choice of side meaningless, so both options are greyed. "-0"
            // and "+0" land here too, since neither compares below or above zero. The first option
            // stays ticked, so a save from this state writes a minus.
            optRound(0).setEnabled(false);
            optRound(1).setEnabled(false);
            optRound(0).setChecked(true);
            txtRound->setText(QStringLiteral("0"));
        } else {
            optRound(0).setEnabled(true);
            optRound(1).setEnabled(true);
            optRound(1).setChecked(true);
            // Dropping the first character relies on a positive value being stored with its plus
            // sign, as rtnUpdateData writes it.
            txtRound->setText(stored.mid(1));
        }
    });
}

// Rewrites a readable amount in the locale's currency format. Other text is left as typed and
// without a message; rtnUpdateData turns it down when the operator saves.
void frmSettingPolicyCustomise::txtMin_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.txtMin_LostFocus"), [&] {
        const Regional& r = Regional::current();
        if (const auto amount = r.parseCurrency(txtMin->text()))
            txtMin->setText(r.currencyText(*amount));
    });
}

void frmSettingPolicyCustomise::txtRound_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.txtRound_LostFocus"), [&] {
        const std::optional<double> value = digits(txtRound->text());
        const double whole = value ? std::nearbyint(*value) : 0; // halves to the even number
        // After rounding, 0 to 32767 is accepted: "2.5" becomes 2, "3.5" becomes 4 and "-0.4"
        // becomes 0, while "-0.6" rounds to -1 and is refused. The text is left alone on refusal
        // so that it can be corrected.
        if (!value || whole < -32768 || whole > 32767 || whole < 0) {
            invalidValue();
            // Back to the box once the focus has settled where it was going.
            QMetaObject::invokeMethod(
                txtRound,
                [box = txtRound] {
                    // The box is also the context object of the queued call, so Qt drops the call
                    // if the box is destroyed before it runs.
                    box->setFocus();
                    box->selectAll();
                },
                Qt::QueuedConnection);
            return;
        }
        txtRound->setText(QString::number(qint32(whole)));
    });
}

void frmSettingPolicyCustomise::UpDown_UpClick()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.UpDown_UpClick"), [&] {
        const std::optional<double> value = digits(txtRound->text());
        // Raising ends the step before setText, so text that is not a number stays in the box
        // unchanged.
        if (!value)
            Error::raise(ErrNo::TypeMismatch);
        txtRound->setText(Regional::current().numberText(*value + 1));
    });
}

void frmSettingPolicyCustomise::UpDown_DownClick()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.UpDown_DownClick"), [&] {
        const std::optional<double> value = digits(txtRound->text());
        if (!value)
            Error::raise(ErrNo::TypeMismatch);
        // The test stops whole numbers at zero: 1 goes down to 0, and a further click leaves 0 in
        // place.
        if (*value != 0)
            txtRound->setText(Regional::current().numberText(*value - 1));
    });
}

// Works as a switch: the same button shows its panel and hides it again. The two panels are
// independent, so both can be open at once.
void frmSettingPolicyCustomise::cmdTellMe_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdTellMe_Click(Index)"),
                 [&] {
                     controls::ctlControlBox& box = ctlExample(Index);
                     box.move(twipsToPixels(1280), twipsToPixels(Index == 0 ? 1330 : 600));
                     box.setVisible(!box.isVisible());
                     // The panels overlap, the second spanning 600 to 3645 twips down the form and
                     // the first 1330 to 2575. Raising brings the one just opened to the front.
                     box.raise();
                 },
                 {Index});
}

// Tries the rounding on the sample amount with the digits and option now in the dialog, and stores
// nothing.
void frmSettingPolicyCustomise::cmdOK_Click()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdOK_Click"), [&] {
        if (!Regional::current().parseNumber(txtExample->text())) {
            MsgBox(QStringLiteral("Please enter Numeric value."), Msg::OKOnly | Msg::Information,
                   QStringLiteral("Round-Up"));
            txtExample->selectAll();
            txtExample->setFocus();
            return;
        }
        qint32 places = 0;
        // The sign goes in front of the typed digits before conversion, so 2 with "After Decimal"
        // gives places = -2, and with "Before Decimal" +2.
        if (optRound(0).isChecked())
            places = Variant(QStringLiteral("-") + txtRound->text()).toLong();
        else if (optRound(1).isChecked())
            places = Variant(QStringLiteral("+") + txtRound->text()).toLong();
        const double rounded = basEnhanceFunction::RoundOff(Variant(txtExample->text()), places);
        lblExample->setText(Regional::current().numberText(rounded));
    });
}

// The result starts as false and changes only through SaveRounding, so leaving the block earlier
// counts as not saved.
bool frmSettingPolicyCustomise::rtnUpdateData()
{
    bool stored = false;
    common::trap(QStringLiteral("frmSettingPolicyCustomise.rtnUpdateData"), [&] {
        // The amount is parsed before anything is written, so a bad minimum charge leaves the
        // stored rounding untouched as well.
        const std::optional<Currency> minimum = Regional::current().parseCurrency(txtMin->text());
        if (!minimum) {
            invalidValue();
            txtMin->setFocus();
            txtMin->selectAll();
            return;
        }
        // The digits are joined on as the box holds them; their range is checked in
        // txtRound_LostFocus, not here.
        const QString sign = optRound(1).isChecked() ? QStringLiteral("+") : QStringLiteral("-");
        stored = CurrentPolicy().SaveRounding(*minimum, sign + txtRound->text());
        // Refused by the file (and told): the dialog shows what the file holds.
        if (!stored)
            rtnBindingData();
    });
    return stored;
}

void frmSettingPolicyCustomise::cmdApply_Click()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdApply_Click"), [&] {
        // A failed save keeps the dialog open, with the sound and the closing skipped, so the
        // operator can correct the entry and try again.
        if (!rtnUpdateData())
            return;
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        Unload();
    });
}

void frmSettingPolicyCustomise::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdCancel_Click"), [&] { Unload(); });
}

void frmSettingPolicyCustomise::cmdExit_Click()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
