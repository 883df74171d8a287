#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "server/connections/WorkstationConnections.h"
#include "server/shell/basMain.h"
#include "server/shell/cTray.h"

#include <QPointer>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class RepeatedTextList;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
class advToolbar;
} // namespace controls

namespace marlbeck {

// The server's main window: the tool bar of main menus, the column of sub-menu buttons and the command map that
// opens each menu's window beside that column, within the operator's rights; the tray icon; the listening
// socket of the workstations. Closing it ends the server.
class frmContainer : public platform::Form {
    Q_OBJECT
public:
    frmContainer();
    ~frmContainer() override;

    controls::advToolbar* tbrFunction = nullptr;
    controls::advCommandButton* cmdToolBar = nullptr;
    controls::advCommandButton* cmdFunction = nullptr;
    QLabel* lblMain = nullptr;
    platform::Shape* shpMain = nullptr;
    platform::ControlArray<controls::advCommandButton> cmdSubMenu;
    platform::Shape* shpBorder = nullptr;
    QLabel* Image1 = nullptr;
    platform::Shape* shpContainer = nullptr;
    QMenu* mnuSystemTray = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuExit = nullptr;

    // The workstations' connections: element 0 listens on port 3114 from the load, each accepted connection gets
    // the next; the protocol object lives from the load to the close.
    WorkstationConnections& Connections() const { return *m_connections; }
    bool AutoDetectByUser = false;
    bool bReply = false;

    // The diagnostic panel of the connections: built, hidden, and shown by nothing.
    QGroupBox* fraDebugger = nullptr;
    QComboBox* cboComputer = nullptr;
    QLabel* Label1 = nullptr;
    platform::ControlArray<QPushButton> cmdSignal{QStringLiteral("cmdSignal"), &frmContainer::rtnNewSignalButton};

    // The workstations' connections (frmContainerConnections.cpp), handled by the connection table: a request is
    // accepted on a new element and asked for its identity; what arrives is protocol or chat; an identification
    // binds the workstation's records to its connection. The window shows the chat and lists unknown machines.
    void tcpServer_ConnectionRequest(qint32 Index, qint32 requestID);
    void tcpServer_DataArrival(qint32 Index, qint32 bytesTotal);
    void tcpServer_Close(qint32 Index);
    void ClientSide_MachineInfoArrival(const QString& MachineName, const QString& MachineIP);
    void cboComputer_Click();
    void cmdSignal_Click(qint16 Index);

    // The tool bar's click: ButtonKey chooses the main menu, or "Close" quits.
    void tbrFunction_ButtonClick(qint16 ButtonIndex, const QString& ButtonKey);
    void cmdSubMenu_Click(qint16 Index);
    // Places and shows a data window beside the menu column (or an options window at its fixed place); the
    // window of the menu just chosen is unloaded first, so that it opens fresh.
    void DisplayForm(FormAccessor frm, bool DisplayAsOptions);
    // Hides the shown windows of every menu but this one, with the windows they own, once the menus are locked until
    // the restart: no road (a task of the desktop, a window manager's turn through the windows) reaches them again.
    void rtnHideOtherMenus(qint32 menu);
    void cmdFunction_Click();
    void cmdToolBar_Click();
    void mnuOpen_Click();
    void mnuExit_Click();

    cTray* tray() const { return m_tray; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void paintEvent(QPaintEvent* event) override;
    // Minimised, it takes every window it owns along, and brings them back when it is restored.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The construction's steps, in their order.
    void buildDataArea();
    void buildToolBar();
    void buildSubMenus();
    void buildTrayMenu();
    void connectEvents();
    // Builds the diagnostic panel and wires what the connection table raises to the window (constructor).
    void rtnCreateConnections();
    void rtnCountRequest(qint32 Index, qint32 requestID);
    void rtnShowChat(const QString& text, const platform::WinsockPtr& connection);
    void rtnShowIdentification(const QString& MachineName, const QString& MachineIP,
                               const platform::WinsockPtr& connection, bool known);
    void rtnListForDetection(const QString& MachineName, const QString& MachineIP, QWidget* owner);
    void rtnShowNameUsedTwice(const QString& MachineName, const QString& MachineIP, const QString& HolderIP);
    void rtnShowHandOver(const QString& MachineName, const QString& FromIP, const QString& ToIP);
    QString ConnectionStatus();
    static QPushButton* rtnNewSignalButton(int index);

    void rtnShowSubMenu(qint32 sMenu);
    void rtnLockMainMenu();
    // The command map: sets the sub-menu and shows its window; false for a number without a window.
    bool rtnOpenMenu(qint32 menu);
    bool rtnDisplayMenu(qint32 menu);
    void rtnListen();
    void rtnShowEchoConsole();
    void cmdSubMenu_KeyDown(qint16 Index, int KeyCode, int Shift);
    // Hides the windows it owns while it is minimised and shows them again once it is not. Taken from the state it
    // has once the window manager's notices of one change have all been read: a window manager tells a minimising
    // in several steps, and the state read between two of them would show the windows over a minimised owner.
    void rtnFollowWindowState();
    void rtnHandKeyboardOn(QWidget* fallback = nullptr); // the keyboard to the window in front of this one

    WorkstationConnections* m_connections = nullptr;
    QPointer<cTray> m_tray;
    QWidget* m_client = nullptr;               // the inner area, inside the dialog frame
    platform::OwnedWindows m_minimisedWindows; // its windows put away while it is minimised
    QPointer<QWidget> m_keyboardAfterRestore;  // the one of them that held the keyboard
    bool m_activatedOnce = false; // the start's keyboard handed on to the monitor, at the first activation or exposure
    bool m_handOnAtActivation = false; // restored: until the operator's first press, activations hand the keyboard on
    platform::RepeatedTextList* m_addresses = nullptr; // the items of cboComputer
};

} // namespace marlbeck
