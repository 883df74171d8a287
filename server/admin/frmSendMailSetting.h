#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace platform {
class SendMail;
class Shape;
} // namespace platform

namespace marlbeck {

// The mail compose window: one mail with its server, sender, recipients, text, attachments and options, sent
// through the mail component beside the window, whose progress, status and outcome it shows while the counter goes
// on; a sending can be cancelled. Nothing in the program opens it.
class frmSendMailSetting : public platform::Form {
    Q_OBJECT
public:
    frmSendMailSetting();
    ~frmSendMailSetting() override;

    // Makes the mail component of each opening (tests put a recording one in place); nullptr restores the real one.
    static void setComponentFactory(std::function<std::unique_ptr<platform::SendMail>()> factory);

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtFromName = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtToName = nullptr;
    QLineEdit* txtTo = nullptr;
    QLineEdit* txtCcName = nullptr;
    QLineEdit* txtCc = nullptr;
    QLineEdit* txtBcc = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    QLineEdit* txtAttach = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QGroupBox* fraOptions = nullptr;
    QCheckBox* ckHtml = nullptr;
    QCheckBox* ckReceipt = nullptr;
    QCheckBox* ckLogin = nullptr;
    platform::ControlArray<QRadioButton> optEncodeType;
    QComboBox* cboPriority = nullptr;
    controls::advCommandButton* cmdSend = nullptr;
    controls::advCommandButton* cmdReset = nullptr;
    controls::advCommandButton* cmdBrowse = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    // Ends the sending under way; enabled only while there is one.
    controls::advCommandButton* cmdCancel = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QLabel* lblProgress = nullptr;

    platform::SendMail* poSendMail() const { return m_mail.get(); }

    // The window's state the send writes.
    bool bHtml = false;
    bool bReceipt = false;
    bool bLogin = false;
    qint32 iEncodeType = 0;
    qint32 iPriority = 3;

    void cmdSend_Click();
    void cmdReset_Click();
    void cmdBrowse_Click();
    void cmdExit_Click();
    void cmdCancel_Click();
    void ckHtml_Click();
    void ckReceipt_Click();
    void ckLogin_Click();
    void optEncodeType_Click(qint16 Index);
    void cboPriority_Click();
    // Adds what a file dialog returned to the attachment field: one full path, or a folder and its file names.
    void rtnAddAttachments(const QStringList& parts);

    void poSendMail_Progress(qint32 lPercentComplete);
    void poSendMail_SendFailed(const QString& Explanation);
    void poSendMail_SendSuccesful();
    void poSendMail_Status(const QString& Status);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void rtnLoadSettings();
    // The sending has ended, either way: the window is ready for the next.
    void rtnSendEnded();

    std::unique_ptr<platform::SendMail> m_mail;
};

} // namespace marlbeck
