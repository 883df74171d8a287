#pragma once

namespace platform {
class Form;
}

namespace marlbeck {

class frmLogIn;
class frmContainer;
class frmWorkstation;
class frmCashier;
class frmWorkstationOptions;
class frmPOS;
class frmPOSStock;
class frmPOSTotal;
class frmPOSSupplier;
class frmPOSDepartment;
class frmPOSOptions;
class frmSearch;
class frmMembership;
class frmMembershipOptions;
class frmMembershipRenew;
class frmMembershipProfile;
class frmReport;
class frmReportOptions;
class frmSettingPolicy;
class frmSettingPolicyCustomise;
class frmSettingConfig;
class frmSettingConfigEdit;
class frmSettingPassword;
class frmSettingInfo;
class frmSendMailSetting;
class frmToolBox;
class frmLogOff;
class frmAnalyst;
class frmDetect;
class frmWorkstationMessage;
class frmWorkstationMenu;
class frmWorkstationChangePC;
class frmWorkstationPrepaid;
class frmWorkstationFind;
class frmWorkstationLegend;
class frmWorkstationDebugger;
class frmDuplicateName;

// The server's program-wide windows: each is created at its first use and forgotten when it unloads, so that
// the next use creates it afresh; ReleaseProgram drops them all.
namespace forms {

// The instance of window T (created when there is none).
template <typename T> T& Instance();
// The same instance as a plain window (the menu table and the command map keep these).
template <typename T> platform::Form& Window();
// The instance of window T if one exists and is loaded; nullptr otherwise (nothing is created).
template <typename T> T* Loaded();
// A window T for a new use: a loaded instance ends its use first (its closing runs), so the opener sets its
// choices on a window that loads afresh.
template <typename T> T& Fresh();

inline marlbeck::frmLogIn& frmLogIn()
{
    return Instance<marlbeck::frmLogIn>();
}
inline marlbeck::frmContainer& frmContainer()
{
    return Instance<marlbeck::frmContainer>();
}
inline marlbeck::frmWorkstation& frmWorkstation()
{
    return Instance<marlbeck::frmWorkstation>();
}
inline marlbeck::frmCashier& frmCashier()
{
    return Instance<marlbeck::frmCashier>();
}
inline marlbeck::frmWorkstationOptions& frmWorkstationOptions()
{
    return Instance<marlbeck::frmWorkstationOptions>();
}
inline marlbeck::frmPOS& frmPOS()
{
    return Instance<marlbeck::frmPOS>();
}
inline marlbeck::frmPOSStock& frmPOSStock()
{
    return Instance<marlbeck::frmPOSStock>();
}
inline marlbeck::frmPOSTotal& frmPOSTotal()
{
    return Instance<marlbeck::frmPOSTotal>();
}
inline marlbeck::frmPOSSupplier& frmPOSSupplier()
{
    return Instance<marlbeck::frmPOSSupplier>();
}
inline marlbeck::frmPOSDepartment& frmPOSDepartment()
{
    return Instance<marlbeck::frmPOSDepartment>();
}
inline marlbeck::frmPOSOptions& frmPOSOptions()
{
    return Instance<marlbeck::frmPOSOptions>();
}
inline marlbeck::frmSearch& frmSearch()
{
    return Instance<marlbeck::frmSearch>();
}
inline marlbeck::frmMembership& frmMembership()
{
    return Instance<marlbeck::frmMembership>();
}
inline marlbeck::frmMembershipOptions& frmMembershipOptions()
{
    return Instance<marlbeck::frmMembershipOptions>();
}
inline marlbeck::frmMembershipRenew& frmMembershipRenew()
{
    return Instance<marlbeck::frmMembershipRenew>();
}
inline marlbeck::frmMembershipProfile& frmMembershipProfile()
{
    return Instance<marlbeck::frmMembershipProfile>();
}
inline marlbeck::frmReport& frmReport()
{
    return Instance<marlbeck::frmReport>();
}
inline marlbeck::frmReportOptions& frmReportOptions()
{
    return Instance<marlbeck::frmReportOptions>();
}
inline marlbeck::frmSettingPolicy& frmSettingPolicy()
{
    return Instance<marlbeck::frmSettingPolicy>();
}
inline marlbeck::frmSettingPolicyCustomise& frmSettingPolicyCustomise()
{
    return Instance<marlbeck::frmSettingPolicyCustomise>();
}
inline marlbeck::frmSettingConfig& frmSettingConfig()
{
    return Instance<marlbeck::frmSettingConfig>();
}
inline marlbeck::frmSettingConfigEdit& frmSettingConfigEdit()
{
    return Instance<marlbeck::frmSettingConfigEdit>();
}
inline marlbeck::frmSettingPassword& frmSettingPassword()
{
    return Instance<marlbeck::frmSettingPassword>();
}
inline marlbeck::frmSettingInfo& frmSettingInfo()
{
    return Instance<marlbeck::frmSettingInfo>();
}
inline marlbeck::frmSendMailSetting& frmSendMailSetting()
{
    return Instance<marlbeck::frmSendMailSetting>();
}
inline marlbeck::frmToolBox& frmToolBox()
{
    return Instance<marlbeck::frmToolBox>();
}
inline marlbeck::frmLogOff& frmLogOff()
{
    return Instance<marlbeck::frmLogOff>();
}
inline marlbeck::frmAnalyst& frmAnalyst()
{
    return Instance<marlbeck::frmAnalyst>();
}
inline marlbeck::frmDetect& frmDetect()
{
    return Instance<marlbeck::frmDetect>();
}
inline marlbeck::frmWorkstationMessage& frmWorkstationMessage()
{
    return Instance<marlbeck::frmWorkstationMessage>();
}

inline marlbeck::frmWorkstationMenu& frmWorkstationMenu()
{
    return Instance<marlbeck::frmWorkstationMenu>();
}
inline marlbeck::frmWorkstationChangePC& frmWorkstationChangePC()
{
    return Instance<marlbeck::frmWorkstationChangePC>();
}
inline marlbeck::frmWorkstationPrepaid& frmWorkstationPrepaid()
{
    return Instance<marlbeck::frmWorkstationPrepaid>();
}
inline marlbeck::frmWorkstationFind& frmWorkstationFind()
{
    return Instance<marlbeck::frmWorkstationFind>();
}
inline marlbeck::frmWorkstationLegend& frmWorkstationLegend()
{
    return Instance<marlbeck::frmWorkstationLegend>();
}
inline marlbeck::frmWorkstationDebugger& frmWorkstationDebugger()
{
    return Instance<marlbeck::frmWorkstationDebugger>();
}

} // namespace forms

// The program as before its start: unloads and drops every program-wide window and object and empties the
// program-wide paths, menu table and geometry (the tests' reset between two starts).
void ReleaseProgram();

} // namespace marlbeck
