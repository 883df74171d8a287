#pragma once

#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/runtime/Currency.h"

#include <QString>

namespace marlbeck {

enum DurationUnitEnum : qint32 { duDay = 1, duWeek = 2, duMonth = 3, duYear = 4 };
// For the cashier: standard is the compact cashier inside the action panel, complex the cashier window.
enum MenuSizeEnum : qint32 { msStandard = 0, msComplex = 1 };
enum IconViewEnum : qint32 { ivLargeIcons = 0, ivSmallIcons = 1, ivList = 2, ivDetails = 3 };
enum BackgroundDisplayEnum : qint32 { bdCentre = 0, bdTile = 1 };
// What happens to a workstation when its session is reset.
enum LockModeEnum : qint32 { lmNone = 0, lmLockScreen = 1, lmLogOff = 2, lmRestart = 3 };

// The typed options of Corda.ini. Nothing is kept: every read asks the file named by SettingsFilePath
// and every write goes to it at once, so every instance and every window sees the same values.
class clsOptions {
public:
    // The settings file of the whole program; setting it moves every option and the policy list.
    QString INIPath() const;
    void setINIPath(const QString& vData);

    QString GNRVersion() { return readText(Opt::GNRVersion); }
    void setGNRVersion(const QString& vData) { writeText(Opt::GNRVersion, vData); }
    common::TraceModeEnum DBGDebugMode() { return common::TraceModeEnum(readNumber(Opt::DBGDebugMode)); }
    void setDBGDebugMode(qint32 vData) { writeNumber(Opt::DBGDebugMode, vData); }
    bool DBGEnableDebugger() { return readBoolean(Opt::DBGEnableDebugger); }
    void setDBGEnableDebugger(bool vData) { writeBoolean(Opt::DBGEnableDebugger, vData); }

    bool MBSActivateMembership() { return readBoolean(Opt::MBSActivateMembership); }
    void setMBSActivateMembership(bool vData) { writeBoolean(Opt::MBSActivateMembership, vData); }
    platform::Currency MBSNewMemberFee() { return readCurrency(Opt::MBSNewMemberFee); }
    void setMBSNewMemberFee(platform::Currency vData) { writeCurrency(Opt::MBSNewMemberFee, vData); }
    platform::Currency MBSRenewalMemberFee() { return readCurrency(Opt::MBSRenewalMemberFee); }
    void setMBSRenewalMemberFee(platform::Currency vData) { writeCurrency(Opt::MBSRenewalMemberFee, vData); }
    qint16 MBSDuration() { return qint16(readNumber(Opt::MBSDuration)); }
    void setMBSDuration(qint16 vData) { writeNumber(Opt::MBSDuration, vData); }
    DurationUnitEnum MBSDurationUnit() { return DurationUnitEnum(readNumber(Opt::MBSDurationUnit)); }
    void setMBSDurationUnit(qint32 vData) { writeNumber(Opt::MBSDurationUnit, vData); }

    bool WSTPromptBeforeOpenClose() { return readBoolean(Opt::WSTPromptBeforeOpenClose); }
    void setWSTPromptBeforeOpenClose(bool vData) { writeBoolean(Opt::WSTPromptBeforeOpenClose, vData); }
    MenuSizeEnum WSTMenuSizeCashier() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeCashier)); }
    void setWSTMenuSizeCashier(qint32 vData) { writeNumber(Opt::WSTMenuSizeCashier, vData); }
    MenuSizeEnum WSTMenuSizeMember() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeMember)); }
    void setWSTMenuSizeMember(qint32 vData) { writeNumber(Opt::WSTMenuSizeMember, vData); }
    MenuSizeEnum WSTMenuSizeMessage() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeMessage)); }
    void setWSTMenuSizeMessage(qint32 vData) { writeNumber(Opt::WSTMenuSizeMessage, vData); }
    MenuSizeEnum WSTMenuSizeChangePC() { return MenuSizeEnum(readNumber(Opt::WSTMenuSizeChangePC)); }
    void setWSTMenuSizeChangePC(qint32 vData) { writeNumber(Opt::WSTMenuSizeChangePC, vData); }
    bool WSTSoundEnabled() { return readBoolean(Opt::WSTSoundEnabled); }
    void setWSTSoundEnabled(bool vData) { writeBoolean(Opt::WSTSoundEnabled, vData); }
    bool WSTMessageAccess() { return readBoolean(Opt::WSTMessageAccess); }
    void setWSTMessageAccess(bool vData) { writeBoolean(Opt::WSTMessageAccess, vData); }
    bool WSTBackgroundEnabled() { return readBoolean(Opt::WSTBackgroundEnabled); }
    void setWSTBackgroundEnabled(bool vData) { writeBoolean(Opt::WSTBackgroundEnabled, vData); }
    QString WSTBackgroundPicture() { return readText(Opt::WSTBackgroundPicture); }
    void setWSTBackgroundPicture(const QString& vData) { writeText(Opt::WSTBackgroundPicture, vData); }
    BackgroundDisplayEnum WSTBackgroundDisplay()
    {
        return BackgroundDisplayEnum(readNumber(Opt::WSTBackgroundDisplay));
    }
    void setWSTBackgroundDisplay(qint32 vData) { writeNumber(Opt::WSTBackgroundDisplay, vData); }
    bool WSTTextColorEnabled() { return readBoolean(Opt::WSTTextColorEnabled); }
    void setWSTTextColorEnabled(bool vData) { writeBoolean(Opt::WSTTextColorEnabled, vData); }
    // OLE colours: &H00BBGGRR, or a system colour with the top bit set.
    quint32 WSTTextColor() { return quint32(readNumber(Opt::WSTTextColor)); }
    void setWSTTextColor(quint32 vData) { writeNumber(Opt::WSTTextColor, qint32(vData)); }
    bool WSTBackgroundColorEnabled() { return readBoolean(Opt::WSTBackgroundColorEnabled); }
    void setWSTBackgroundColorEnabled(bool vData) { writeBoolean(Opt::WSTBackgroundColorEnabled, vData); }
    quint32 WSTBackgroundColor() { return quint32(readNumber(Opt::WSTBackgroundColor)); }
    void setWSTBackgroundColor(quint32 vData) { writeNumber(Opt::WSTBackgroundColor, qint32(vData)); }
    bool WSTTextBold() { return readBoolean(Opt::WSTTextBold); }
    void setWSTTextBold(bool vData) { writeBoolean(Opt::WSTTextBold, vData); }
    IconViewEnum WSTIconView() { return IconViewEnum(readNumber(Opt::WSTIconView)); }
    void setWSTIconView(qint32 vData) { writeNumber(Opt::WSTIconView, vData); }
    bool WSTLockIcon() { return readBoolean(Opt::WSTLockIcon); }
    void setWSTLockIcon(bool vData) { writeBoolean(Opt::WSTLockIcon, vData); }
    LockModeEnum WSTLockMode() { return LockModeEnum(readNumber(Opt::WSTLockMode)); }
    void setWSTLockMode(qint32 vData) { writeNumber(Opt::WSTLockMode, vData); }

    bool POSReminderAlert() { return readBoolean(Opt::POSReminderAlert); }
    void setPOSReminderAlert(bool vData) { writeBoolean(Opt::POSReminderAlert, vData); }
    bool STGAutoDetect() { return readBoolean(Opt::STGAutoDetect); }
    void setSTGAutoDetect(bool vData) { writeBoolean(Opt::STGAutoDetect, vData); }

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
    };

    QString readStored(Opt o);
    QString readText(Opt o);
    bool readBoolean(Opt o);
    qint32 readNumber(Opt o);
    platform::Currency readCurrency(Opt o);
    void writeText(Opt o, const QString& vData);
    void writeBoolean(Opt o, bool vData);
    void writeNumber(Opt o, qint32 vData);
    void writeCurrency(Opt o, platform::Currency vData);

    common::clsINI m_ini;
};

// The program-wide store, created at first use; ReleaseAppOptions ends it (the main window's close).
clsOptions& AppOptions();
void ReleaseAppOptions();

} // namespace marlbeck
