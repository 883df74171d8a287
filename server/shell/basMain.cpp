#include "server/shell/basMain.h"
#include "server/shell/DataFolderGuard.h"

#include "common/clsError.h"
#include "server/pos/CodeIndexes.h"
#include "platform/ui/ProgramRun.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/system/Services.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/OwnedWindows.h"
#include "platform/ui/TypeAhead.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Twips.h"
#include "server/foundation/LedgerUpgrade.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/shell/MenuRights.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"
#include "server/shell/frmLogIn.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>

namespace marlbeck {

namespace {

// The key under which the running server is found by a second start.
const QString kInstanceKey = QStringLiteral("Marlbeck");

// What the start routine sets up for the whole run: the menu table, where the data windows stand, the quit
// question's switch and what ending the program does.
struct ShellState {
    MenuTableArray menuTable;
    qint16 childWidth = 0, childHeight = 0;
    float childLeft = 0, childTop = 0;
    qint16 optionLeft = 0, optionTop = 0, optionWidth = 0, optionHeight = 0;
    bool confirmQuit = false;
};

constinit platform::ProgramObject<ShellState> shellState{"ShellState"};

// Read without creating: before the start routine every value is its zero.
const ShellState& current()
{
    static const ShellState none;
    const ShellState* state = shellState.peek();
    return state ? *state : none;
}

// A data file counts only as a plain file of exactly that name: a folder of that name, or a hidden file, is
// no data file.
bool dataFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

const MenuEntry& MenuTableArray::operator()(int index) const
{
    if (index < 1 || index > Slots)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_entries[index - 1];
}

void MenuTableArray::set(int index, const MenuEntry& entry)
{
    if (index < 1 || index > Slots)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    m_entries[index - 1] = entry;
}

const MenuTableArray& MenuTable()
{
    return current().menuTable;
}

qint16 ChildFormWidth()
{
    return current().childWidth;
}
qint16 ChildFormHeight()
{
    return current().childHeight;
}
float ChildFormLeft()
{
    return current().childLeft;
}
float ChildFormTop()
{
    return current().childTop;
}
qint16 OptionFormLeft()
{
    return current().optionLeft;
}
qint16 OptionFormTop()
{
    return current().optionTop;
}
qint16 OptionFormWidth()
{
    return current().optionWidth;
}
qint16 OptionFormHeight()
{
    return current().optionHeight;
}

bool ConfirmQuit()
{
    return current().confirmQuit;
}
void setConfirmQuit(bool on)
{
    shellState().confirmQuit = on;
}

bool MayOpenWindow(FormAccessor window, bool tell)
{
    const MenuTableArray& table = MenuTable();
    for (int i = table.LBound(); i <= table.UBound(); ++i) {
        const MenuEntry& entry = table(i);
        if (!entry.Window || entry.Window != window)
            continue;
        if (MenuRights::MayOpen(entry.MenuNumber))
            return true;
        if (tell)
            platform::MsgBox(MenuRights::RefusalText(entry.Caption), platform::Msg::Information,
                             QStringLiteral("Login"));
        return false;
    }
    return true;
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
        shellState().menuTable.set(i++, MenuEntry{QString::fromUtf8(row.caption), row.number, row.window});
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
    setDatabasePath(DataPath() + "Corda.mdb");
    setSettingsFilePath(DataPath() + "Corda.ini");
    // The policy in force is read from the settings file, so this comes after SettingsFilePath.
    setPolicyFilePath(DataPath() + CurrentPolicy().PolicyDefault() + ".chr");
    setRecoveryFilePath(DataPath() + "Recovery.log");
    setErrorLogPath(DataPath() + "Error.log");
    common::ErrorHandler().setErrorPath(DataPath() + "Error.log");
}

void InitFormGeometry(const frmContainer& main)
{
    ShellState& state = shellState();
    state.childWidth = 9795;
    state.childHeight = 7950;
    const QWidget* shpMain = main.shpMain;
    state.childLeft = float(main.Left() + platform::leftTwips(shpMain) + platform::widthTwips(shpMain) + 20);
    state.childTop = float(main.Top() + platform::topTwips(shpMain) + platform::heightTwips(shpMain) + 30);
    state.optionLeft = 3165;
    state.optionTop = 1970;
    state.optionWidth = 7795;
    state.optionHeight = 5950;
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
        // The counter comes forward as it stood: its windows over it in their order, a question it asks over all,
        // and the keyboard with the window in front.
        const QList<platform::Form*> loaded = platform::Form::loadedForms();
        for (platform::Form* form : loaded)
            if (form->isVisible() && !form->owner()) {
                // A window that holds the keyboard already (the question asked) keeps it: no change of focus comes.
                QWidget* front = platform::OwnedWindows::bringForward(*form);
                if (front->windowHandle() != QGuiApplication::focusWindow())
                    platform::TypeAhead::activate(front);
                return;
            }
        // No window shows: the counter sits in the tray, and comes back as the tray's Restore brings it.
        if (frmContainer* main = forms::Loaded<frmContainer>())
            main->mnuOpen_Click();
    });

    InitMenuTable();
    setDataPath(platform::App::file(QStringLiteral("\\Data\\")));
    if (!CheckDataFiles())
        return false;
    // Two servers on one data folder would both write its files, whoever started them and from wherever.
    if (!DataGuard().claim(DataPath())) {
        platform::MsgBox(QStringLiteral("Another Cordavel Server System is already running on the data folder ") +
                             DataPath() + QStringLiteral("\r\nOnly one server may use a data folder at a time."),
                         platform::Msg::Critical | platform::Msg::OKOnly, QString::fromUtf8(ApplicationTitle));
        return false;
    }
    InitPaths();
    common::ErrorHandler().setTraceMode(AppOptions().DBGDebugMode());
    EnsureCodeIndexes();
    HashClearPasswords();
    UpgradeLedger();
    setConfirmQuit(true);

    frmLogIn& logIn = forms::frmLogIn();
    QObject::connect(&logIn, &platform::Form::unloaded, qApp, [] { platform::EndProgramWhenNoWindowIsLeft(); });
    logIn.Show(platform::ShowStyle::Modeless);
    return true;
}

} // namespace marlbeck
