#include "tests/server/admin/FakeSmtpServer.h"
#include "tests/server/shell/ConnectionFixture.h"

#include "common/clsError.h"
#include "controls/advCommandButton.h"
#include "platform/net/SendMail.h"
#include "platform/runtime/Error.h"
#include "server/admin/frmSendMailSetting.h"
#include "platform/ui/Twips.h"
#include "server/shell/ProgramForms.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;
using admin_tests::FakeSmtpServer;
using marlbeck::frmSendMailSetting;

namespace {

class MailTest : public ::testing::Test {
protected:
    MailTest()
    {
        common::ErrorHandler().setTraceMode(common::LogOnly);
        SendMail::setStoreFile(data.dataPath() + "SendMail.ini");
        SendMail::setTrustedCertificates(FakeSmtpServer::certificateFile(data.dataPath() + "fake-smtp.pem"));
    }
    ~MailTest() override
    {
        marlbeck::ReleaseProgram();
        frmSendMailSetting::setComponentFactory(nullptr);
        SendMail::setStoreFile(QString());
        SendMail::setTrustedCertificates(QString());
        common::ReleaseErrorHandler();
    }

    QString file(const QString& name, const QByteArray& content) const
    {
        QFile f(data.dataPath() + name);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

    static void fill(SendMail& mail, int port)
    {
        mail.set(SendMail::SMTPHost, QStringLiteral("127.0.0.1:%1").arg(port));
        mail.set(SendMail::From, "counter@harbour.test");
        mail.set(SendMail::FromDisplayName, "Harbour Lane");
        mail.set(SendMail::Recipient, "owner@harbour.test");
        mail.set(SendMail::CC, "books@harbour.test");
        mail.set(SendMail::BCC, "archive@harbour.test");
        mail.set(SendMail::Subject, "Today's takings");
        mail.set(SendMail::Message, "Attached.\n.A line that starts with a dot");
        mail.set(SendMail::Login, true);
        mail.set(SendMail::UserName, "cafe");
        mail.set(SendMail::Password, "secret");
    }

    // Sends and waits for the outcome, which arrives on this thread whichever thread sends: "success" or "failed: "
    // and the reason.
    static QStringList outcome(SendMail& mail)
    {
        QStringList events;
        QObject context;
        QObject::connect(&mail, &SendMail::SendSuccesful, &context, [&] { events << "success"; });
        QObject::connect(&mail, &SendMail::SendFailed, &context,
                         [&](const QString& why) { events << "failed: " + why; });
        mail.Send();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, Wait));
        return events;
    }

    static constexpr int Wait = 60000; // ms: the longest a send to the local sink may take on a loaded machine

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
};

// The parts of a MIME message, each as its headers and its decoded body.
QList<QPair<QByteArray, QByteArray>> mimeParts(const QByteArray& message)
{
    const qsizetype at = message.indexOf("boundary=\"");
    const QByteArray boundary = message.mid(at + 10, message.indexOf('"', at + 10) - at - 10);
    QList<QPair<QByteArray, QByteArray>> parts;
    qsizetype from = message.indexOf("--" + boundary + "\r\n");
    while (from >= 0) {
        const qsizetype start = from + boundary.size() + 4;
        const qsizetype next = message.indexOf("\r\n--" + boundary, start);
        if (next < 0)
            break;
        const QByteArray part = message.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        parts.append({part.left(split), QByteArray::fromBase64(part.mid(split + 4))});
        from = message.indexOf("--" + boundary + "\r\n", next);
    }
    return parts;
}

// The mail window shown afresh, addressed for a sending through that server.
frmSendMailSetting& openAddressedTo(const FakeSmtpServer& server)
{
    frmSendMailSetting& w = marlbeck::forms::Fresh<frmSendMailSetting>();
    w.Show();
    w.txtServer->setText(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    w.txtFrom->setText("counter@harbour.test");
    w.txtTo->setText("owner@harbour.test");
    w.txtSubject->setText("Takings");
    return w;
}

} // namespace

TEST_F(MailTest, AMailWithTwoAttachmentsArrivesWhole)
{
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary += char(i * 7);
    const QString a = file("takings.bin", binary);
    const QString b = file("note.txt", "line one\r\n.dot line\r\n");
    FakeSmtpServer server(true, FakeSmtpServer::StartTls);
    SendMail mail;
    fill(mail, server.port());
    mail.set(SendMail::Attachments, a + ";" + b);
    bool whole = false;
    QObject::connect(&mail, &SendMail::Progress, [&](qint32 p) { whole = whole || p == 100; });
    EXPECT_EQ(outcome(mail), QStringList{"success"});
    server.finish();
    EXPECT_TRUE(whole);
    EXPECT_EQ(server.login, QByteArray("\0cafe\0secret", 12));
    EXPECT_EQ(server.mailFrom, "<counter@harbour.test>");
    EXPECT_EQ(server.recipients,
              (QList<QByteArray>{"<owner@harbour.test>", "<books@harbour.test>", "<archive@harbour.test>"}));
    EXPECT_TRUE(server.message.contains("From: \"Harbour Lane\" <counter@harbour.test>\r\n"));
    EXPECT_TRUE(server.message.contains("Cc: books@harbour.test\r\n"));
    EXPECT_FALSE(server.message.contains("archive@")); // blind copies get no header
    const auto parts = mimeParts(server.message);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].second, "Attached.\r\n.A line that starts with a dot");
    EXPECT_TRUE(parts[1].first.contains("filename=\"takings.bin\""));
    EXPECT_EQ(parts[1].second, binary);
    EXPECT_EQ(parts[2].second, "line one\r\n.dot line\r\n");
}

TEST_F(MailTest, ARefusedLoginComesBackAsSendFailed)
{
    FakeSmtpServer server(false, FakeSmtpServer::StartTls);
    SendMail mail;
    fill(mail, server.port());
    const QStringList events = outcome(mail);
    server.finish();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith("failed: ")) << qPrintable(events[0]);
    EXPECT_TRUE(server.message.isEmpty());
}

TEST_F(MailTest, ALoginGoesOverTlsOnlyAndAServerWithoutItGetsNothing)
{
    const struct {
        FakeSmtpServer::Encryption encryption;
        bool login;
        const char* password;
        bool sent;
    } cases[] = {
        {FakeSmtpServer::NoTls, true, "secret", false},
        {FakeSmtpServer::StartTls, true, "secret", true},
        // A user name alone is a login too.
        {FakeSmtpServer::NoTls, true, "", false},
        {FakeSmtpServer::StartTls, true, "", true},
        // Without a login there is no secret: a server without TLS still gets the mail.
        {FakeSmtpServer::NoTls, false, "secret", true},
        {FakeSmtpServer::StartTls, false, "secret", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TLS " << c.encryption << ", login " << c.login << ", password "
                                        << c.password);
        FakeSmtpServer server(true, c.encryption);
        SendMail mail;
        fill(mail, server.port());
        mail.set(SendMail::Login, c.login);
        mail.set(SendMail::Password, QString::fromLatin1(c.password));
        const QStringList events = outcome(mail);
        server.stop();
        const QByteArray login = QByteArray("\0cafe\0", 6) + c.password;
        // The login never crosses in clear, in any form.
        EXPECT_FALSE(server.clear.contains("AUTH"));
        EXPECT_FALSE(server.clear.contains(login.toBase64()));
        if (c.sent) {
            EXPECT_EQ(server.encrypted, c.encryption == FakeSmtpServer::StartTls);
            EXPECT_EQ(events, QStringList{"success"});
            EXPECT_TRUE(server.message.contains("Subject: Today's takings\r\n"));
            EXPECT_EQ(server.login, c.login ? login : QByteArray());
        } else {
            EXPECT_EQ(events, QStringList{"failed: The mail server 127.0.0.1:" + QString::number(server.port()) +
                                          " offers no encrypted connection (TLS). The login goes over an "
                                          "encrypted connection only, so nothing was sent."});
            EXPECT_TRUE(server.message.isEmpty());
            EXPECT_TRUE(server.recipients.isEmpty());
        }
    }
}

TEST_F(MailTest, HeaderFieldsTakeNoLineBreaksAndEncodeWhatIsNotPlainAscii)
{
    const struct {
        SendMail::Setting setting;
        const char* value;
    } refused[] = {
        {SendMail::Subject, "Hi\r\nBcc: victim@elsewhere.test"},
        {SendMail::RecipientDisplayName, "Eve\nX-Injected: yes"},
        {SendMail::FromDisplayName, "Harbour\rLane"},
        {SendMail::Recipient, "owner@harbour.test\r\nBcc: x@y.test"},
        // An address is one address.
        {SendMail::From, "cafe@example.com,evil@x.org"},
        {SendMail::From, "cafe@example.com;evil@x.org"},
        {SendMail::From, "cafe@example.com@x.org"},
        {SendMail::Recipient, "owner@harbour.test,evil@x.org"},
        {SendMail::CC, "books@harbour.test;\"Eve\"@x.org"},
    };
    for (const auto& c : refused) {
        SendMail mail;
        fill(mail, 25);
        mail.set(c.setting, QString::fromLatin1(c.value));
        EXPECT_THROW(mail.composeMessage(), Error) << c.value;
    }

    SendMail mail;
    fill(mail, 25);
    mail.set(SendMail::FromDisplayName, QStringLiteral("Zoë's Café"));
    mail.set(SendMail::RecipientDisplayName, QStringLiteral("Bob \"the\" Boss"));
    mail.set(SendMail::Subject, QStringLiteral("Käse"));
    mail.set(SendMail::Priority, 1);
    mail.set(SendMail::ReturnReceipt, true);
    const QByteArray m = mail.composeMessage();
    EXPECT_TRUE(m.contains("From: =?UTF-8?B?" + QStringLiteral("Zoë's Café").toUtf8().toBase64() +
                           "?= <counter@harbour.test>\r\n"));
    EXPECT_TRUE(m.contains("To: \"Bob \\\"the\\\" Boss\" <owner@harbour.test>\r\n"));
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" + QStringLiteral("Käse").toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(m.contains("X-Priority: 1 (Highest)\r\n"));
    EXPECT_TRUE(m.contains("Disposition-Notification-To: =?UTF-8?B?"));

    // A failed composition is a SendFailed, and nothing leaves.
    mail.set(SendMail::Subject, "a\nb");
    EXPECT_EQ(outcome(mail), QStringList{"failed: The subject must be on one line."});
}

TEST_F(MailTest, ASenderThatIsNotOneAddressSendsNothing)
{
    FakeSmtpServer server(true, FakeSmtpServer::StartTls);
    SendMail mail;
    fill(mail, server.port());
    mail.set(SendMail::From, "cafe@example.com,evil@x.org");
    EXPECT_EQ(outcome(mail), QStringList{"failed: The sender is not a mail address: cafe@example.com,evil@x.org"});
    server.stop();
    EXPECT_FALSE(server.connected);
}

TEST_F(MailTest, AServerTextWithALoginInItOrAnotherSchemeIsNeverSentKeptOrShown)
{
    const QString credentials = "The SMTP server is given with a user name or password in it: give them under "
                                "Login Authorization, never in the server's name.";
    const QString notSmtp = "The SMTP server must be a host name or address, with smtp:// or smtps:// before it at "
                            "most.";
    const struct {
        const char* server; // %1 is the sink's port
        const QString& reason;
    } cases[] = {
        {"smtp://u:hunter2@127.0.0.1:%1", credentials},
        {"u:hunter2@127.0.0.1:%1", credentials},
        {"smtp://u@127.0.0.1:%1", credentials},
        {"smtps://u:hunter2@127.0.0.1:%1/", credentials},
        {"http://127.0.0.1:%1", notSmtp},
        {"file://%2hunter2-%1", notSmtp},
        {"127.0.0.1:%1 x", notSmtp},
    };
    for (const auto encryption : {FakeSmtpServer::NoTls, FakeSmtpServer::StartTls})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.server << ", TLS " << encryption);
            QFile::remove(SendMail::storeFile());
            FakeSmtpServer server(true, encryption);
            SendMail mail;
            mail.setPersistentSettings(true);
            fill(mail, server.port());
            mail.set(SendMail::Login, false);
            mail.set(SendMail::SMTPHost,
                     QString::fromLatin1(c.server).replace("%2", data.dataPath()).arg(server.port()));
            QStringList statuses;
            QObject::connect(&mail, &SendMail::Status, [&](const QString& status) { statuses << status; });
            EXPECT_EQ(outcome(mail), QStringList{"failed: " + c.reason});
            server.stop();
            EXPECT_FALSE(server.connected);
            EXPECT_FALSE(statuses.join('|').contains("hunter2")) << statuses.join('|').toStdString();
            EXPECT_FALSE(data.read("Data/SendMail.ini").contains("hunter2"));
            EXPECT_FALSE(QFile::exists(data.dataPath() + "hunter2-" + QString::number(server.port())));
        }

    // The SMTP scheme itself is welcome, and kept.
    {
        FakeSmtpServer server(true, FakeSmtpServer::StartTls);
        SendMail mail;
        mail.setPersistentSettings(true);
        fill(mail, server.port());
        mail.set(SendMail::SMTPHost, QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()));
        EXPECT_EQ(outcome(mail), QStringList{"success"});
        server.stop();
        EXPECT_TRUE(server.encrypted);
        EXPECT_TRUE(data.read("Data/SendMail.ini").contains("smtp://127.0.0.1:"));
    }

    // A server text kept by an older version with a login in it is neither shown nor kept any longer.
    {
        QSettings store(SendMail::storeFile(), QSettings::IniFormat);
        store.setValue("Server", "smtp://u:hunter2@mail.harbour.test");
        store.setValue("From", "counter@harbour.test");
    }
    SendMail mail;
    mail.setPersistentSettings(true);
    EXPECT_TRUE(mail.value(SendMail::SMTPHost).toString().isEmpty());
    EXPECT_EQ(mail.value(SendMail::From).toString(), "counter@harbour.test");
    EXPECT_FALSE(data.read("Data/SendMail.ini").contains("hunter2"));
}

TEST_F(MailTest, ASilentServerLeavesTheCallerRunningAndCancelEndsTheSending)
{
    FakeSmtpServer server(true, FakeSmtpServer::NoTls, FakeSmtpServer::Silent);
    SendMail mail;
    fill(mail, server.port());
    mail.set(SendMail::Login, false);
    QStringList events;
    QObject::connect(&mail, &SendMail::SendSuccesful, [&] { events << "success"; });
    QObject::connect(&mail, &SendMail::SendFailed, [&](const QString& why) { events << "failed: " + why; });
    mail.Send();
    // The sending waits on the server; this thread goes on with its events meanwhile.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.connected.load(); }, Wait));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, Wait));
    EXPECT_TRUE(events.isEmpty());

    mail.Cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, Wait));
    EXPECT_EQ(events, QStringList{"failed: The sending was cancelled."});
    server.stop();
    EXPECT_TRUE(server.mailFrom.isEmpty());
    EXPECT_TRUE(server.message.isEmpty());
}

// A server that takes the whole message and then never answers it: the window's Cancel and its close each end the
// sending at once, closing the connection, and neither waits on the window's thread for the sending to end. The
// server holds the whole message by then, so Cancel does not say that it was not sent.
TEST_F(MailTest, CancelAndTheWindowsCloseEndASendingTheServerNeverAnswersAtOnce)
{
    // Far less than the server's silence lasts (a minute), far more than closing a connection takes.
    constexpr int Patience = 20000;
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "Cancel");
        FakeSmtpServer server(true, FakeSmtpServer::NoTls, FakeSmtpServer::SilentAtTheEnd);
        frmSendMailSetting& w = openAddressedTo(server);
        w.cmdSend_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.messageEnded.load(); }, Wait));
        prompts.clear();
        QElapsedTimer took;
        took.start();
        if (byClose) {
            w.cmdExit_Click();
            EXPECT_LT(took.elapsed(), Patience);
            EXPECT_EQ(marlbeck::forms::Loaded<frmSendMailSetting>(), nullptr);
        } else {
            prompts.answerMsgBox(Msg::OK);
            w.cmdCancel_Click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.cmdSend->Enabled(); }, Patience));
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages().last().prompt,
                      "Your attempt to send mail failed for the following reason(s): \nThe sending was cancelled "
                      "after the whole message was sent; the mail server may have delivered it.");
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientLeft.load(); }, Patience));
        EXPECT_LT(took.elapsed(), Patience);
        server.stop();
        if (byClose) { // nothing is told once the window has gone
            EXPECT_TRUE(prompts.messages().isEmpty());
        }
    }
}

TEST_F(MailTest, UUEncodeAppendsTheAttachmentsAsBlocksOfTheText)
{
    SendMail mail;
    fill(mail, 25);
    mail.set(SendMail::EncodeType, 1);
    mail.set(SendMail::Attachments, file("cat.txt", "Cat"));
    const QByteArray m = mail.composeMessage();
    EXPECT_FALSE(m.contains("multipart"));
    EXPECT_TRUE(
        m.endsWith("Attached.\r\n.A line that starts with a dot\r\nbegin 644 cat.txt\r\n#0V%T\r\n`\r\nend\r\n"));
}

TEST_F(MailTest, AnUUEncodedAttachmentsNameStaysOnItsBeginLine)
{
    SendMail mail;
    fill(mail, 25);
    mail.set(SendMail::EncodeType, 1);
    mail.set(SendMail::Attachments, file(QStringLiteral("two\r\nlines\u2028and\ttab.txt"), "Cat"));
    const QByteArray m = mail.composeMessage();
    EXPECT_TRUE(m.endsWith("\r\nbegin 644 two__lines_and_tab.txt\r\n#0V%T\r\n`\r\nend\r\n")) << m.right(80).data();
}

namespace {

// A mail component that records what the window writes and answers a send as the test says.
class RecordingMail : public SendMail {
public:
    void set(Setting setting, const QVariant& value) override
    {
        written.append({setting, value});
        SendMail::set(setting, value);
    }
    void Send() override
    {
        ++sends;
        if (answer)
            answer(*this);
    }
    QList<QPair<int, QVariant>> written;
    int sends = 0;
    std::function<void(SendMail&)> answer;
};

class MailWindowTest : public MailTest {
protected:
    frmSendMailSetting& open()
    {
        frmSendMailSetting::setComponentFactory([this] {
            auto mail = std::make_unique<RecordingMail>();
            mail->answer = answer;
            recorded = mail.get();
            return mail;
        });
        frmSendMailSetting& w = marlbeck::forms::Fresh<frmSendMailSetting>();
        w.Show();
        return w;
    }
    RecordingMail* recorded = nullptr;
    std::function<void(SendMail&)> answer;
};

} // namespace

TEST_F(MailWindowTest, SendWritesTheTwentyThreeSettingsInOrder)
{
    answer = [](SendMail& mail) { Q_EMIT mail.SendSuccesful(); };
    frmSendMailSetting& w = open();
    const QList<QPair<QLineEdit*, QString>> typed = {
        {w.txtServer, "mail.harbour.test"},
        {w.txtFrom, "counter@harbour.test"},
        {w.txtFromName, "Counter"},
        {w.txtTo, "owner@harbour.test"},
        {w.txtToName, "Owner"},
        {w.txtCc, "cc@harbour.test"},
        {w.txtCcName, "Books"},
        {w.txtBcc, "bcc@harbour.test"},
        {w.txtSubject, "Takings"},
        {w.txtAttach, "  /tmp/a.pdf  "},
        {w.txtUserName, "cafe"},
        {w.txtPassword, "secret"},
    };
    for (const auto& [box, text] : typed)
        box->setText(text);
    w.txtMsg->setPlainText("Hello");
    w.ckHtml->setChecked(true);
    w.ckLogin->setChecked(true);
    w.cboPriority->setCurrentIndex(2);
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/send-mail.png"));
    recorded->written.clear();
    prompts.answerMsgBox(Msg::OK);
    w.cmdSend_Click();

    const QList<QVariant> expected = {3,
                                      1,
                                      ";",
                                      "mail.harbour.test",
                                      "counter@harbour.test",
                                      "Counter",
                                      "owner@harbour.test",
                                      "Owner",
                                      "cc@harbour.test",
                                      "Books",
                                      "bcc@harbour.test",
                                      "counter@harbour.test",
                                      "Takings",
                                      "Hello",
                                      "/tmp/a.pdf",
                                      true,
                                      "",
                                      0,
                                      5,
                                      false,
                                      true,
                                      "cafe",
                                      "secret"};
    ASSERT_EQ(recorded->written.size(), 23);
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(recorded->written[i].first, i) << i;
        EXPECT_EQ(recorded->written[i].second.toString(), expected[i].toString()) << i;
    }
    EXPECT_EQ(recorded->sends, 1);
    EXPECT_TRUE(w.cmdSend->Enabled());
}

TEST_F(MailWindowTest, BrowseAddsWhatTheDialogReturns)
{
    const struct {
        QString before;
        QStringList chosen;
        QString after;
    } cases[] = {
        {"", {"/data/a.pdf"}, "/data/a.pdf"},
        {"/data/a.pdf", {"/data/b.pdf"}, "/data/a.pdf;/data/b.pdf"},
        {"", {"/data/a.pdf", "/data/b.pdf"}, "/data/a.pdf;/data/b.pdf"},
        {"", {QDir::tempPath(), "a.pdf", "b.pdf"}, QDir::tempPath() + "/a.pdf;" + QDir::tempPath() + "/b.pdf"},
        {"x", {QDir::tempPath() + "/", "c.pdf"}, "x;" + QDir::tempPath() + "/c.pdf"},
    };
    frmSendMailSetting& w = open();
    for (const auto& c : cases) {
        w.txtAttach->setText(c.before);
        prompts.answerFiles(c.chosen);
        w.cmdBrowse_Click();
        EXPECT_EQ(w.txtAttach->text(), c.after);
    }
    prompts.answerFiles(std::nullopt);
    w.cmdBrowse_Click();
    EXPECT_EQ(w.txtAttach->text(), cases[4].after);
    ASSERT_FALSE(prompts.shown().isEmpty());
    EXPECT_EQ(prompts.shown().last().title, "Select File Attachment(s)");
}

TEST_F(MailWindowTest, UUEncodeUnticksAndDisablesTheMimeOptions)
{
    frmSendMailSetting& w = open();
    w.ckHtml->setChecked(true);
    w.ckReceipt->setChecked(true);
    w.ckLogin->setChecked(true);
    EXPECT_EQ(w.fraOptions->height(), platform::twipsToPixels(3255));
    w.optEncodeType(1).setChecked(true);
    EXPECT_EQ(w.iEncodeType, 1);
    for (QWidget* box : std::initializer_list<QWidget*>{w.ckHtml, w.ckReceipt, w.ckLogin, w.cboPriority})
        EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(w.ckHtml->isChecked() || w.ckReceipt->isChecked() || w.ckLogin->isChecked());
    EXPECT_FALSE(w.bHtml || w.bReceipt || w.bLogin);
    EXPECT_EQ(w.fraOptions->height(), platform::twipsToPixels(2125));
    w.optEncodeType(0).setChecked(true);
    EXPECT_EQ(w.iEncodeType, 0);
    EXPECT_TRUE(w.ckHtml->isEnabled() && w.cboPriority->isEnabled());
    EXPECT_FALSE(w.ckHtml->isChecked());
    // The priority list takes the arrow keys only.
    w.cboPriority->setFocus();
    QTest::keyClick(w.cboPriority, Qt::Key_L);
    EXPECT_EQ(w.cboPriority->currentIndex(), 0);
    QTest::keyClick(w.cboPriority, Qt::Key_Down);
    EXPECT_EQ(w.iPriority, 1);
}

TEST_F(MailWindowTest, ResetEmptiesTheBoxesAndBringsBackTheKeptSettings)
{
    {
        QSettings store(SendMail::storeFile(), QSettings::IniFormat);
        store.setValue("Server", "mail.harbour.test");
        store.setValue("From", "counter@harbour.test");
        store.setValue("FromName", "Counter");
        store.setValue("UserName", "cafe");
        store.setValue("EncodeType", 1);
        store.setValue("Login", 0);
    }
    frmSendMailSetting& w = open();
    EXPECT_EQ(w.txtServer->text(), "mail.harbour.test");
    EXPECT_TRUE(w.optEncodeType(1).isChecked());
    w.txtServer->setText("other");
    w.txtPassword->setText("secret");
    w.txtSubject->setText("x");
    w.cmdReset_Click();
    EXPECT_EQ(w.txtServer->text(), "mail.harbour.test");
    EXPECT_EQ(w.txtFrom->text(), "counter@harbour.test");
    EXPECT_EQ(w.txtFromName->text(), "Counter");
    EXPECT_EQ(w.txtUserName->text(), "cafe");
    EXPECT_TRUE(w.txtPassword->text().isEmpty());
    EXPECT_TRUE(w.txtSubject->text().isEmpty());

    // A send keeps the settings, never the password.
    w.txtPassword->setText("secret");
    w.cmdSend_Click();
    QFile kept(SendMail::storeFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kept.readAll().contains("secret"));
}

TEST_F(MailWindowTest, AFailedSendShowsItsReasonAndLeavesSendEnabled)
{
    answer = [](SendMail& mail) {
        Q_EMIT mail.Progress(40);
        Q_EMIT mail.SendFailed("The server refused the login.");
    };
    frmSendMailSetting& w = open();
    prompts.answerMsgBox(Msg::OK);
    w.cmdSend_Click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt,
              "Your attempt to send mail failed for the following reason(s): \nThe server refused the login.");
    EXPECT_TRUE(w.lblProgress->text().isEmpty());
    EXPECT_TRUE(w.cmdSend->Enabled());

    answer = [](SendMail& mail) { Q_EMIT mail.SendSuccesful(); };
    recorded->answer = answer;
    prompts.answerMsgBox(Msg::OK);
    w.cmdSend_Click();
    EXPECT_EQ(prompts.messages().last().prompt, "Send Successful!");
}

namespace {

// The mail window in the running counter, its settings kept in the data folder.
class MailAtTheCounter : public connection_tests::ConnectionFixture {
protected:
    MailAtTheCounter() { SendMail::setStoreFile(data.dataPath() + "SendMail.ini"); }
    ~MailAtTheCounter() override { SendMail::setStoreFile(QString()); }
};

TEST_F(MailAtTheCounter, AHangingMailServerHoldsUpNeitherTheWindowsNorTheWorkstationsAndCancelEndsIt)
{
    start();
    FakeSmtpServer server(true, FakeSmtpServer::NoTls, FakeSmtpServer::Silent);
    frmSendMailSetting& w = openAddressedTo(server);
    click(w.cmdSend);
    auto* cancel = w.findChild<controls::advCommandButton*>("cmdCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(w.cmdSend->Enabled());
    EXPECT_TRUE(cancel->Enabled());
    ASSERT_TRUE(waitFor([&] { return server.connected.load(); }));
    EXPECT_TRUE(waitFor(
        [&] { return w.pbrStatus->format() == QStringLiteral("Connecting to 127.0.0.1:%1").arg(server.port()); }));
    // The counter serves a workstation meanwhile.
    connectStation("WS1");
    EXPECT_TRUE(identified(1));
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/send-mail-waiting.png"));

    prompts.answerMsgBox(Msg::OK);
    click(cancel);
    ASSERT_TRUE(waitFor([&] { return w.cmdSend->Enabled(); }));
    EXPECT_FALSE(cancel->Enabled());
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.messages().last().prompt,
              "Your attempt to send mail failed for the following reason(s): \nThe sending was cancelled.");
    server.stop();
    EXPECT_TRUE(server.mailFrom.isEmpty());
}

} // namespace
