/*
 * Shows a borderless compose window for one mail and sends its contents through a SendMail
 * component. The constructor builds the controls from a table and then wires them; the component
 * is made later, in Form_Load, and goes in Form_Unload, so sending needs a loaded window. Option
 * handlers keep plain state fields in step with the controls, and cmdSend_Click hands these and
 * the texts to the component by position. The component answers through signals, and both outcomes
 * end in one method that makes the window ready again.
 */
#include "server/admin/frmSendMailSetting.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/net/SendMail.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/Twips.h"
#include "server/shell/GlyphButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <cmath>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 9000, FormHeight = 7200;
constexpr OleColor StripColor = 6242142;
constexpr OleColor WindowColor = 14608367;
// Heights of the options frame with and without the login rows. Shut, it ends below the Login
// Authorization box (1720 + 285 = 2005) but above the user name box at 2160, which the frame then
// clips. Open, it reaches past the password box (2610 + 315 = 2925) and still ends above the Send
// button: 600 + 3255 = 3855 against 4020.
constexpr int FrameOpen = 3255, FrameShut = 2125;

// Returns the stored maker by reference, so that setComponentFactory can replace what Form_Load
// calls. It is empty until one is set.
std::function<std::unique_ptr<SendMail>()>& factory()
{
    static std::function<std::unique_ptr<SendMail>()> make;
    return make;
}

QFont arial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// The settings of the window's rows that their kinds do not say.
QWidget* mailStrip(QWidget* parent, const QString&)
{
    return Shape::band(parent, QString(), StripColor, 0, 0, 0, 0);
}
QWidget* mailCloseBox(QWidget* parent, const QString&)
{
    return closeBox(parent, StripColor, FormWidth - 375);
}
void mailFont(QWidget* control)
{
    control->setFont(arial());
}
void mailCaption(QWidget* control)
{
    control->setFont(arial());
    control->setAttribute(Qt::WA_TranslucentBackground);
}
// mailCaption sets the small font, so the large one has to come after it. The cast is unchecked:
// this setup fits a row whose kind is QLabel.
void mailWatermark(QWidget* control)
{
    mailCaption(control);
    control->setFont(arial(40, true));
    control->setStyleSheet(QStringLiteral("color: #d2c8bd;"));
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
void mailTitle(QWidget* control)
{
    mailCaption(control);
    control->setFont(arial(9, true));
    control->setStyleSheet(QStringLiteral("color: white;"));
}
void mailMessage(QWidget* control)
{
    mailFont(control);
    static_cast<QPlainTextEdit*>(control)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
void mailPassword(QWidget* control)
{
    mailFont(control);
    static_cast<QLineEdit*>(control)->setEchoMode(QLineEdit::Password);
}
// The range 0 to 1 gives the bar two states, empty and full. A fresh bar stands below its minimum,
// where Qt shows no text, so the value 0 is needed for a status to appear before the first
// progress. The empty format suppresses Qt's default percentage, which lblProgress shows instead.
void mailProgress(QWidget* control)
{
    mailFont(control);
    auto* bar = static_cast<QProgressBar*>(control);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(true);
    bar->setFormat(QString());
}
// The options with their tips.
void mailHtmlTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Mail Body is HTML / Plain Text"));
}
void mailMimeTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Use MIME encoding for Mail & Attachments."));
    static_cast<QRadioButton*>(control)->setChecked(true);
}
void mailUuTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Use UU Encoding for Attachments."));
}
void mailPriorityTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Sets the Prioirty of the Mail Message"));
}
void mailReceiptTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Request a Return Receipt"));
}
void mailLoginTip(QWidget* control)
{
    mailFont(control);
    control->setToolTip(QStringLiteral("Use Login Authorization When Connecting to a Host"));
}

} // namespace

// Takes effect at the next Form_Load; a window already loaded keeps the component it has. A
// nullptr leaves the stored function empty, and Form_Load then makes a plain SendMail.
void frmSendMailSetting::setComponentFactory(std::function<std::unique_ptr<SendMail>()> make)
{
    factory() = std::move(make);
}

frmSendMailSetting::frmSendMailSetting() : optEncodeType(QStringLiteral("optEncodeType"), nullptr)
{
    setObjectName(QStringLiteral("frmSendMailSetting"));
    setCaption(QStringLiteral("Send Mail"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildControls();
    connectHandlers();
}

// Rows give maker, name, caption, left, top, width, height, parent name and setup function;
// positions inside fraOptions count from that frame. The watermark crosses the attachment box,
// Browse and Cancel, and its row comes first, as Qt stacks later siblings above earlier ones. The
// names and types fetched afterwards must agree with the rows.
void frmSendMailSetting::buildControls()
{
    // The fields stand 380 twips apart, each caption 30 twips below its box's top.
    const ControlTable table(
        this, {
                  {kind<QLabel>, "lblBack", "SETTING", 4200, 5700, 4560, 1300, nullptr, mailWatermark},
                  {mailStrip, "shpBorder", nullptr, 0, 0, 9000, 345},
                  {kind<QLabel>, "lblAction", "Send Mail", 120, 45, 4000, 255, nullptr, mailTitle},
                  {mailCloseBox, "cmdExit", nullptr, 8625, 0, 375, 345},
                  {kind<QLabel>, "lblServer", "SMTP Server", 240, 630, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtServer", nullptr, 1800, 600, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblFromName", "Sender Name", 240, 1010, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtFromName", nullptr, 1800, 980, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblFrom", "Sender Email", 240, 1390, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtFrom", nullptr, 1800, 1360, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblToName", "Recipient Name", 240, 1770, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtToName", nullptr, 1800, 1740, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblTo", "Recipient Email", 240, 2150, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtTo", nullptr, 1800, 2120, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblCcName", "Cc: Name", 240, 2530, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtCcName", nullptr, 1800, 2500, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblCc", "Cc: Email", 240, 2910, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtCc", nullptr, 1800, 2880, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblBcc", "Bcc: Email", 240, 3290, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtBcc", nullptr, 1800, 3260, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblSubject", "Subject", 240, 3670, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtSubject", nullptr, 1800, 3640, 3900, 315, nullptr, mailFont},
                  {kind<QLabel>, "lblMsg", "Message", 240, 4050, 1500, 255, nullptr, mailCaption},
                  {kind<QPlainTextEdit>, "txtMsg", nullptr, 1800, 4020, 3900, 1500, nullptr, mailMessage},
                  {kind<QLabel>, "lblAttach", "Attachment", 240, 5670, 1500, 255, nullptr, mailCaption},
                  {kind<QLineEdit>, "txtAttach", nullptr, 1800, 5640, 3900, 315, nullptr, mailFont},
                  {kind<advCommandButton>, "cmdBrowse", "&Browse", 4365, 6060, 1335, 375},
                  {kind<QGroupBox>, "fraOptions", "Options", 6000, 600, 2760, FrameShut, nullptr, mailFont},
                  {kind<QCheckBox>, "ckHtml", "Send as HTML", 120, 300, 2500, 285, "fraOptions", mailHtmlTip},
                  {kind<QRadioButton>, "optEncodeType_0", "MIME", 120, 620, 1100, 285, "fraOptions", mailMimeTip},
                  {kind<QRadioButton>, "optEncodeType_1", "UUEncode", 1300, 620, 1400, 285, "fraOptions", mailUuTip},
                  {kind<QComboBox>, "cboPriority", nullptr, 120, 960, 2500, 315, "fraOptions", mailPriorityTip},
                  {kind<QCheckBox>, "ckReceipt", "Return Receipt", 120, 1380, 2500, 285, "fraOptions", mailReceiptTip},
                  {kind<QCheckBox>, "ckLogin", "Login Authorization", 120, 1720, 2500, 285, "fraOptions", mailLoginTip},
                  {kind<QLabel>, "lblUserName", "Username:", 120, 2190, 900, 255, "fraOptions", mailCaption},
                  {kind<QLineEdit>, "txtUserName", nullptr, 1050, 2160, 1590, 315, "fraOptions", mailFont},
                  {kind<QLabel>, "lblPassword", "Password:", 120, 2640, 900, 255, "fraOptions", mailCaption},
                  {kind<QLineEdit>, "txtPassword", nullptr, 1050, 2610, 1590, 315, "fraOptions", mailPassword},
                  {kind<advCommandButton>, "cmdSend", "&Send", 6000, 4020, 1335, 375},
                  {kind<advCommandButton>, "cmdReset", "&Reset", 7425, 4020, 1335, 375},
                  {kind<QLabel>, "lblStatus", "Status", 6000, 4620, 1500, 255, nullptr, mailCaption},
                  {kind<QProgressBar>, "pbrStatus", nullptr, 6000, 4890, 2760, 315, nullptr, mailProgress},
                  {kind<QLabel>, "lblProgress", "0%", 6000, 5280, 2760, 255, nullptr, mailCaption},
                  {kind<advCommandButton>, "cmdCancel", "&Cancel", 7425, 5640, 1335, 375},
              });
    shpBorder = table.get<Shape>("shpBorder");
    lblAction = table.get<QLabel>("lblAction");
    cmdExit = table.get<advCommandButton>("cmdExit");
    txtServer = table.get<QLineEdit>("txtServer");
    txtFromName = table.get<QLineEdit>("txtFromName");
    txtFrom = table.get<QLineEdit>("txtFrom");
    txtToName = table.get<QLineEdit>("txtToName");
    txtTo = table.get<QLineEdit>("txtTo");
    txtCcName = table.get<QLineEdit>("txtCcName");
    txtCc = table.get<QLineEdit>("txtCc");
    txtBcc = table.get<QLineEdit>("txtBcc");
    txtSubject = table.get<QLineEdit>("txtSubject");
    txtMsg = table.get<QPlainTextEdit>("txtMsg");
    txtAttach = table.get<QLineEdit>("txtAttach");
    cmdBrowse = table.get<advCommandButton>("cmdBrowse");
    fraOptions = table.get<QGroupBox>("fraOptions");
    ckHtml = table.get<QCheckBox>("ckHtml");
    // The array names both options alike, told apart by their index.
    optEncodeType.Add(0, table.get<QRadioButton>("optEncodeType_0"));
    optEncodeType.Add(1, table.get<QRadioButton>("optEncodeType_1"));
    cboPriority = table.get<QComboBox>("cboPriority");
    ckReceipt = table.get<QCheckBox>("ckReceipt");
    ckLogin = table.get<QCheckBox>("ckLogin");
    txtUserName = table.get<QLineEdit>("txtUserName");
    txtPassword = table.get<QLineEdit>("txtPassword");
    cmdSend = table.get<advCommandButton>("cmdSend");
    cmdReset = table.get<advCommandButton>("cmdReset");
    pbrStatus = table.get<QProgressBar>("pbrStatus");
    lblProgress = table.get<QLabel>("lblProgress");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    cmdCancel->setEnabled(false); // only while a mail is being sent
}

// The tick boxes are connected by toggled, which Qt also emits when code changes the tick.
// rtnLoadSettings and optEncodeType_Click rely on this: they call setChecked and leave the state
// fields and the frame height to the handlers.
void frmSendMailSetting::connectHandlers()
{
    dragBy(lblAction);
    cboPriority->installEventFilter(this);
    connect(cmdSend, &advCommandButton::Click, this, &frmSendMailSetting::cmdSend_Click);
    connect(cmdReset, &advCommandButton::Click, this, &frmSendMailSetting::cmdReset_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSendMailSetting::cmdCancel_Click);
    connect(cmdBrowse, &advCommandButton::Click, this, &frmSendMailSetting::cmdBrowse_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmSendMailSetting::cmdExit_Click);
    connect(ckHtml, &QCheckBox::toggled, this, &frmSendMailSetting::ckHtml_Click);
    connect(ckReceipt, &QCheckBox::toggled, this, &frmSendMailSetting::ckReceipt_Click);
    connect(ckLogin, &QCheckBox::toggled, this, &frmSendMailSetting::ckLogin_Click);
    // A change of choice makes both buttons report, one going off and one coming on. Choosing
    // UUEncode gives false from button 0, which is ignored, and true from button 1, which calls
    // optEncodeType_Click(1).
    for (int i = 0; i < 2; ++i)
        connect(&optEncodeType(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optEncodeType_Click(qint16(i));
        });
    connect(cboPriority, &QComboBox::currentIndexChanged, this, &frmSendMailSetting::cboPriority_Click);
}

// Defaulted here and not in the header, where SendMail is merely declared: the unique_ptr needs
// the complete type to delete the component.
frmSendMailSetting::~frmSendMailSetting() = default;

// Makes a new component for this loading and connects its signals to the window. This has to come
// before rtnLoadSettings, which uses m_mail without a check.
void frmSendMailSetting::Form_Load()
{
    m_mail = factory() ? factory()() : std::make_unique<SendMail>();
    connect(m_mail.get(), &SendMail::Progress, this, &frmSendMailSetting::poSendMail_Progress);
    connect(m_mail.get(), &SendMail::SendFailed, this, &frmSendMailSetting::poSendMail_SendFailed);
    connect(m_mail.get(), &SendMail::SendSuccesful, this, &frmSendMailSetting::poSendMail_SendSuccesful);
    connect(m_mail.get(), &SendMail::Status, this, &frmSendMailSetting::poSendMail_Status);
    // Clearing first keeps a second loading from doubling the entries. The order Normal, High, Low
    // must stay the one cboPriority_Click translates by index.
    cboPriority->clear();
    cboPriority->addItems({QStringLiteral("Normal"), QStringLiteral("High"), QStringLiteral("Low")});
    cboPriority->setCurrentIndex(0);
    show();
    rtnLoadSettings();
}

void frmSendMailSetting::Form_Unload(int&)
{
    m_mail.reset();
}

// Brings back the server, the sender, the user name, the encoding and the login choice. The
// recipients, the mail text and the password are not among them.
void frmSendMailSetting::rtnLoadSettings()
{
    m_mail->setPersistentSettings(true);
    txtServer->setText(m_mail->value(SendMail::SMTPHost).toString());
    txtFrom->setText(m_mail->value(SendMail::From).toString());
    txtFromName->setText(m_mail->value(SendMail::FromDisplayName).toString());
    txtUserName->setText(m_mail->value(SendMail::UserName).toString());
    const int encoding = m_mail->value(SendMail::EncodeType).toInt();
    if (QRadioButton* opt = optEncodeType.item(encoding))
        opt->setChecked(true);
    if (m_mail->value(SendMail::Login).toBool())
        ckLogin->setChecked(true);
}

void frmSendMailSetting::cmdSend_Click()
{
    // The sending runs beside the window: the counter goes on meanwhile, and the mail can be cancelled.
    cmdSend->setEnabled(false);
    cmdCancel->setEnabled(true);
    setMousePointer(Pointer::ArrowHourglass);
    // The position in this array decides the SendMail::Setting a value is written to, so the
    // entries must follow that enumeration: the server text, fourth here, goes to Setting(3). An
    // entry left out would shift the later ones and leave the last an invalid QVariant without a
    // compile error; one too many does not compile.
    const QVariant values[SendMail::SettingCount] = {
        3,
        1,
        QStringLiteral(";"),
        txtServer->text(),
        txtFrom->text(),
        txtFromName->text(),
        txtTo->text(),
        txtToName->text(),
        txtCc->text(),
        txtCcName->text(),
        txtBcc->text(),
        txtFrom->text(),
        txtSubject->text(),
        txtMsg->toPlainText(),
        txtAttach->text().trimmed(),
        bHtml,
        QString(),
        iEncodeType,
        iPriority,
        bReceipt,
        bLogin,
        txtUserName->text(),
        txtPassword->text(),
    };
    for (int i = 0; i < SendMail::SettingCount; ++i)
        m_mail->set(SendMail::Setting(i), values[i]);
    // Send comes last. Should a component report its outcome before Send returns, rtnSendEnded has
    // already run by then, and changing the buttons and the pointer afterwards would leave the
    // window locked.
    m_mail->Send();
}

void frmSendMailSetting::cmdCancel_Click()
{
    if (m_mail)
        m_mail->Cancel();
}

// The server box is refilled from the component, so it shows the host held there and not what was
// typed. The test on m_mail covers a window unloaded before the outcome is dealt with; the
// controls are restored either way.
void frmSendMailSetting::rtnSendEnded()
{
    if (m_mail)
        txtServer->setText(m_mail->value(SendMail::SMTPHost).toString());
    setMousePointer(Pointer::Default);
    cmdSend->setEnabled(true);
    cmdCancel->setEnabled(false);
}

void frmSendMailSetting::cmdReset_Click()
{
    // The search includes nested children, so the user name and password inside fraOptions are
    // cleared too. The settings are loaded after this, as the clearing would otherwise wipe them.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    txtMsg->clear();
    lblProgress->clear();
    rtnLoadSettings();
}

void frmSendMailSetting::rtnAddAttachments(const QStringList& parts)
{
    QStringList paths;
    if (parts.size() > 1 && QFileInfo(parts.first()).isDir() && QFileInfo(parts[1]).isRelative()) {
        QString folder = parts.first();
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        for (int i = 1; i < parts.size(); ++i)
            paths << folder + parts[i];
    } else {
        paths = parts;
    }
    // New paths go behind those already in the box: x.txt becomes x.txt;y.txt. A path chosen again
    // is listed again.
    for (const QString& path : paths)
        txtAttach->setText(txtAttach->text().isEmpty() ? path : txtAttach->text() + u';' + path);
}

void frmSendMailSetting::cmdBrowse_Click()
{
    try {
        FileRequest request;
        request.title = QStringLiteral("Select File Attachment(s)");
        request.filter = QStringLiteral("All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|"
                                        "Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
        const auto chosen = Prompts::current().fileDialogMultiple(request);
        if (!chosen || chosen->isEmpty())
            return;
        rtnAddAttachments(*chosen);
    } catch (...) {
        // A failed choice of attachments ends the action without a change.
    }
}

void frmSendMailSetting::cmdExit_Click()
{
    Unload();
}

void frmSendMailSetting::ckHtml_Click()
{
    bHtml = ckHtml->isChecked();
}

void frmSendMailSetting::ckReceipt_Click()
{
    bReceipt = ckReceipt->isChecked();
}

void frmSendMailSetting::ckLogin_Click()
{
    bLogin = ckLogin->isChecked();
    fraOptions->resize(fraOptions->width(), twipsToPixels(bLogin ? FrameOpen : FrameShut));
}

// With UUEncode the three ticks are taken away, which through their toggled handlers also clears
// bHtml, bReceipt and bLogin and shuts the frame. Going back to MIME enables the controls but does
// not restore the ticks. The priority keeps its choice even while its list is disabled.
void frmSendMailSetting::optEncodeType_Click(qint16 Index)
{
    iEncodeType = Index;
    const bool mime = Index == 0;
    if (!mime) {
        ckHtml->setChecked(false);
        ckReceipt->setChecked(false);
        ckLogin->setChecked(false);
    }
    // The list type is spelled out because the controls are of different classes and no common
    // element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cboPriority, ckHtml, ckReceipt, ckLogin})
        w->setEnabled(mime);
}

// Translates the list's index to the value sent: Normal is 0 and gives 3, High is 1 and gives 1,
// Low is 2 and gives 5. Clearing the list makes the index -1; the range test then keeps the former
// priority.
void frmSendMailSetting::cboPriority_Click()
{
    const int values[3] = {3, 1, 5};
    const int i = cboPriority->currentIndex();
    if (i >= 0 && i < 3)
        iPriority = values[i];
}

bool frmSendMailSetting::eventFilter(QObject* watched, QEvent* event)
{
    // The priority list takes the Up and Down keys only; nothing can be typed into it.
    if (watched == cboPriority && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Up && key != Qt::Key_Down;
    }
    return Form::eventFilter(watched, event);
}

// The label shows the exact percentage, while the bar is rounded to its two states: 49 gives
// lround(0.49) = 0 and an empty bar, 50 gives lround(0.5) = 1 and a full one.
void frmSendMailSetting::poSendMail_Progress(qint32 lPercentComplete)
{
    lblProgress->setText(QString::number(lPercentComplete) + u'%');
    pbrStatus->setValue(int(std::lround(lPercentComplete / 100.0)));
}

void frmSendMailSetting::poSendMail_Status(const QString& Status)
{
    pbrStatus->setFormat(Status);
}

// The message comes before the clean-up, so Send stays disabled until the operator has answered
// it. The fields keep their contents, and the mail can be changed and sent again.
void frmSendMailSetting::poSendMail_SendFailed(const QString& Explanation)
{
    MsgBox(QStringLiteral("Your attempt to send mail failed for the following reason(s): ") + u'\n' + Explanation,
           Msg::OKOnly);
    lblProgress->clear();
    rtnSendEnded();
}

void frmSendMailSetting::poSendMail_SendSuccesful()
{
    MsgBox(QStringLiteral("Send Successful!"), Msg::OKOnly);
    lblProgress->clear();
    rtnSendEnded();
}

} // namespace marlbeck
