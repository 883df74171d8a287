#include "server/admin/frmSendMailSetting.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/net/SendMail.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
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

namespace {

constexpr int FormWidth = 9000, FormHeight = 7200;
constexpr OleColor StripColor = 6242142;
constexpr OleColor WindowColor = 14608367;
constexpr int FrameOpen = 3255, FrameShut = 2125;

std::function<std::unique_ptr<SendMail>()>& factory()
{
    static std::function<std::unique_ptr<SendMail>()> make;
    return make;
}

QFont arial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height = 255)
{
    auto* l = new QLabel(text, parent);
    l->setFont(arial());
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, top, width, height);
    return l;
}

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFont(arial());
    return widget;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->Move(left, top, 1335, 375);
    return b;
}

} // namespace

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

    QLabel* watermark = label(this, QStringLiteral("SETTING"), 4200, 5700, 4560, 1300);
    watermark->setFont(arial(40, true));
    watermark->setStyleSheet(QStringLiteral("color: #d2c8bd;"));
    watermark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);
    lblAction = label(this, QStringLiteral("Send Mail"), 120, 45, 4000);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(arial(9, true));
    lblAction->setStyleSheet(QStringLiteral("color: white;"));
    dragBy(lblAction);
    cmdExit = closeBox(this, StripColor, FormWidth - 375);

    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } fields[] = {
        {&txtServer, "txtServer", "SMTP Server"}, {&txtFromName, "txtFromName", "Sender Name"},
        {&txtFrom, "txtFrom", "Sender Email"},    {&txtToName, "txtToName", "Recipient Name"},
        {&txtTo, "txtTo", "Recipient Email"},     {&txtCcName, "txtCcName", "Cc: Name"},
        {&txtCc, "txtCc", "Cc: Email"},           {&txtBcc, "txtBcc", "Bcc: Email"},
        {&txtSubject, "txtSubject", "Subject"},
    };
    int top = 600;
    for (const auto& f : fields) {
        label(this, QString::fromLatin1(f.caption), 240, top + 30, 1500);
        *f.box = named(new QLineEdit(this), f.name);
        placeTwips(*f.box, 1800, top, 3900, 315);
        top += 380;
    }
    label(this, QStringLiteral("Message"), 240, top + 30, 1500);
    txtMsg = named(new QPlainTextEdit(this), "txtMsg");
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtMsg, 1800, top, 3900, 1500);
    top += 1620;
    label(this, QStringLiteral("Attachment"), 240, top + 30, 1500);
    txtAttach = named(new QLineEdit(this), "txtAttach");
    placeTwips(txtAttach, 1800, top, 3900, 315);
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("&Browse"), 1800 + 3900 - 1335, top + 420);

    fraOptions = named(new QGroupBox(QStringLiteral("Options"), this), "fraOptions");
    placeTwips(fraOptions, 6000, 600, 2760, FrameShut);
    ckHtml = named(new QCheckBox(QStringLiteral("Send as HTML"), fraOptions), "ckHtml");
    ckHtml->setToolTip(QStringLiteral("Mail Body is HTML / Plain Text"));
    placeTwips(ckHtml, 120, 300, 2500, 285);
    auto* mime = optEncodeType.Add(0, named(new QRadioButton(QStringLiteral("MIME"), fraOptions), "optEncodeType"));
    mime->setToolTip(QStringLiteral("Use MIME encoding for Mail & Attachments."));
    mime->setChecked(true);
    placeTwips(mime, 120, 620, 1100, 285);
    auto* uu = optEncodeType.Add(1, named(new QRadioButton(QStringLiteral("UUEncode"), fraOptions), "optEncodeType"));
    uu->setToolTip(QStringLiteral("Use UU Encoding for Attachments."));
    placeTwips(uu, 1300, 620, 1400, 285);
    cboPriority = named(new QComboBox(fraOptions), "cboPriority");
    cboPriority->setToolTip(QStringLiteral("Sets the Prioirty of the Mail Message"));
    placeTwips(cboPriority, 120, 960, 2500, 315);
    ckReceipt = named(new QCheckBox(QStringLiteral("Return Receipt"), fraOptions), "ckReceipt");
    ckReceipt->setToolTip(QStringLiteral("Request a Return Receipt"));
    placeTwips(ckReceipt, 120, 1380, 2500, 285);
    ckLogin = named(new QCheckBox(QStringLiteral("Login Authorization"), fraOptions), "ckLogin");
    ckLogin->setToolTip(QStringLiteral("Use Login Authorization When Connecting to a Host"));
    placeTwips(ckLogin, 120, 1720, 2500, 285);
    label(fraOptions, QStringLiteral("Username:"), 120, 2190, 900);
    txtUserName = named(new QLineEdit(fraOptions), "txtUserName");
    placeTwips(txtUserName, 1050, 2160, 1590, 315);
    label(fraOptions, QStringLiteral("Password:"), 120, 2640, 900);
    txtPassword = named(new QLineEdit(fraOptions), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    placeTwips(txtPassword, 1050, 2610, 1590, 315);

    cmdSend = button(this, "cmdSend", QStringLiteral("&Send"), 6000, 4020);
    cmdReset = button(this, "cmdReset", QStringLiteral("&Reset"), 7425, 4020);
    label(this, QStringLiteral("Status"), 6000, 4620, 1500);
    pbrStatus = named(new QProgressBar(this), "pbrStatus");
    pbrStatus->setRange(0, 1);
    pbrStatus->setValue(0);
    pbrStatus->setTextVisible(true);
    pbrStatus->setFormat(QString());
    placeTwips(pbrStatus, 6000, 4890, 2760, 315);
    lblProgress = label(this, QStringLiteral("0%"), 6000, 5280, 2760);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));

    cboPriority->installEventFilter(this);
    connect(cmdSend, &controls::advCommandButton::Click, this, &frmSendMailSetting::cmdSend_Click);
    connect(cmdReset, &controls::advCommandButton::Click, this, &frmSendMailSetting::cmdReset_Click);
    connect(cmdBrowse, &controls::advCommandButton::Click, this, &frmSendMailSetting::cmdBrowse_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmSendMailSetting::cmdExit_Click);
    connect(ckHtml, &QCheckBox::toggled, this, &frmSendMailSetting::ckHtml_Click);
    connect(ckReceipt, &QCheckBox::toggled, this, &frmSendMailSetting::ckReceipt_Click);
    connect(ckLogin, &QCheckBox::toggled, this, &frmSendMailSetting::ckLogin_Click);
    for (int i = 0; i < 2; ++i)
        connect(&optEncodeType(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optEncodeType_Click(qint16(i));
        });
    connect(cboPriority, &QComboBox::currentIndexChanged, this, &frmSendMailSetting::cboPriority_Click);
}

frmSendMailSetting::~frmSendMailSetting() = default;

void frmSendMailSetting::Form_Load()
{
    m_mail = factory() ? factory()() : std::make_unique<SendMail>();
    connect(m_mail.get(), &SendMail::Progress, this, &frmSendMailSetting::poSendMail_Progress);
    connect(m_mail.get(), &SendMail::SendFailed, this, &frmSendMailSetting::poSendMail_SendFailed);
    connect(m_mail.get(), &SendMail::SendSuccesful, this, &frmSendMailSetting::poSendMail_SendSuccesful);
    connect(m_mail.get(), &SendMail::Status, this, &frmSendMailSetting::poSendMail_Status);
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
    cmdSend->setEnabled(false);
    setMousePointer(Pointer::Hourglass);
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
    m_mail->Send();
    // The window may have closed while the send ran its events.
    if (!m_mail)
        return;
    txtServer->setText(m_mail->value(SendMail::SMTPHost).toString());
    setMousePointer(Pointer::Default);
    cmdSend->setEnabled(true);
}

void frmSendMailSetting::cmdReset_Click()
{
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

void frmSendMailSetting::optEncodeType_Click(qint16 Index)
{
    iEncodeType = Index;
    const bool mime = Index == 0;
    if (!mime) {
        ckHtml->setChecked(false);
        ckReceipt->setChecked(false);
        ckLogin->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cboPriority, ckHtml, ckReceipt, ckLogin})
        w->setEnabled(mime);
}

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

void frmSendMailSetting::poSendMail_Progress(qint32 lPercentComplete)
{
    lblProgress->setText(QString::number(lPercentComplete) + u'%');
    pbrStatus->setValue(int(std::lround(lPercentComplete / 100.0)));
}

void frmSendMailSetting::poSendMail_Status(const QString& Status)
{
    pbrStatus->setFormat(Status);
}

void frmSendMailSetting::poSendMail_SendFailed(const QString& Explanation)
{
    MsgBox(QStringLiteral("Your attempt to send mail failed for the following reason(s): ") + u'\n' + Explanation,
           Msg::OKOnly);
    lblProgress->clear();
    setMousePointer(Pointer::Default);
    cmdSend->setEnabled(true);
}

void frmSendMailSetting::poSendMail_SendSuccesful()
{
    MsgBox(QStringLiteral("Send Successful!"), Msg::OKOnly);
    lblProgress->clear();
}

} // namespace marlbeck
