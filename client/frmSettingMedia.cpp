// The settings dialog's MultiMedia page, whose look shows on the lock screen at once, and the copy of the
// settings file to a diskette.
#include "client/frmSetting.h"

#include "client/clsInfo.h"
#include "client/frmClient.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/system/Drives.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace tallisk {

using namespace platform;

namespace {

const QString PictureFilter = QStringLiteral("All Picture Files|*.wmf;*emf;*.ico;*.cur;*.bmp;*.jpg;*.gif|"
                                             "Bitmaps (*.bmp)|*.bmp|"
                                             "GIF Images (*.gif)|*.gif|"
                                             "JPEG Images (*.jpg)|*.jpg|"
                                             "Metafiles (*.wmf;*.emf)|*.wmf;*.emf|"
                                             "Icons (*.ico;*.cur)|*.ico;*.cur|");
const QString WaveFilter = QStringLiteral("Microsoft WaveForm Audio Files (*.wav)|*.wav|");

// A picture that cannot be shown on the lock screen is passed over: the lock screen keeps the one it has.
void showPicture(frmClient* screen, const QString& path)
{
    if (!screen)
        return;
    try {
        screen->setBackgroundPicture(path);
    } catch (const Error&) {
    }
}

} // namespace

void frmSetting::setSwatch(OleColor color)
{
    m_swatch = color;
    const QColor c = toQColor(color);
    lblColor->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(c.name()));
}

void frmSetting::EnableSoundRows(bool enabled)
{
    for (int i = 0; i < 5; ++i) {
        lblSound(i).setEnabled(enabled);
        txtSound(i).setEnabled(enabled);
        cmdPlay(i).setEnabled(enabled);
        cmdBrowse(i + 1).setEnabled(enabled);
    }
}

void frmSetting::txtBackground_Change()
{
    // Only an emptied path shows at once; a typed one waits for Browse, Cancel or the save.
    if (txtBackground->text().isEmpty())
        showPicture(lockScreen(), QString());
}

void frmSetting::cmdBrowse_Click(int Index)
{
    QLineEdit* box = Index == 0 ? txtBackground : &txtSound(Index - 1);
    FileRequest request;
    request.filter = Index == 0 ? PictureFilter : WaveFilter;
    request.fileName = box->text();
    // A cancelled dialog leaves the name it was given.
    const QString chosen = Prompts::current().fileDialog(request).value_or(box->text());
    box->setText(chosen);
    if (Index == 0)
        showPicture(lockScreen(), chosen);
}

void frmSetting::lblColor_Click()
{
    // A cancelled colour dialog changes nothing.
    const std::optional<quint32> chosen = Prompts::current().colorDialog(0);
    if (!chosen)
        return;
    setSwatch(*chosen);
    if (frmClient* screen = lockScreen())
        screen->setBackgroundColor(*chosen);
}

void frmSetting::cmdPlay_Click(int Index)
{
    // A direct wave file: silent with an empty path or while the player is switched off.
    common::SoundPlayer().PlaySound(0, txtSound(Index).text());
}

void frmSetting::chkSound_Click()
{
    const bool ticked = chkSound->checkState() != Qt::Unchecked;
    EnableSoundRows(chkSound->isChecked());
    Info().setSoundEnabled(ticked);
}

void frmSetting::optSide_Click(int Index)
{
    if (frmClient* screen = lockScreen())
        screen->setSideBannerVisible(Index == 0);
}

void frmSetting::cmdDiskette_Click()
{
    for (;;) {
        cmdDiskette->setEnabled(false);
        try {
            // The file as it is on disk: edits not yet saved are not in it.
            system::FileCopy(Info().INFPath(), QStringLiteral("A:\\CLIENT.INF"));
            cmdDiskette->setEnabled(true);
            return;
        } catch (const Error& e) {
            if (e.number() != ErrNo::DiskNotReady) {
                MsgBox(e.description(), Msg::Critical, QStringLiteral("Error"));
                return; // the button stays disabled until the dialog opens again
            }
            if (MsgBox(QStringLiteral("Please insert diskette into Drive A :"), Msg::RetryCancel | Msg::Critical,
                       QStringLiteral("Copy")) != Msg::Retry) {
                cmdDiskette->setEnabled(true);
                return;
            }
        }
    }
}

} // namespace tallisk
