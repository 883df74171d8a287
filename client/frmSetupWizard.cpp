// The setup wizard's window: its title band, the header with the briefing, the entry page and the closing page.
// Its handlers are in frmSetupWizardEvents.cpp.
#include "client/frmSetupWizard.h"

#include "client/SettingControls.h"
#include "client/WizardArt.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace tallisk {

using namespace platform;
using namespace SettingControls;

namespace {

// All these sizes are in twips. The pages sit 60 from the left edge, so taking 120 off the width
// leaves the same gap on the right: 8400 - 120 = 8280. Down the form, 2220 + 4320 = 6540 leaves 60
// below them.
constexpr int FormWidth = 8400, FormHeight = 6600;
constexpr int PageTop = 2220, PageWidth = FormWidth - 120, PageHeight = 4320;
// Measured from the top of a page, not of the form, because the buttons are children of their
// page.
constexpr int ButtonTop = 3780;

// Handed to the control arrays as their maker function. It creates no control, because the build
// methods make each one with its own place and text and hand it over with Add.
template <typename T> T* nothing(int)
{
    return nullptr;
}

QFrame* frame(QWidget* parent, OleColor color, bool bordered)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(bordered ? QFrame::Box : QFrame::NoFrame);
    f->setFrameShadow(QFrame::Plain);
    // Without this the palette colour set below is not painted and the parent shows through.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, toQColor(color));
    f->setPalette(pal);
    return f;
}

// The pixmap is centred and not scaled to the label, so callers draw the art at the label's own
// size converted to pixels.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, int left, int top, int width, int height)
{
    QLabel* l = label(parent, name, QString(), left, top, width, height, Qt::AlignCenter);
    l->setPixmap(pixmap);
    return l;
}

QLabel* step(QWidget* parent, const QString& text, int top)
{
    QLabel* l = label(parent, nullptr, text, 240, top, 960, 255);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    return l;
}

} // namespace

frmSetupWizard::frmSetupWizard()
    : fraPage(QStringLiteral("fraPage"), nothing<QFrame>),
      optNetwork(QStringLiteral("optNetwork"), nothing<QRadioButton>),
      txtSetPassword(QStringLiteral("txtSetPassword"), nothing<QLineEdit>),
      imgHint(QStringLiteral("imgHint"), nothing<QLabel>), lblHint(QStringLiteral("lblHint"), nothing<QLabel>)
{
    setObjectName(QStringLiteral("frmSetupWizard"));
    setCaption(QStringLiteral("Setup Wizard"));
    setBorderless(true);
    setBackColor(SysColor::ButtonFace);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    // The size has to be set first: the fixed size and the centring below both read it back.
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());
    // With no screen the window keeps its default position. Otherwise half the window is taken off
    // the screen's centre: 1920 pixels available from 0 and a window 560 wide give 959 - 279 = 680
    // for the left edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lblTitle = titleStrip(this, QStringLiteral("Setup Wizard"), FormWidth, &cmdExit);
    buildHeader();
    // Both pages fill the same rectangle and showPage makes one of them visible. They must be in
    // the array before the two build methods below fetch them by index.
    for (int i = 0; i < 2; ++i) {
        QFrame* page = frame(this, SysColor::ButtonFace, false);
        placeTwips(page, 60, PageTop, PageWidth, PageHeight);
        fraPage.Add(i, page);
    }
    buildEntryPage();
    buildClosingPage();
    // Comes last because it connects controls that the steps above create, cmdExit from the title
    // strip included.
    connectHandlers();
}

frmSetupWizard::~frmSetupWizard() = default;

void frmSetupWizard::buildHeader()
{
    fraHeader = frame(this, SysColor::WindowBackground, true);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    // Ends at 405 + 1755 = 2160, which leaves 60 above PageTop.
    placeTwips(fraHeader, 60, 405, FormWidth - 120, 1755);
    imgHeader = picture(fraHeader, "imgHeader", WizardArt::connection(twipsToPixels(1200)), 120, 240, 1200, 1200);
    lblHeading = label(fraHeader, "lblHeading", QStringLiteral("Setup Wizard"), 1440, 60, 4500, 480);
    lblHeading->setFont(StdFont(QStringLiteral("Arial"), 18, true).toQFont());
    lblHeading->setStyleSheet(QStringLiteral("color: rgb(20, 60, 112); background: transparent;"));
    // Stays empty until Form_Load writes the briefing. The width leaves 180 free at the right:
    // 8280 - 1440 - 180 = 6660.
    lblBriefing = label(fraHeader, "lblBriefing", QString(), 1440, 540, FormWidth - 120 - 1440 - 180, 1140,
                        Qt::AlignLeft | Qt::AlignTop);
    lblBriefing->setWordWrap(true);
}

void frmSetupWizard::buildEntryPage()
{
    QFrame* page = &fraPage(0);
    step(page, QStringLiteral("Step 1 :"), 120);
    for (int i = 0; i < 2; ++i) {
        // Sharing one parent makes the two buttons exclude each other. The index carries meaning:
        // Values stores connection type 1 when button 1 is checked, otherwise 0.
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("         Server IP :") : QStringLiteral("   Server Name :"),
                                   page);
        placeTwips(o, 1200, i == 0 ? 420 : 1140, 1800, 285);
        optNetwork.Add(i, o);
    }
    // Checked before connectHandlers runs, so this does not reach optNetwork_Click.
    optNetwork(0).setChecked(true);
    txtServerIP = addressBox(page, 3120, 405);
    label(page, "lblOr", QStringLiteral("Or"), 3120, 810, 600, 255);
    txtServerName = textBox(page, "txtServerName", 3120, 1125, 3135);

    step(page, QStringLiteral("Step 2 :"), 1620);
    const char* const captions[3] = {"Admin Password :", "Restart Password :", "Exit Password :"};
    // The index order must stay Admin, Restart, Exit: Values copies box i into Passwords[i], and
    // SaveSetting uses a refusal's index to focus the box at fault.
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = label(page, nullptr, QString::fromLatin1(captions[i]), 1200, 1935 + i * 450, 1800, 255,
                                Qt::AlignRight | Qt::AlignVCenter);
        if (i == 0)
            caption->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
        txtSetPassword.Add(i, textBox(page, "txtSetPassword", 3120, 1905 + i * 450, 2400));
    }
    QLabel* note = label(
        page, "lblAdminNote",
        QStringLiteral("DO NOT forget the Admin Password or you will have to reinstall the client system again !"),
        5700, 1905, 2400, 1020, Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background: transparent;"));

    step(page, QStringLiteral("Step 3 :"), 3360);
    label(page, "lblClickOK", QStringLiteral("Click OK."), 1200, 3360, 3000, 255);

    cmdOKSetting = button(page, "cmdOKSetting", QStringLiteral("Ok"), 5760, ButtonTop, 1095);
    // That sound comes from cmdOKSetting_Click, once the server address has passed its check.
    cmdOKSetting->setPlaySound(false); // it plays its own sound
    cmdCancel = button(page, "cmdCancel", QStringLiteral("Cancel"), 6975, ButtonTop, 1095);
}

void frmSetupWizard::buildClosingPage()
{
    QFrame* page = &fraPage(1);
    const char* const hints[4] = {
        "Click the down arrow below connection status panel at the right top corner to drop down your Admin Login "
        "Page.",
        "You can change your setting by log in to admin page. Type the password you entered in the previous page in "
        "order to log in.",
        "To Restart your client computer manually, enter your password in Restart Password box.",
        "To Unlock your client computer manually, enter your password in Exit Password box.",
    };
    // Icon and text of a row share a centre line, at 600 + i * 900. The last text ends at 2910 +
    // 780 = 3690, just above the buttons at 3780, so a fifth row would not fit.
    for (int i = 0; i < 4; ++i) {
        imgHint.Add(i,
                    picture(page, "imgHint", WizardArt::hintIcon(i, twipsToPixels(420)), 240, 390 + i * 900, 420, 420));
        QLabel* hint = lblHint.Add(i, label(page, "lblHint", QString::fromLatin1(hints[i]), 840, 210 + i * 900, 5040,
                                            780, Qt::AlignLeft | Qt::AlignVCenter));
        hint->setWordWrap(true);
    }
    imgWizard =
        picture(page, "imgWizard", WizardArt::lockedWorkstation(QSize(twipsToPixels(1920), twipsToPixels(2400))), 6120,
                240, 1920, 2400);
    // Going back only switches pages, so the entry page still holds what was typed, and Ok there
    // saves again.
    cmdPrevious = button(page, "cmdPrevious", QStringLiteral("Previous"), 5760, ButtonTop, 1095);
    cmdClose = button(page, "cmdClose", QStringLiteral("Close"), 6975, ButtonTop, 1095);
}

} // namespace tallisk
