// The settings dialog's window: its title band, the tab strip with its three pages and the buttons along the
// bottom. Its handlers are in frmSettingEvents.cpp and frmSettingMedia.cpp.
#include "client/frmSetting.h"

#include "client/SettingControls.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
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

// Sizes and positions are in twips, 1440 to the inch, and go through twipsToPixels or placeTwips.
// At 96 dpi 15 twips make a pixel, so the form is 504 by 404 pixels.
constexpr int FormWidth = 7560, FormHeight = 6060;
// An OLE colour holds blue in its high byte and red in its low one: 0xDEE7EF is red 239, green
// 231, blue 222.
constexpr OleColor PanelColor = 0xDEE7EF; // the tab strip's own colour
constexpr OleColor PageColor = 0xEFF7F7;  // the strip's panel, into which the chosen tab opens
// Measured within ctlSetting, like the strip. The strip covers 120 to 7320 across and 240 to 4860
// down, so a page leaves 45 twips of it at the left, right and bottom and 330 at the top for the
// tabs.
constexpr int PageLeft = 165, PageTop = 570, PageWidth = 7110, PageHeight = 4245;

// The factory handed to each control array. It makes no control; the build methods create each one
// and pass it to Add with its index.
template <typename T> T* nothing(int)
{
    return nullptr;
}

QRadioButton* option(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* o = new QRadioButton(caption, parent);
    placeTwips(o, left, top, width, 285);
    return o;
}

} // namespace

// The order matters: the build methods take their page from fraSetting, so the frames are added
// first, and connectHandlers needs every control to exist. Stored settings come later, in
// Form_Load.
frmSetting::frmSetting()
    : fraSetting(QStringLiteral("fraSetting"), nothing<QFrame>),
      optNetwork(QStringLiteral("optNetwork"), nothing<QRadioButton>),
      txtSetPassword(QStringLiteral("txtSetPassword"), nothing<QLineEdit>),
      cmdBrowse(QStringLiteral("cmdBrowse"), nothing<controls::advCommandButton>),
      optSide(QStringLiteral("optSide"), nothing<QRadioButton>), lblSound(QStringLiteral("lblSound"), nothing<QLabel>),
      txtSound(QStringLiteral("txtSound"), nothing<QLineEdit>),
      cmdPlay(QStringLiteral("cmdPlay"), nothing<controls::advCommandButton>)
{
    setObjectName(QStringLiteral("frmSetting"));
    setCaption(QStringLiteral("Setting"));
    setBorderless(true);
    setBackColor(PanelColor);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());
    // Centred in the area that task bars leave free. Without a primary screen the window keeps its
    // default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Returns the title label and hands back the band's close button through cmdExit, which
    // connectHandlers needs.
    lblTitle = titleStrip(this, QStringLiteral("Setting"), FormWidth, &cmdExit);

    ctlSetting = new controls::ctlControlBox(this);
    ctlSetting->setObjectName(QStringLiteral("ctlSetting"));
    ctlSetting->setBackColor(PanelColor);
    ctlSetting->setCloseBox(false);
    placeTwips(ctlSetting, 60, 405, FormWidth - 120, 5595);

    // Created before the pages and lblBack: siblings made later lie on top in Qt, so both cover
    // the strip where they overlap it.
    tbrSetting = new controls::advTapStrip(ctlSetting);
    tbrSetting->setObjectName(QStringLiteral("tbrSetting"));
    tbrSetting->setTabCaption1(QStringLiteral("Network"));
    tbrSetting->setTabCaption2(QStringLiteral("Password"));
    tbrSetting->setTabCaption3(QStringLiteral("MultiMedia"));
    tbrSetting->setTabCaption4(QString());
    tbrSetting->setTabCaption5(QString());
    placeTwips(tbrSetting, 120, 240, 7200, 4620);

    lblBack =
        label(ctlSetting, "lblBack", QStringLiteral("SETTING"), 4440, 0, 2880, 540, Qt::AlignRight | Qt::AlignVCenter);
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 20.25, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: rgb(198, 190, 181); background: transparent;"));
    // The label reaches from 0 to 540 down and the strip starts at 240, so it overlaps the tab
    // row. Clicks must pass through it to the tabs.
    lblBack->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int i = 0; i < 3; ++i) {
        auto* page = new QFrame(ctlSetting);
        page->setFrameShape(QFrame::NoFrame);
        // A child widget does not paint its palette's background by itself; without this the strip
        // would show through the page.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, toQColor(PageColor));
        page->setPalette(pal);
        placeTwips(page, PageLeft, PageTop, PageWidth, PageHeight);
        // All three frames share one place, and the index is the tab's number, by which
        // tbrSetting_Click shows one and hides the others.
        fraSetting.Add(i, page);
    }
    buildNetworkPage();
    buildPasswordPage();
    buildMultiMediaPage();
    buildButtons();
    // Connected last, so that the starting values set while building, such as the checked options,
    // run no handler.
    connectHandlers();
}

frmSetting::~frmSetting() = default;

void frmSetting::buildNetworkPage()
{
    QFrame* page = &fraSetting(0);
    heading(page, "lblNetwork", QStringLiteral("NETWORK"), 240, 180);
    // Radio buttons with the same parent exclude each other. The two network options share this
    // page and the banner options share another, so the pairs stay independent.
    optNetwork.Add(0, option(page, QStringLiteral("         Server IP :"), 480, 780, 1800));
    optNetwork(0).setChecked(true);
    txtServerIP = addressBox(page, 2400, 765);
    label(page, "lblOr", QStringLiteral("Or"), 2400, 1200, 600, 255);
    optNetwork.Add(1, option(page, QStringLiteral("   Server Name :"), 480, 1590, 1800));
    txtServerName = textBox(page, "txtServerName", 2400, 1575, 3135);
}

void frmSetting::buildPasswordPage()
{
    QFrame* page = &fraSetting(1);
    heading(page, "lblPassword", QStringLiteral("PASSWORD"), 240, 180);
    const char* const captions[3] = {"Admin Password :", "Restart Password :", "Exit Password :"};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = label(page, nullptr, QString::fromLatin1(captions[i]), 240, 795 + i * 450, 1920, 255,
                                Qt::AlignRight | Qt::AlignVCenter);
        if (i == 0)
            caption->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
        // Index 0 is Admin, 1 Restart and 2 Exit. LoadSetting, Values and a refused save address
        // the boxes by the same index, so the order of the captions must not change alone.
        txtSetPassword.Add(i, textBox(page, "txtSetPassword", 2280, 765 + i * 450, 2400));
    }
    const QString green = QStringLiteral("color: rgb(0, 128, 0); background: transparent;");
    QLabel* caseNote =
        label(page, "lblCaseNote", QStringLiteral("PASSWORDS ARE CASE SENSITIVE"), 2280, 2265, 4560, 255);
    caseNote->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    caseNote->setStyleSheet(green);
    QLabel* adminNote = label(
        page, "lblAdminNote",
        QStringLiteral("DO NOT forget the Admin Password or you will have to reinstall the client system again !"),
        2280, 2580, 4560, 480, Qt::AlignLeft | Qt::AlignTop);
    adminNote->setWordWrap(true);
    adminNote->setStyleSheet(green);
}

void frmSetting::buildMultiMediaPage()
{
    QFrame* page = &fraSetting(2);
    heading(page, "lblGraphic", QStringLiteral("GRAPHIC"), 240, 120);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    label(page, nullptr, QStringLiteral("Background Picture :"), 240, 525, 1680, 255, right);
    txtBackground = textBox(page, "txtBackground", 2040, 495, 3780);
    // The array mixes two uses: 0 belongs to the picture, and sound row i has button i + 1, which
    // cmdBrowse_Click turns back with Index - 1.
    cmdBrowse.Add(0, button(page, "cmdBrowse", QStringLiteral("Browse..."), 5940, 480, 1020, 345));
    label(page, nullptr, QStringLiteral("Background Color :"), 240, 945, 1680, 255, right);
    lblColor = label(page, "lblColor", QString(), 2040, 915, 735, 315);
    lblColor->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; eventFilter turns a mouse release on it into lblColor_Click.
    lblColor->installEventFilter(this);
    // Black until LoadSetting reads the stored colour, and it stays black when that fails. The
    // call also sets m_swatch, the value that is saved.
    setSwatch(0);

    // The side banner's choice is kept but not offered: the lock screen shows its banner as the file says.
    lblSide = label(page, "lblSide", QStringLiteral("Side Banner :"), 3000, 945, 1080, 255, right);
    optSide.Add(0, option(page, QStringLiteral("Show"), 4200, 930, 840));
    optSide.Add(1, option(page, QStringLiteral("Hide"), 5100, 930, 840));
    optSide(0).setChecked(true);
    // Hidden, but still in use: LoadSetting checks the stored choice and Values reads it back, so
    // a save does not lose it. An explicit hide also holds when the page itself is shown.
    for (QWidget* hidden :
         {static_cast<QWidget*>(lblSide), static_cast<QWidget*>(&optSide(0)), static_cast<QWidget*>(&optSide(1))})
        hidden->hide();

    heading(page, "lblSoundHeading", QStringLiteral("SOUND"), 240, 1425);
    const char* const rows[5] = {"Lock :", "Unlock :", "Connected :", "Typing :", "Auto Shutdown :"};
    // Rows are 405 twips apart, so the boxes start at 1830, 2235, 2640, 3045 and 3450. The order
    // must match the list in LoadSetting, since a row is known only by its index.
    for (int i = 0; i < 5; ++i) {
        const int top = 1830 + i * 405;
        lblSound.Add(i, label(page, "lblSound", QString::fromLatin1(rows[i]), 240, top + 30, 1680, 255, right));
        QLineEdit* path = txtSound.Add(i, textBox(page, "txtSound", 2040, top, 3360));
        path->setAlignment(Qt::AlignRight);
        controls::advCommandButton* play =
            cmdPlay.Add(i, button(page, "cmdPlay", QStringLiteral("4"), 5460, top, 375, 315));
        // In Webdings the character 4 is a triangle pointing right, the usual play sign.
        play->setFont(StdFont(QStringLiteral("Webdings"), 9.75));
        // Pressing it plays the row's wave file, which the button's own sound would disturb.
        play->setPlaySound(false);
        play->setToolTipText(QStringLiteral("Play"));
        cmdBrowse.Add(i + 1, button(page, "cmdBrowse", QStringLiteral("Browse..."), 5940, top - 15, 1020, 345));
    }
    chkSound = new QCheckBox(QStringLiteral("Sound Enabled"), page);
    chkSound->setObjectName(QStringLiteral("chkSound"));
    placeTwips(chkSound, 2040, 3870, 2400, 285);
}

void frmSetting::buildButtons()
{
    // The buttons are children of ctlSetting and not of a page, so they stay in view on each tab.
    // They sit at 5010, below the strip's end at 4860.
    cmdDiskette = button(ctlSetting, "cmdDiskette", QStringLiteral("Save to diskette ..."), 120, 5010, 1935);
    cmdOKSetting = button(ctlSetting, "cmdOKSetting", QStringLiteral("Ok"), 3855, 5010, 1095);
    cmdApply = button(ctlSetting, "cmdApply", QStringLiteral("Apply"), 5010, 5010, 1095);
    cmdCancel = button(ctlSetting, "cmdCancel", QStringLiteral("Cancel"), 6165, 5010, 1095);
    // Ok and Apply play their own sound.
    cmdOKSetting->setPlaySound(false);
    cmdApply->setPlaySound(false);
}

} // namespace tallisk
