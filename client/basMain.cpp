#include "client/basMain.h"

#include "client/clsInfo.h"
#include "client/frmClient.h"
#include "client/frmSetting.h"
#include "client/frmSetupWizard.h"
#include "common/clsError.h"
#include "platform/ui/ProgramRun.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace tallisk {

namespace {

platform::FormInstance<tallisk::frmClient>& clientHolder()
{
    static platform::FormInstance<tallisk::frmClient> holder;
    return holder;
}

platform::FormInstance<tallisk::frmSetupWizard>& wizardHolder()
{
    static platform::FormInstance<tallisk::frmSetupWizard> holder;
    return holder;
}

platform::FormInstance<tallisk::frmSetting>& settingHolder()
{
    static platform::FormInstance<tallisk::frmSetting> holder;
    return holder;
}

// A second start asks the running client to come forward: whichever of its windows is shown.
void comeForward()
{
    for (platform::Form* form : platform::Form::loadedForms())
        if (form->isVisible()) {
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                form->raise();
            form->activateWindow();
            return;
        }
}

// The program ends with the last of its windows; each window is told so once.
void endWithWindow(platform::Form& form)
{
    if (form.property("endsProgram").toBool())
        return;
    form.setProperty("endsProgram", true);
    QObject::connect(&form, &platform::Form::unloaded, qApp, [] { platform::EndProgramWhenNoWindowIsLeft(); });
}

} // namespace

namespace forms {
tallisk::frmClient& frmClient()
{
    return clientHolder()();
}
tallisk::frmSetupWizard& frmSetupWizard()
{
    return wizardHolder()();
}
tallisk::frmSetting& frmSetting()
{
    return settingHolder()();
}
tallisk::frmClient* LoadedClient()
{
    tallisk::frmClient* form = clientHolder().peek();
    return form && form->isLoaded() ? form : nullptr;
}
tallisk::frmSetupWizard* LoadedSetupWizard()
{
    tallisk::frmSetupWizard* form = wizardHolder().peek();
    return form && form->isLoaded() ? form : nullptr;
}
tallisk::frmSetting* LoadedSetting()
{
    tallisk::frmSetting* form = settingHolder().peek();
    return form && form->isLoaded() ? form : nullptr;
}
} // namespace forms

void ReleaseClient()
{
    platform::ProgramWide::releaseAll();
}

bool Main()
{
    // Two clients would fight over the screen and each keep a connection of its own: a second start only
    // brings the first forward.
    platform::system::Instance& single = platform::system::instance();
    const QString key = QString::fromLatin1(ApplicationTitle);
    if (!single.claim(key)) {
        single.activateRunning(key);
        return false;
    }
    single.setActivationHandler(comeForward);
    // The lock held per user and temporary folder does not see a client that another session started on this
    // display: the display itself is claimed, and a second client there says why and ends.
    platform::system::ScreenLock& screen = platform::system::screenLock();
    if (!screen.claimDisplay(key)) {
        const QString why = key + QStringLiteral(" is already running on display ") + screen.displayName() +
                            QStringLiteral(": only one client may lock a display.\n");
        std::fputs(why.toLocal8Bit().constData(), stderr);
        return false;
    }

    Info().setINFPath(platform::App::file(QStringLiteral("\\Data\\Client.inf")));
    common::ErrorHandler().setErrorPath(platform::App::file(QStringLiteral("\\Data\\Error.log")));
    common::ErrorHandler().setTraceMode(common::LogAndShow);

    if (Info().FirstRun()) {
        tallisk::frmSetupWizard& wizard = forms::frmSetupWizard();
        endWithWindow(wizard);
        wizard.Show(platform::ShowStyle::Modeless);
        return true;
    }
    tallisk::frmClient& lockScreen = forms::frmClient();
    endWithWindow(lockScreen);
    lockScreen.Show(platform::ShowStyle::Modeless);
    return true;
}

} // namespace tallisk
