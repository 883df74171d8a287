/*
 * Keeps one holder for each type of program window and gives the rest of the server its ways to
 * reach it: some create the window when there is none, one only looks, and one ends the present
 * use first. All go through holder, so they agree on which window is current. The template bodies
 * stand here and not in the header, so a caller can ask for a window without including its
 * definition.
 */
#include "server/shell/ProgramForms.h"

#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "platform/ui/Form.h"
#include "server/cashier/frmCashier.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmAnalyst.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationChangePC.h"
#include "server/monitor/frmWorkstationDebugger.h"
#include "server/monitor/frmWorkstationFind.h"
#include "server/monitor/frmDuplicateName.h"
#include "server/monitor/frmWorkstationLegend.h"
#include "server/monitor/frmWorkstationMenu.h"
#include "server/monitor/frmWorkstationOptions.h"
#include "server/monitor/frmWorkstationPrepaid.h"
#include "server/admin/frmReport.h"
#include "server/admin/frmReportOptions.h"
#include "server/admin/frmSendMailSetting.h"
#include "server/admin/frmSettingInfo.h"
#include "server/admin/frmSettingPassword.h"
#include "server/admin/frmSettingConfig.h"
#include "server/admin/frmSettingConfigEdit.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipOptions.h"
#include "server/membership/frmMembershipProfile.h"
#include "server/membership/frmMembershipRenew.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmPOSStock.h"
#include "server/pos/frmPOSTotal.h"
#include "server/policyeditor/frmSettingPolicy.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
#include "server/pos/frmSearch.h"
#include "server/pos/frmPOSDepartment.h"
#include "server/pos/frmPOSOptions.h"
#include "server/pos/frmPOSSupplier.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"
#include "server/shell/clsPassword.h"
#include "server/shell/clsServerProtocol.h"
#include "server/shell/frmContainer.h"
#include "server/shell/frmLogIn.h"
#include "server/shell/frmLogOff.h"
#include "server/shell/frmToolBox.h"

namespace marlbeck::forms {

namespace {
// The static in a template function gives each T its own holder, made on the first call. Calling
// the holder yields the window; peek yields a pointer, null when there is none, and creates
// nothing.
template <typename T> platform::FormInstance<T>& holder()
{
    static platform::FormInstance<T> instance;
    return instance;
}
} // namespace

template <typename T> T& Instance()
{
    return holder<T>()();
}
// The conversion to Form needs T's full definition, hence the includes above. InitMenuTable stores
// the address of this function and not a window, so filling the table creates none; MayOpenWindow
// finds its entry by comparing these addresses.
template <typename T> platform::Form& Window()
{
    return holder<T>()();
}
template <typename T> T& Fresh()
{
    // Only a loaded instance is unloaded; one that exists without being loaded is returned below
    // as it stands.
    if (T* open = holder<T>().peek(); open && open->isLoaded())
        open->Unload();
    return holder<T>()();
}
template <typename T> T* Loaded()
{
    T* form = holder<T>().peek();
    // A window can exist and not be loaded, so both are tested; callers must expect null.
    return form && form->isLoaded() ? form : nullptr;
}

// The marlbeck:: prefix is needed: inside forms, an accessor function such as frmLogIn hides the
// class of the same name.
#define MARLBECK_PROGRAM_WINDOW(T)                                                                                     \
    template marlbeck::T& Instance<marlbeck::T>();                                                                     \
    template platform::Form& Window<marlbeck::T>();                                                                    \
    template marlbeck::T* Loaded<marlbeck::T>();                                                                       \
    template marlbeck::T& Fresh<marlbeck::T>();

// A window left out of this list still compiles in its callers but fails at link time. A new one
// needs its forward declaration in the header, its include above and a line here.
MARLBECK_PROGRAM_WINDOW(frmLogIn)
MARLBECK_PROGRAM_WINDOW(frmContainer)
MARLBECK_PROGRAM_WINDOW(frmWorkstation)
MARLBECK_PROGRAM_WINDOW(frmCashier)
MARLBECK_PROGRAM_WINDOW(frmWorkstationOptions)
MARLBECK_PROGRAM_WINDOW(frmPOS)
MARLBECK_PROGRAM_WINDOW(frmPOSStock)
MARLBECK_PROGRAM_WINDOW(frmPOSTotal)
MARLBECK_PROGRAM_WINDOW(frmPOSSupplier)
MARLBECK_PROGRAM_WINDOW(frmPOSDepartment)
MARLBECK_PROGRAM_WINDOW(frmPOSOptions)
MARLBECK_PROGRAM_WINDOW(frmSearch)
MARLBECK_PROGRAM_WINDOW(frmMembership)
MARLBECK_PROGRAM_WINDOW(frmMembershipOptions)
MARLBECK_PROGRAM_WINDOW(frmMembershipRenew)
MARLBECK_PROGRAM_WINDOW(frmMembershipProfile)
MARLBECK_PROGRAM_WINDOW(frmReport)
MARLBECK_PROGRAM_WINDOW(frmReportOptions)
MARLBECK_PROGRAM_WINDOW(frmSettingPolicy)
MARLBECK_PROGRAM_WINDOW(frmSettingPolicyCustomise)
MARLBECK_PROGRAM_WINDOW(frmSettingConfig)
MARLBECK_PROGRAM_WINDOW(frmSettingConfigEdit)
MARLBECK_PROGRAM_WINDOW(frmSettingPassword)
MARLBECK_PROGRAM_WINDOW(frmSettingInfo)
MARLBECK_PROGRAM_WINDOW(frmSendMailSetting)
MARLBECK_PROGRAM_WINDOW(frmToolBox)
MARLBECK_PROGRAM_WINDOW(frmLogOff)
MARLBECK_PROGRAM_WINDOW(frmAnalyst)
MARLBECK_PROGRAM_WINDOW(frmDetect)
MARLBECK_PROGRAM_WINDOW(frmWorkstationMessage)
MARLBECK_PROGRAM_WINDOW(frmWorkstationMenu)
MARLBECK_PROGRAM_WINDOW(frmWorkstationChangePC)
MARLBECK_PROGRAM_WINDOW(frmWorkstationPrepaid)
MARLBECK_PROGRAM_WINDOW(frmWorkstationFind)
MARLBECK_PROGRAM_WINDOW(frmWorkstationLegend)
MARLBECK_PROGRAM_WINDOW(frmDuplicateName)
MARLBECK_PROGRAM_WINDOW(frmWorkstationDebugger)

#undef MARLBECK_PROGRAM_WINDOW

} // namespace marlbeck::forms

namespace marlbeck {

// References taken earlier from Instance, Window or Fresh must not be used after this call.
void ReleaseProgram()
{
    platform::ProgramWide::releaseAll();
}

} // namespace marlbeck
