#include "server/policyeditor/frmSettingPolicyCustomise.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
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

constexpr int FormWidth = 6435, FormHeight = 3900;
constexpr OleColor WindowColor = RGB(235, 241, 245);
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor PanelColor = 0xB5BEC6;
constexpr OleColor DarkGreen = 0x004000;

// Only the arrows of a spin box: each step is handed to the dialog, which keeps the number in its own box.
class ArrowsOnly : public QSpinBox {
public:
    ArrowsOnly(QWidget* parent, std::function<void(int)> stepped) : QSpinBox(parent), m_stepped(std::move(stepped))
    {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setFocusPolicy(Qt::NoFocus);
    }
    void stepBy(int steps) override { m_stepped(steps); }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> m_stepped;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, double size = 9, bool bold = false,
              OleColor colour = RGB(0, 0, 0))
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(StdFont(QStringLiteral("Arial"), size, bold).toQFont());
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(colour).name()));
    return l;
}

QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text)
{
    auto* t = new QLineEdit(text, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
    return t;
}

void invalidValue()
{
    MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
}

// The digit box read as a whole number the locale's way; none for a text that is not a number.
std::optional<double> digits(const QString& text)
{
    return Regional::current().parseNumber(text);
}

} // namespace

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

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, 0, 0, FormWidth, 345);
    lblWorkstationOption =
        label(this, "lblWorkstationOption", QStringLiteral(" Customize"), 9, true, RGB(255, 255, 255));
    placeTwips(lblWorkstationOption, 60, 45, FormWidth - 500, 255);
    dragBy(lblWorkstationOption);
    cmdExit = closeBox(this, TitleColor, FormWidth - 375);

    auto* watermark = label(this, "lblWatermark", QStringLiteral("CUSTOMISE"), 27.75, true, RGB(198, 190, 181));
    watermark->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    placeTwips(watermark, 60, 3060, 3400, 720);
    auto* heading = label(this, "lblChargeRate", QStringLiteral("CHARGE RATE"), 9, true, TitleColor);
    placeTwips(heading, 240, 600, 3000, 255);

    auto* minLabel = label(this, "lblMinimum", QStringLiteral("Minimum Charge :"));
    placeTwips(minLabel, 240, 1065, 1740, 255);
    txtMin = numberBox(this, "txtMin", QStringLiteral("0"));
    placeTwips(txtMin, 2010, 1020, 1500, 330);
    cmdTellMe.Add(0, DarkButton(this, "cmdTellMe", QStringLiteral("Tell Me How ?"), false, 8.25));
    placeTwips(&cmdTellMe(0), 4890, 1050, 1320, 300);

    auto* roundLabel = label(this, "lblRound", QStringLiteral("Round-Up Currency to :"));
    placeTwips(roundLabel, 240, 1755, 1740, 255);
    txtRound = numberBox(this, "txtRound", QStringLiteral("0"));
    placeTwips(txtRound, 2010, 1710, 525, 330);
    UpDown = new ArrowsOnly(this, [this](int steps) { steps > 0 ? UpDown_UpClick() : UpDown_DownClick(); });
    UpDown->setObjectName(QStringLiteral("UpDown"));
    placeTwips(UpDown, 2535, 1710, 255, 330);
    auto* digitsLabel = label(this, "lblDigits", QStringLiteral("digits ..."));
    placeTwips(digitsLabel, 2880, 1755, 900, 255);
    auto* rounding = new QButtonGroup(this);
    optRound.Add(0, new QRadioButton(QStringLiteral("After Decimal"), this));
    optRound.Add(1, new QRadioButton(QStringLiteral("Before Decimal"), this));
    for (int i = 0; i <= 1; ++i) {
        optRound(i).setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        rounding->addButton(&optRound(i));
        placeTwips(&optRound(i), 2010 + i * 1440, 2100, 1400, 255);
    }
    optRound(0).setChecked(true);
    cmdTellMe.Add(1, DarkButton(this, "cmdTellMe", QStringLiteral("Tell Me How ?"), false, 8.25));
    placeTwips(&cmdTellMe(1), 4890, 1770, 1320, 300);

    cmdApply = DarkButton(this, "cmdApply", QStringLiteral("OK"), false, 8.25);
    placeTwips(cmdApply, 3960, 3360, 1080, 360);
    cmdCancel = DarkButton(this, "cmdCancel", QStringLiteral("Cancel"), false, 8.25);
    placeTwips(cmdCancel, 5160, 3360, 1080, 360);

    // The explanations, in front of everything else.
    for (int i = 0; i <= 1; ++i) {
        auto* box = new controls::ctlControlBox(this);
        box->setBackColor(PanelColor);
        box->setCloseBox(true);
        ctlExample.Add(i, box);
        connect(box, &controls::ctlControlBox::CloseBox, box, &QWidget::hide);
    }
    controls::ctlControlBox& minimum = ctlExample(0);
    placeTwips(&minimum, 1280, 1330, 3615, 1245);
    placeTwips(label(&minimum, "lblExampleHead", QStringLiteral("Minimum Charge"), 8.25, true, DarkGreen), 90, 90, 3000,
               255);
    auto* minText = label(&minimum, "lblExampleText",
                          QStringLiteral("If a customer consumed LESS than the minimum charge, the customer will have "
                                         "to pay for the amount of minimum charge."),
                          8.25, false, DarkGreen);
    minText->setWordWrap(true);
    placeTwips(minText, 90, 375, 3435, 800);

    controls::ctlControlBox& test = ctlExample(1);
    placeTwips(&test, 1280, 600, 3615, 3045);
    placeTwips(label(&test, "lblExampleHead", QStringLiteral("Test your digit here"), 8.25, true, DarkGreen), 90, 90,
               3000, 255);
    auto* testText = label(&test, "lblExampleText",
                           QStringLiteral("Assuming that a customer had consume an amount of money FOR SURFING, you "
                                          "can choose to round up a certain number of digits, rather than the exact "
                                          "amount,which calculated from the exact Minutes of their surfing time."),
                           8.25, false, DarkGreen);
    testText->setWordWrap(true);
    placeTwips(testText, 90, 375, 3435, 1500);
    placeTwips(label(&test, "lblExact", QStringLiteral("Exact Amount"), 8.25, true, DarkGreen), 120, 1950, 1400, 255);
    placeTwips(label(&test, "lblRounded", QStringLiteral("After Rounded-Up"), 8.25, true, DarkGreen), 1950, 1950, 1600,
               255);
    txtExample = numberBox(&test, "txtExample", QStringLiteral("0"));
    placeTwips(txtExample, 120, 2220, 1260, 330);
    placeTwips(label(&test, "lblArrow", QStringLiteral("\u2192"), 12, true, DarkGreen), 1500, 2220, 360, 330);
    lblExample = label(&test, "lblExample", QStringLiteral("0000.00"), 9, true);
    lblExample->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblExample, 1950, 2220, 1260, 330);
    cmdOK = DarkButton(&test, "cmdOK", QStringLiteral("Test !"), true, 8.25);
    placeTwips(cmdOK, 2400, 2610, 1080, 330);
    for (int i = 0; i <= 1; ++i) {
        ctlExample(i).hide();
        ctlExample(i).raise();
    }

    connect(cmdExit, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdExit_Click);
    connect(cmdApply, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdCancel_Click);
    connect(cmdOK, &advCommandButton::Click, this, &frmSettingPolicyCustomise::cmdOK_Click);
    for (int i = 0; i <= 1; ++i)
        connect(&cmdTellMe(i), &advCommandButton::Click, this, [this, i] { cmdTellMe_Click(i); });
    connect(KeyEvents::of(txtExample), &KeyEvents::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            cmdOK_Click();
        }
    });
}

frmSettingPolicyCustomise::~frmSettingPolicyCustomise() = default;

bool frmSettingPolicyCustomise::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        !FocusLoan::isLoanMove(qobject_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event))) {
        if (watched == txtMin)
            txtMin_LostFocus();
        else if (watched == txtRound)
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
        const QString stored = policy.RoundUp().toString();
        const double sign = Variant(stored).toDouble(); // a text that is no number stops here, as designed
        if (sign < 0) {
            optRound(0).setEnabled(true);
            optRound(1).setEnabled(true);
            optRound(0).setChecked(true);
            txtRound->setText(stored.mid(1));
        } else if (sign == 0) {
            optRound(0).setEnabled(false);
            optRound(1).setEnabled(false);
            optRound(0).setChecked(true);
            txtRound->setText(QStringLiteral("0"));
        } else {
            optRound(0).setEnabled(true);
            optRound(1).setEnabled(true);
            optRound(1).setChecked(true);
            txtRound->setText(stored.mid(1));
        }
    });
}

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
        if (!value || whole < -32768 || whole > 32767 || whole < 0) {
            invalidValue();
            // Back to the box once the focus has settled where it was going.
            QMetaObject::invokeMethod(
                txtRound,
                [box = txtRound] {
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
        if (*value != 0)
            txtRound->setText(Regional::current().numberText(*value - 1));
    });
}

void frmSettingPolicyCustomise::cmdTellMe_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdTellMe_Click(Index)"),
                 [&] {
                     controls::ctlControlBox& box = ctlExample(Index);
                     box.move(twipsToPixels(1280), twipsToPixels(Index == 0 ? 1330 : 600));
                     box.setVisible(!box.isVisible());
                     box.raise();
                 },
                 {Index});
}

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
        if (optRound(0).isChecked())
            places = Variant(QStringLiteral("-") + txtRound->text()).toLong();
        else if (optRound(1).isChecked())
            places = Variant(QStringLiteral("+") + txtRound->text()).toLong();
        const double rounded = basEnhanceFunction::RoundOff(Variant(txtExample->text()), places);
        lblExample->setText(Regional::current().numberText(rounded));
    });
}

bool frmSettingPolicyCustomise::rtnUpdateData()
{
    bool stored = false;
    common::trap(QStringLiteral("frmSettingPolicyCustomise.rtnUpdateData"), [&] {
        const std::optional<Currency> minimum = Regional::current().parseCurrency(txtMin->text());
        if (!minimum) {
            invalidValue();
            txtMin->setFocus();
            txtMin->selectAll();
            return;
        }
        const QString sign = optRound(1).isChecked() ? QStringLiteral("+") : QStringLiteral("-");
        stored = CurrentPolicy().SaveRounding(*minimum, sign + txtRound->text());
    });
    return stored;
}

void frmSettingPolicyCustomise::cmdApply_Click()
{
    common::trap(QStringLiteral("frmSettingPolicyCustomise.cmdApply_Click"), [&] {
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
