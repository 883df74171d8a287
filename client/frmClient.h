#pragma once

#include "client/ChatTextBox.h"
#include "client/LockScreen.h"
#include "platform/net/Winsock.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Surface.h"

#include <QSize>
#include <QStringList>

#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace platform {
class Picture;
class PictureBox;
class Shape;
class Timer;
} // namespace platform

namespace controls {
inline namespace client_build {
class advCommandButton;
class ctlControlBox;
} // namespace client_build
} // namespace controls

namespace tallisk {

class ClientConnection;

// The lock screen: covers the whole screen and stays on top while the workstation is locked, and is hidden
// while it is in use; its visibility is the lock state. It hosts the connection to the server, the status
// panel in its top right corner and the panels that open over it, and prints connection errors on itself.
class frmClient : public platform::Form, public LockScreen {
    Q_OBJECT
public:
    frmClient();
    ~frmClient() override;

    platform::PictureBox* picLogo = nullptr;
    QFrame* fraPanel = nullptr;
    controls::ctlControlBox* ctlStatus = nullptr;
    platform::Shape* shpStatus = nullptr;
    QLabel* lblStatus = nullptr;
    QLineEdit* txtFocus = nullptr;
    QToolButton* fsbDown = nullptr;
    QToolButton* fsbUp = nullptr;
    // The administrator panel: the three password boxes (0 Admin, 1 Restart, 2 Exit) with their labels.
    controls::ctlControlBox* ctlAdmin = nullptr;
    QLabel* Label2 = nullptr;
    platform::ControlArray<QLabel> lblPassword;
    platform::ControlArray<QLineEdit> txtPassword;
    QLabel* lblBack = nullptr;
    QLabel* lblVersion = nullptr;
    // The chat panel: writing (Send in front, the box enabled) or showing a received message (Reply in front).
    controls::ctlControlBox* ctlMessage = nullptr;
    QLabel* Label12 = nullptr;
    ChatTextBox* txtReceive = nullptr;
    controls::advCommandButton* cmdSend = nullptr;
    controls::advCommandButton* cmdReply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    // The reconnect panel.
    controls::ctlControlBox* ctlReconnect = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblReconnect = nullptr;
    QProgressBar* pbrReconnect = nullptr;
    controls::advCommandButton* cmdReconnect = nullptr;
    QLabel* lblDesign = nullptr;

    // The connection to the server, with its handlers in the lock screen's connection part.
    platform::WinsockPtr tcpClient;
    platform::Timer* tmrGlobal = nullptr; // keep on top, while the lock screen is the active window
    platform::Timer* Timer = nullptr;     // status check, every second
    platform::Timer* tmrHide = nullptr;   // slide-out

    // Mode 0 or 1: stops a slide-out and shows the lock screen at the left edge.
    void ShowLockScreen(qint32 Mode) override;
    // Mode 0 hides the lock screen at once; mode 1 starts the slide-out.
    void HideLockScreen(qint32 Mode) override;
    // The text of the socket's state; sets the status light's colour.
    QString ConnectionStateText();
    // Closes the connection unless it is closed and connects again at once.
    void cmdReconnect_Click();
    // Slides the lock screen out to the right, then unloads it, which ends the client.
    void ExitSlide();

    // The look of the lock screen, as its stored settings give it at each resize and as the settings dialog
    // shows it before saving: the background colour; the background picture from a file (none for an empty
    // name; a file that cannot be read raises its error and leaves the picture as it was); the side banner with
    // its corner label.
    void setBackgroundColor(platform::OleColor color);
    void setBackgroundPicture(const QString& path);
    // The built-in background picture, shown until the settings' picture replaces it.
    static platform::Picture DefaultBackgroundPicture();
    void setSideBannerVisible(bool visible);

    // The lines printed on the lock screen since it was last cleared.
    const QStringList& PrintedLines() const { return m_printed; }
    const platform::Surface& Canvas() const { return m_canvas; }

    // The panels' handlers: the arrows open and close the administrator panel, a click on the background closes
    // it; Enter in a password box acts when the text is the stored password of that box; the focus box swallows
    // every key and opens or closes the chat panel on Enter; the chat panel's buttons and keys.
    void fsbDown_Click();
    void fsbUp_Click();
    void Form_Click();
    void txtPassword_KeyPress(qint16 Index, int& KeyAscii);
    void txtFocus_KeyPress(int& KeyAscii);
    void txtReceive_KeyPress(int& KeyAscii);
    void cmdSend_Click();
    // Taken before the button, which would click itself on every key: any key hides the panel and sends nothing.
    void cmdSend_KeyPress(int& KeyAscii);
    void cmdReply_Click();
    void cmdCancel_Click();
    void ctlMessage_CloseBox();

    // The timers' handlers.
    void tmrGlobal_Timer();
    void Timer_Timer();
    void tmrHide_Timer();

    // What the lock screen takes as the screen's size in pixels; tests stand in a screen of their own.
    static QSize ScreenSize();
    static void setScreenSizeForTests(std::optional<QSize> pixels);

    // LockScreen: the program's own workstation, settings and protocol object.
    clsInfo& Settings() override;
    QString MachineName() override;
    QString MachineIP() override;
    clsClientProtocol& Protocol() override;
    platform::WinsockPtr Socket() override { return tcpClient; }
    bool Locked() const override { return isVisible(); }
    void ShowLock() override;
    void HideLock() override;
    void ShowReceivedMessage(const QString& message) override;
    void PrintLine(const QString& text) override;
    void ClearPrinted() override;
    void ShowReconnectPanel(bool shown, int maximum) override;
    void SetReconnectProgress(int value) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildStatusPanel();
    void buildPanels();
    void buildAdminPanel();
    void connectHandlers();
    void connectPanelHandlers();
    // Closes the administrator panel: the down arrow back; where the focus goes is the caller's.
    void CloseAdminPanel();
    // Hides the chat panel and gives the focus box the keys.
    void HideChatPanel();
    // Puts Send (writing) or Reply (a received message) in front; the other is out of sight and out of reach.
    void BringToFront(controls::advCommandButton* button);
    void SizeToScreen();
    // Follows the screens: a change of a screen's size or place, a screen added or taken away, lays the lock
    // screen out again for the screen as it is now.
    void followScreens();
    void ScreenChanged();
    // While locked the lock screen holds the screen (the grabs, its state, the stacking); an unlock lets it go.
    void HoldScreen();
    void ReleaseScreen();
    // Starts the first connection once the lock screen is on the screen.
    void ConnectOnceShown();

    std::unique_ptr<ClientConnection> m_connection;
    platform::Surface m_canvas;
    QStringList m_printed;
    bool m_resizing = false;
    bool m_firstConnection = false; // the first connection has been started
    QSize m_laidOutFor;             // the window's size when the resize handling last placed the panels
};

} // namespace tallisk
