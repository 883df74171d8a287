#pragma once

#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

namespace marlbeck {

enum DurationUnitEnum : qint32 { duDay = 1, duWeek = 2, duMonth = 3, duYear = 4 };
// For the cashier: standard is the compact cashier inside the action panel, complex the cashier window.
enum MenuSizeEnum : qint32 { msStandard = 0, msComplex = 1 };
enum IconViewEnum : qint32 { ivLargeIcons = 0, ivSmallIcons = 1, ivList = 2, ivDetails = 3 };
enum BackgroundDisplayEnum : qint32 { bdCentre = 0, bdTile = 1 };
// What happens to a workstation when its session is reset.
enum LockModeEnum : qint32 { lmNone = 0, lmLockScreen = 1, lmLogOff = 2, lmRestart = 3 };

// The typed options of Corda.ini. Nothing is kept: every read asks the file named by SettingsFilePath
// and every write goes to it at once, so every instance and every window sees the same values. Each write
// returns whether the file took it.
class clsOptions {
public:
    // The settings file of the whole program; setting it moves every option and the policy list.
    QString INIPath() const;
    void setINIPath(const QString& vData);

    QString GNRVersion() { return readText(Opt::GNRVersion); }
    bool setGNRVersion(const QString& vData) { return writeText(Opt::GNRVersion, vData); }
    common::TraceModeEnum DBGDebugMode() { return common::TraceModeEnum(readNumber(Opt::DBGDebugMode)); }
    bool setDBGDebugMode(qint32 vData) { return writeNumber(Opt::DBGDebugMode, vData); }
    bool DBGEnableDebugger() { return readBoolean(Opt::DBGEnableDebugger); }
    bool setDBGEnableDebugger(bool vData) { return writeBoolean(Opt::DBGEnableDebugger, vData); }

    bool MBSActivateMembership() { return readBoolean(Opt::MBSActivateMembership); }
    bool setMBSActivateMembership(bool vData) { return writeBoolean(Opt::MBSActivateMembership, vData); }
    platform::Currency MBSNewMemberFee() { return readCurrency(Opt::MBSNewMemberFee); }
    bool setMBSNewMemberFee(platform::Currency vData) { return writeCurrency(Opt::MBSNewMemberFee, vData); }
    platform::Currency MBSRenewalMemberFee() { return readCurrency(Opt::MBSRenewalMemberFee); }
    bool setMBSRenewalMemberFee(platform::Currency vData) { return writeCurrency(Opt::MBSRenewalMemberFee, vData); }
    qint16 MBSDuration() { return qint16(readNumber(Opt::MBSDuration)); }
    bool setMBSDuration(qint16 vData) { return writeNumber(Opt::MBSDuration, vData); }
    DurationUnitEnum MBSDurationUnit() { return DurationUnitEnum(readNumber(Opt::MBSDurationUnit)); }
    bool setMBSDurationUnit(qint32 vData) { return writeNumber(Opt::MBSDurationUnit, vData); }
    // The five membership settings in one write of the file, as the setters above write each: all of them, or none
    // when the file refuses (traced, and told by the caller). No unit keeps the stored one.
    bool writeMembershipOptions(bool enabled, platform::Currency newFee, platform::Currency renewalFee, qint16 duration,
                                std::optional<qint32> unit);

    bool WSTPromptBeforeOpenClose() { return readBoolean(Opt::WSTPromptBeforeOpenClose); }
    bool setWSTPromptBeforeOpenClose(bool vData) { return writeBoolean(Opt::WSTPromptBeforeOpenClose, vData); }
    MenuSizeEnum WSTMenuSizeCashier() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeCashier)); }
    bool setWSTMenuSizeCashier(qint32 vData) { return writeNumber(Opt::WSTMenuSizeCashier, vData); }
    MenuSizeEnum WSTMenuSizeMember() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeMember)); }
    bool setWSTMenuSizeMember(qint32 vData) { return writeNumber(Opt::WSTMenuSizeMember, vData); }
    MenuSizeEnum WSTMenuSizeMessage() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeMessage)); }
    bool setWSTMenuSizeMessage(qint32 vData) { return writeNumber(Opt::WSTMenuSizeMessage, vData); }
    MenuSizeEnum WSTMenuSizeChangePC() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeChangePC)); }
    bool setWSTMenuSizeChangePC(qint32 vData) { return writeNumber(Opt::WSTMenuSizeChangePC, vData); }
    bool WSTSoundEnabled() { return readBoolean(Opt::WSTSoundEnabled); }
    bool setWSTSoundEnabled(bool vData) { return writeBoolean(Opt::WSTSoundEnabled, vData); }
    bool WSTMessageAccess() { return readBoolean(Opt::WSTMessageAccess); }
    bool setWSTMessageAccess(bool vData) { return writeBoolean(Opt::WSTMessageAccess, vData); }
    bool WSTBackgroundEnabled() { return readBoolean(Opt::WSTBackgroundEnabled); }
    bool setWSTBackgroundEnabled(bool vData) { return writeBoolean(Opt::WSTBackgroundEnabled, vData); }
    QString WSTBackgroundPicture() { return readText(Opt::WSTBackgroundPicture); }
    bool setWSTBackgroundPicture(const QString& vData) { return writeText(Opt::WSTBackgroundPicture, vData); }
    BackgroundDisplayEnum WSTBackgroundDisplay()
    {
        return BackgroundDisplayEnum(readNumber(Opt::WSTBackgroundDisplay));
    }
    bool setWSTBackgroundDisplay(qint32 vData) { return writeNumber(Opt::WSTBackgroundDisplay, vData); }
    bool WSTTextColorEnabled() { return readBoolean(Opt::WSTTextColorEnabled); }
    bool setWSTTextColorEnabled(bool vData) { return writeBoolean(Opt::WSTTextColorEnabled, vData); }
    // OLE colours: &H00BBGGRR, or a system colour with the top bit set.
    quint32 WSTTextColor() { return quint32(readNumber(Opt::WSTTextColor)); }
    bool setWSTTextColor(quint32 vData) { return writeNumber(Opt::WSTTextColor, qint32(vData)); }
    bool WSTBackgroundColorEnabled() { return readBoolean(Opt::WSTBackgroundColorEnabled); }
    bool setWSTBackgroundColorEnabled(bool vData) { return writeBoolean(Opt::WSTBackgroundColorEnabled, vData); }
    quint32 WSTBackgroundColor() { return quint32(readNumber(Opt::WSTBackgroundColor)); }
    bool setWSTBackgroundColor(quint32 vData) { return writeNumber(Opt::WSTBackgroundColor, qint32(vData)); }
    bool WSTTextBold() { return readBoolean(Opt::WSTTextBold); }
    bool setWSTTextBold(bool vData) { return writeBoolean(Opt::WSTTextBold, vData); }
    IconViewEnum WSTIconView() { return IconViewEnum(readNumber(Opt::WSTIconView)); }
    bool setWSTIconView(qint32 vData) { return writeNumber(Opt::WSTIconView, vData); }
    bool WSTLockIcon() { return readBoolean(Opt::WSTLockIcon); }
    bool setWSTLockIcon(bool vData) { return writeBoolean(Opt::WSTLockIcon, vData); }
    LockModeEnum WSTLockMode() { return LockModeEnum(readNumber(Opt::WSTLockMode)); }
    bool setWSTLockMode(qint32 vData) { return writeNumber(Opt::WSTLockMode, vData); }

    bool POSReminderAlert() { return readBoolean(Opt::POSReminderAlert); }
    bool setPOSReminderAlert(bool vData) { return writeBoolean(Opt::POSReminderAlert, vData); }
    bool STGAutoDetect() { return readBoolean(Opt::STGAutoDetect); }
    bool setSTGAutoDetect(bool vData) { return writeBoolean(Opt::STGAutoDetect, vData); }
    // The search dialog's last text. The file is written only for another text: a search for the text the dialog
    // offered leaves it as it is, with no wait on the disk.
    QString POSLastSearchText() { return readText(Opt::POSLastSearchText); }
    bool setPOSLastSearchText(const QString& vData);

private:
    // One entry of the option table in clsOptions.cpp, in the order of the properties.
    enum class Opt {
        GNRVersion,
        DBGDebugMode,
        DBGEnableDebugger,
        MBSActivateMembership,
        MBSNewMemberFee,
        MBSRenewalMemberFee,
        MBSDuration,
        MBSDurationUnit,
        WSTPromptBeforeOpenClose,
        WSTMenuSizeCashier,
        WSTMenuSizeMember,
        WSTMenuSizeMessage,
        WSTMenuSizeChangePC,
        WSTSoundEnabled,
        WSTMessageAccess,
        WSTBackgroundEnabled,
        WSTBackgroundPicture,
        WSTBackgroundDisplay,
        WSTTextColorEnabled,
        WSTTextColor,
        WSTBackgroundColorEnabled,
        WSTBackgroundColor,
        WSTTextBold,
        WSTIconView,
        WSTLockIcon,
        WSTLockMode,
        POSReminderAlert,
        STGAutoDetect,
        POSLastSearchText,
    };

    QString readStored(Opt o);
    QString readText(Opt o);
    bool readBoolean(Opt o);
    qint32 readNumber(Opt o);
    platform::Currency readCurrency(Opt o);
    // Each write tells whether the settings file took it (a refused write is traced).
    bool writeText(Opt o, const QString& vData);
    bool writeBoolean(Opt o, bool vData);
    bool writeNumber(Opt o, qint32 vData);
    bool writeCurrency(Opt o, platform::Currency vData);

    common::clsINI m_ini;
};

// The program-wide store, created at first use; ReleaseAppOptions ends it (the main window's close).
clsOptions& AppOptions();
void ReleaseAppOptions();

} // namespace marlbeck
