#pragma once

#include "client/LockScreen.h"
#include "platform/net/Winsock.h"
#include "platform/ui/Form.h"
#include "platform/ui/Surface.h"

#include <QSize>
#include <QStringList>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace platform {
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
    // The administrator panel; its password boxes come with its own handling.
    controls::ctlControlBox* ctlAdmin = nullptr;
    QLabel* lblVersion = nullptr;
    // The chat panel.
    controls::ctlControlBox* ctlMessage = nullptr;
    QLabel* Label12 = nullptr;
    QPlainTextEdit* txtReceive = nullptr;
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

    platform::WinsockPtr tcpClient;
    platform::Timer* tmrGlobal = nullptr; // keep on top, while the lock screen is the active window
    platform::Timer* Timer = nullptr;     // status check, every second
    platform::Timer* tmrHide = nullptr;   // slide-out

    // Mode 0 or 1: stops a slide-out and shows the lock screen at the left edge.
    void ShowLockScreen(qint32 Mode);
    // Mode 0 hides the lock screen at once; mode 1 starts the slide-out.
    void HideLockScreen(qint32 Mode);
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
    void setSideBannerVisible(bool visible);

    // The lines printed on the lock screen since it was last cleared.
    const QStringList& PrintedLines() const { return m_printed; }
    const platform::Surface& Canvas() const { return m_canvas; }

    // The socket's and the timers' handlers.
    void tcpClient_Connect();
    void tcpClient_DataArrival(qint32 bytesTotal);
    void tcpClient_Error(qint32 Number, const QString& Description);
    void tmrGlobal_Timer();
    void Timer_Timer();
    void tmrHide_Timer();

    // What the lock screen takes as the screen's size in pixels; tests stand in a screen of their own.
    static QSize ScreenSize();
    static void setScreenSizeForTests(std::optional<QSize> pixels);

    // LockScreen
    platform::WinsockPtr Socket() override { return tcpClient; }
    void ShowReconnectPanel(bool shown, int maximum) override;
    void SetReconnectProgress(int value) override;
    void ShowLock() override;
    void HideLock() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildStatusPanel();
    void buildPanels();
    void connectHandlers();
    // One message of a read: chat for the chat panel, or a command.
    void HandleMessage(const QString& message);
    void ShowReceivedMessage(const QString& message);
    void PrintLine(const QString& text);
    void ClearPrinted();
    void SizeToScreen();

    platform::Surface m_canvas;
    QStringList m_printed;
    bool m_resizing = false;
};

} // namespace tallisk
