// The settings dialog's opening, its pages, the network choice, and saving with Ok and Apply.
#include "client/frmSetting.h"

#include "client/SettingControls.h"
#include "client/basMain.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "client/clsPassword.h"
#include "client/frmClient.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "platform/ui/MaskEdBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <exception>

namespace tallisk {

using namespace platform;

namespace {
// A step of loading that fails leaves its controls as they were.
template <typename Step> void skipOnError(Step&& step)
{
    // Whatever the step did before the exception stays done. A getter that throws inside an
    // assignment leaves the target unchanged, which is how the connection type keeps its 0.
    // Exceptions not derived from std::exception pass through.
    try {
        step();
    } catch (const std::exception&) {
    }
}
} // namespace

void frmSetting::connectHandlers()
{
    using controls::advCommandButton;
    connect(tbrSetting, &controls::advTapStrip::Click, this, &frmSetting::tbrSetting_Click);
    connect(cmdOKSetting, &advCommandButton::Click, this, &frmSetting::cmdOKSetting_Click);
    connect(cmdApply, &advCommandButton::Click, this, &frmSetting::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSetting::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmSetting::cmdExit_Click);
    connect(cmdDiskette, &advCommandButton::Click, this, &frmSetting::cmdDiskette_Click);
    for (int i = 0; i < 2; ++i) {
        // A change of choice toggles both buttons, one off and one on; only the one turned on
        // calls the handler. Setting the choice from code raises the signal too.
        connect(&optNetwork(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optNetwork_Click(i);
        });
        // Lets eventFilter see the option lose the focus, for which there is no signal.
        optNetwork(i).installEventFilter(this);
        connect(&optSide(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optSide_Click(i);
        });
    }
    // Filling the boxes from code raises these signals as well, so loading also sets the flag.
    connect(txtServerIP, &MaskEdBox::Change, this, [this] { m_networkChanged = true; });
    connect(txtServerName, &QLineEdit::textChanged, this, [this] { m_networkChanged = true; });
    for (int i = 0; i < 3; ++i)
        connect(&txtSetPassword(i), &QLineEdit::textChanged, this, [this] { EnableApply(true); });
    connect(txtBackground, &QLineEdit::textChanged, this, &frmSetting::txtBackground_Change);
    for (int i = 0; i < 6; ++i)
        connect(&cmdBrowse(i), &advCommandButton::Click, this, [this, i] { cmdBrowse_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(&cmdPlay(i), &advCommandButton::Click, this, [this, i] { cmdPlay_Click(i); });
    connect(chkSound, &QCheckBox::toggled, this, &frmSetting::chkSound_Click);
}

frmClient* frmSetting::lockScreen()
{
    // Null while the lock screen is not loaded, so callers test the result first.
    return forms::LoadedClient();
}

void frmSetting::Form_Load()
{
    EnableApply(false);
    tbrSetting_Click(0);
    // The box's toggled signal comes only when its state changes. Loading "off" into a box that is
    // already unticked raises nothing, so the rows are matched to it here first.
    EnableSoundRows(chkSound->isChecked());
    LoadSetting();
    // Must come after LoadSetting, whose assignments set the flag. Otherwise Ok would reconnect to
    // the server although nothing was edited.
    m_networkChanged = false;
}

void frmSetting::LoadSetting()
{
    // Each assignment raises the control's change handling as an edit would; a stored value that cannot be
    // read (a number that is none, an address the mask rejects) leaves its control as it was.
    const clsInfo& info = Info();
    // Stays 0, by address, when the stored type cannot be read; a value other than 1 is treated
    // the same way.
    qint32 type = 0;
    skipOnError([&] { type = info.ConnectionType(); });
    if (type == 1)
        optNetwork(1).setChecked(true);
    // Set here and not left to optNetwork_Click: with type 0 the first option is already checked,
    // no signal comes, and the name box would stay enabled.
    txtServerIP->setEnabled(type != 1);
    txtServerName->setEnabled(type == 1);
    skipOnError([&] { txtServerIP->setText(info.ServerIP()); });
    skipOnError([&] { txtServerName->setText(info.ServerName()); });
    for (int i = 0; i < 3; ++i)
        txtSetPassword(i).setText(Passwords().Password(i));
    txtBackground->setText(info.BackgroundPicture());
    skipOnError([&] { setSwatch(OleColor(info.BackgroundColor())); });
    chkSound->setChecked(info.SoundEnabled());
    (info.ShowSideBanner() ? optSide(0) : optSide(1)).setChecked(true);
    // In the order of the rows on the page: Lock, Unlock, Connected, Typing, Auto Shutdown.
    const QString sounds[5] = {info.sndLock(), info.sndUnlock(), info.sndConnected(), info.sndTyping(),
                               info.sndAutoShutdown()};
    for (int i = 0; i < 5; ++i)
        txtSound(i).setText(sounds[i]);
}

void frmSetting::EnableApply(bool Enabled)
{
    // Cancel goes with Apply. While both are disabled the dialog is left through Ok or the title
    // band's button.
    cmdApply->setEnabled(Enabled);
    cmdCancel->setEnabled(Enabled);
}

void frmSetting::tbrSetting_Click(int Button)
{
    // Button counts from 0, as the pages do. A number outside 0 to 2 would hide all three.
    for (int i = 0; i < 3; ++i)
        fraSetting(i).setVisible(i == Button);
}

void frmSetting::choosePage(int page)
{
    // Goes through the tab because tbrSetting_Click changes only the frames and would leave the
    // strip on the old tab.
    tbrSetting->cmdButton(page).pressAccessKey(13); // as a click on the tab
}

void frmSetting::goToBox(QWidget* box)
{
    // The page has to be brought up first, as a box on a hidden page cannot show the focus. When
    // its page is already open, no tab is pressed.
    for (int i = 0; i < 3; ++i)
        if (fraSetting(i).isAncestorOf(box) && !fraSetting(i).isVisible())
            choosePage(i);
    box->setFocus();
}

void frmSetting::optNetwork_Click(int Index)
{
    txtServerIP->setEnabled(Index == 0);
    txtServerName->setEnabled(Index == 1);
    m_networkChanged = true;
}

void frmSetting::optNetwork_LostFocus(int Index)
{
    // Sets the boxes as optNetwork_Click does but leaves m_networkChanged alone: merely passing
    // through an option is no change.
    txtServerIP->setEnabled(Index == 0);
    txtServerName->setEnabled(Index == 1);
}

bool frmSetting::ValidateServerAddress()
{
    // The shared check gets goToBox as a callback, so it can lead the user to a box here without
    // knowing the dialog's pages.
    return SettingControls::ValidateServerAddress(optNetwork(0).isChecked(), txtServerIP, txtServerName,
                                                  [this](QWidget* box) { goToBox(box); });
}

SettingValues frmSetting::Values() const
{
    SettingValues values;
    // Only the type depends on the choice; the address and the name are both collected, whichever
    // is selected.
    values.ConnectionType = optNetwork(1).isChecked() ? 1 : 0;
    values.ServerIP = SettingControls::TypedAddress(txtServerIP);
    values.ServerName = txtServerName->text();
    for (int i = 0; i < 3; ++i)
        values.Passwords[i] = txtSetPassword(i).text();
    // Assigned rather than emplaced: clang takes the nested type as not default-constructible inside std::optional.
    values.look = SettingValues::Look();
    SettingValues::Look& look = *values.look;
    look.BackgroundPicture = txtBackground->text();
    // LoadSetting casts the other way, so the colour's bits survive the round trip through the
    // signed value.
    look.BackgroundColor = qint32(m_swatch);
    // A box in its third state gives no answer, and SoundEnabled then keeps its default.
    if (chkSound->checkState() != Qt::PartiallyChecked)
        look.SoundEnabled = chkSound->isChecked();
    look.ShowSideBanner = !optSide(1).isChecked();
    for (int i = 0; i < 5; ++i)
        look.Sounds[i] = txtSound(i).text();
    return values;
}

bool frmSetting::SaveSetting()
{
    // Three stages, each able to stop the save: the address, the check of all values, and the
    // writing. Nothing is written before both checks have passed.
    if (!ValidateServerAddress())
        return false;
    const SettingValues values = Values();
    if (const auto refusal = SettingSave::Check(values)) {
        SettingControls::ShowRefusal(*refusal);
        using Field = SettingSave::Field;
        // Takes the user to the box at fault, changing the tab if needed. The index picks the box
        // within its array: a refused sound with index 2 leads to the Connected row.
        switch (refusal->field) {
        case Field::AdminPassword:
        case Field::RestartPassword:
        case Field::ExitPassword:
            goToBox(&txtSetPassword(refusal->index));
            break;
        case Field::ServerName:
            goToBox(txtServerName);
            break;
        case Field::BackgroundPicture:
            goToBox(txtBackground);
            break;
        case Field::Sound:
            goToBox(&txtSound(refusal->index));
            break;
        }
        return false;
    }
    return SettingControls::WriteOrTell(values);
}

void frmSetting::cmdOKSetting_Click()
{
    common::trap(QStringLiteral("frmSetting.cmdOKSetting_Click"), [&] {
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        // A save that did not happen keeps the dialog open with its edits.
        if (!SaveSetting())
            return;
        // Edits to passwords, look or sounds alone leave the connection as it is. Apply does not
        // clear the flag, so an Ok after it still reconnects.
        if (m_networkChanged)
            ClientProtocol().ConnectToServer(0, false);
        Unload();
    });
}

void frmSetting::cmdApply_Click()
{
    common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    // After a failed save the buttons keep their state and the edits stay, so the user can correct
    // them and try again.
    if (SaveSetting())
        EnableApply(false);
}

void frmSetting::cmdCancel_Click()
{
    // The previews go back: the colour to the stored one, the picture to the one the path box names.
    if (frmClient* screen = lockScreen()) {
        // Each step is guarded on its own: a colour that cannot be read does not keep the picture
        // from being restored, and neither stops the dialog from closing.
        skipOnError([&] { screen->setBackgroundColor(OleColor(Info().BackgroundColor())); });
        skipOnError([&] { screen->setBackgroundPicture(txtBackground->text()); });
    }
    Unload();
}

void frmSetting::cmdExit_Click()
{
    Unload();
}

void frmSetting::Form_Activate()
{
    common::WinHelper().OnTopMost(this);
}

void frmSetting::Form_Deactivate()
{
    // When the dialog stops being the active window, the focus goes to the lock screen's own box,
    // if that screen is loaded.
    if (frmClient* screen = lockScreen())
        screen->txtFocus->setFocus();
}

bool frmSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblColor && event->type() == QEvent::MouseButtonRelease && lblColor->isEnabled()) {
        lblColor_Click();
        // The release is used up here and does not reach the label.
        return true;
    }
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < 2; ++i)
            if (watched == &optNetwork(i))
                optNetwork_LostFocus(i);
    // A lost focus is passed on after handling; returning true for it would keep the radio button
    // from noticing.
    return Form::eventFilter(watched, event);
}

} // namespace tallisk
