#pragma once

#include "platform/net/Winsock.h"
#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;

namespace controls {
inline namespace server_build {
class advCommandButton;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

// The chat window "MESSAGE": the operator writes free text to the workstation selected in the monitor (write
// mode), and text that a workstation sends arrives in it, read-only, ready for a reply (reply mode). The text
// goes out unchanged, straight on one connection; the window closes after a send that worked.
class frmWorkstationMessage : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationMessage();
    ~frmWorkstationMessage() override;

    controls::ctlControlBox* ctlMessage = nullptr;
    QLabel* lblAction = nullptr;
    QLabel* lblSender = nullptr;
    QLabel* lblSenderName = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    controls::advCommandButton* cmdSend = nullptr;
    controls::advCommandButton* cmdReply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    // The connection the last arrived text came on: a reply goes back on it, whatever arrived on other
    // connections since. The main window sets it at every arrival.
    platform::WinsockPtr ReplyWinsock() const { return m_replyWinsock; }
    void setReplyWinsock(const platform::WinsockPtr& connection) { m_replyWinsock = connection; }
    // The connection that Send would write to now: the one the text came on when the window answers it, else
    // the connection of the workstation selected in the monitor (none when it has none).
    platform::WinsockPtr SendsTo() const;

    void cmdSend_Click();
    void cmdReply_Click();
    void cmdCancel_Click();
    void ctlMessage_CloseBox();
    // Esc closes the window; every other typed character but Backspace and Enter sounds a key stroke.
    void txtMessage_KeyPress(int& KeyAscii);

protected:
    void Form_Load() override;
    // Opened to write, the window takes the typing in its text box at once.
    void Form_Activate() override;

private:
    // True when Send answers the last sender: after Reply, or while the received text is shown.
    bool rtnReplying() const;

    platform::WinsockPtr m_replyWinsock;
    bool m_activated = false;
};

} // namespace marlbeck
