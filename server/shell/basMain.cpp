#include "server/shell/basMain.h"

#include "common/clsError.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/system/Services.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"
#include "server/shell/frmLogIn.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace marlbeck {

namespace {

// The key under which the running server is found by a second start.
const QString kInstanceKey = QStringLiteral("Marlbeck");

struct Geometry {
    qint16 childWidth = 0, childHeight = 0;
    float childLeft = 0, childTop = 0;
    qint16 optionLeft = 0, optionTop = 0, optionWidth = 0, optionHeight = 0;
};

Geometry& geometry()
{
    static Geometry g;
    return g;
}

// A data file counts only as a plain file of exactly that name: a folder of that name, or a hidden file, is
// no data file.
bool dataFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

MenuEntry& MenuTableArray::operator()(int index)
{
    if (index < 1 || index > Slots)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_entries[index - 1];
}

void MenuTableArray::clear()
{
    for (MenuEntry& e : m_entries)
        e = MenuEntry{};
}

MenuTableArray& MenuTable()
{
    static MenuTableArray table;
    return table;
}

qint16& ChildFormWidth()
{
    return geometry().childWidth;
}
qint16& ChildFormHeight()
{
    return geometry().childHeight;
}
float& ChildFormLeft()
{
    return geometry().childLeft;
}
float& ChildFormTop()
{
    return geometry().childTop;
}
qint16& OptionFormLeft()
{
    return geometry().optionLeft;
}
qint16& OptionFormTop()
{
    return geometry().optionTop;
}
qint16& OptionFormWidth()
{
    return geometry().optionWidth;
}
qint16& OptionFormHeight()
{
    return geometry().optionHeight;
}

bool& ConfirmQuit()
{
    static bool on = false;
    return on;
}

void InitMenuTable()
{
    struct Row {
        const char* caption;
        qint16 number;
        FormAccessor window;
    };
    const Row rows[] = {
        {"Main Menu", 1, nullptr},
        {"Workstation", 2, nullptr},
        {"P.O.S", 3, nullptr},
        {"Membership", 4, nullptr},
        {"Report", 5, nullptr},
        {"Setting", 6, nullptr},
        {"Home", 11, nullptr},
        {"Options", 12, nullptr},
        {"Workstation", 21, forms::Window<frmWorkstation>},
        {"Cashier", 22, forms::Window<frmCashier>},
        {"Options", 23, forms::Window<frmWorkstationOptions>},
        {"Stock", 31, forms::Window<frmPOS>},
        {"Supplier", 32, forms::Window<frmPOSSupplier>},
        {"Department", 33, forms::Window<frmPOSDepartment>},
        {"Options", 34, forms::Window<frmPOSOptions>},
        {"Member", 41, forms::Window<frmMembership>},
        {"Options", 42, forms::Window<frmMembershipOptions>},
        {"Report", 51, forms::Window<frmReport>},
        {"Options", 52, forms::Window<frmReportOptions>},
        {"Policy", 61, forms::Window<frmSettingPolicy>},
        {"PC Configuration", 62, forms::Window<frmSettingConfig>},
        {"Password", 63, forms::Window<frmSettingPassword>},
        {CompanyMenuCaption, 64, forms::Window<frmSettingInfo>},
    };
    int i = 1;
    for (const Row& row : rows)
        MenuTable()(i++) = MenuEntry{QString::fromUtf8(row.caption), row.number, row.window};
}

bool CheckDataFiles()
{
    bool databaseFound = true;
    if (!dataFileExists(DataPath() + "Corda.mdb")) {
        platform::MsgBox(QStringLiteral("Database not found !\r\n"
                                        "If you have move the database file (Corda.mdb) to other location, please "
                                        "copy it to the folder ") +
                             DataPath() +
                             QStringLiteral("\r\nIf you do not keep the Corda.mdb file, please contact us for help."),
                         platform::Msg::Information | platform::Msg::OKOnly, QString::fromUtf8(ApplicationTitle));
        databaseFound = false;
    }
    if (!dataFileExists(DataPath() + "Corda.ini")) {
        platform::MsgBox(QStringLiteral("Setting file not found !\r\n"
                                        "If you have move the setting file (Corda.ini) to other location, please "
                                        "copy it to the folder ") +
                             DataPath() +
                             QStringLiteral("\r\nIf you do not keep the Corda.ini file, you will lost most of your "
                                            "optional setting.\r\n"
                                            "You can rebuild it by start all the setting again in Server system."),
                         platform::Msg::Information | platform::Msg::OKOnly, QString::fromUtf8(ApplicationTitle));
        return false;
    }
    return databaseFound;
}

void InitPaths()
{
    DatabasePath() = DataPath() + "Corda.mdb";
    SettingsFilePath() = DataPath() + "Corda.ini";
    // The policy in force is read from the settings file, so this comes after SettingsFilePath.
    PolicyFilePath() = DataPath() + CurrentPolicy().PolicyDefault() + ".chr";
    RecoveryFilePath() = DataPath() + "Recovery.log";
    ErrorLogPath() = DataPath() + "Error.log";
    common::ErrorHandler().setErrorPath(DataPath() + "Error.log");
}

void InitFormGeometry(const frmContainer& main)
{
    ChildFormWidth() = 9795;
    ChildFormHeight() = 7950;
    const QWidget* shpMain = main.shpMain;
    ChildFormLeft() = float(main.Left() + platform::leftTwips(shpMain) + platform::widthTwips(shpMain) + 20);
    ChildFormTop() = float(main.Top() + platform::topTwips(shpMain) + platform::heightTwips(shpMain) + 30);
    OptionFormLeft() = 3165;
    OptionFormTop() = 1970;
    OptionFormWidth() = 7795;
    OptionFormHeight() = 5950;
}

std::function<void()>& ProgramEnd()
{
    // Only a running event loop is left: outside one (tests) ending it would only stop the next loop at once.
    static std::function<void()> end = [] {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    };
    return end;
}

void EndProgramWhenNoWindowIsLeft()
{
    if (platform::Form::loadedForms().isEmpty() && ProgramEnd())
        ProgramEnd()();
}

bool Main()
{
    // A second start brings the running server forward and ends: two servers cannot both listen on the
    // workstations' port, and they would share the same data files.
    platform::system::Instance& single = platform::system::instance();
    if (!single.claim(kInstanceKey)) {
        single.activateRunning(kInstanceKey);
        return false;
    }
    single.setActivationHandler([] {
        const QList<platform::Form*> loaded = platform::Form::loadedForms();
        for (platform::Form* form : loaded)
            if (form->isVisible() && !form->owner()) {
                form->setWindowState(platform::WindowStateValue::Normal);
                form->show();
                form->raise();
                form->activateWindow();
                return;
            }
    });

    InitMenuTable();
    DataPath() = platform::App::file(QStringLiteral("\\Data\\"));
    if (!CheckDataFiles())
        return false;
    InitPaths();
    common::ErrorHandler().setTraceMode(AppOptions().DBGDebugMode());
    ConfirmQuit() = true;

    frmLogIn& logIn = forms::frmLogIn();
    QObject::connect(&logIn, &platform::Form::unloaded, qApp, [] { EndProgramWhenNoWindowIsLeft(); });
    logIn.Show(platform::ShowStyle::Modeless);
    return true;
}

} // namespace marlbeck
