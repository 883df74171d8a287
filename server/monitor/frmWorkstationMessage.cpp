/*
 * Builds and runs a borderless chat window that sends the operator's text either to the
 * workstation selected in the monitor or back on the connection a received text came on. The
 * constructor lays the window out for writing, Form_Load places it, and the first Form_Activate
 * hands the focus to the text box. Reply switches the window to answering by raising bReply on the
 * main window, and Send reads that flag to choose its connection. The window unloads after a send
 * that raised no error, and the button, close box and key handlers run inside common::trap.
 */
#include "server/monitor/frmWorkstationMessage.h"

#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 6000, FormHeight = 3900;
constexpr OleColor PanelColor = RGB(235, 241, 245);

QLabel* label(QWidget* parent, const char* name, const QString& text, const StdFont& font, const char* style)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

// The row and size are fixed here and only the left edge varies. A button at 3330 ends at 3330 +
// 1215 = 4545, so the one at 4665 follows after a gap of 120 and ends at 5880, 120 short of the
// window's 6000.
advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* b = new advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setBackColor(RGB(64, 64, 64));
    b->setForeColor(RGB(255, 255, 255));
    b->setHighlightColor(RGB(255, 255, 0));
    placeTwips(b, left, 3330, 1215, 375);
    return b;
}

// The connection stored for the workstation selected in the monitor; none when it has none.
WinsockPtr selectedConnection()
{
    // An Error raised here, as when nothing is selected, is left to the caller: SendsTo turns it
    // into no connection, while cmdSend_Click lets it reach its trap.
    return PCs().Item(SelectedPC()(1))->ActiveWinsock();
}

} // namespace

frmWorkstationMessage::frmWorkstationMessage()
{
    setObjectName(QStringLiteral("frmWorkstationMessage"));
    setCaption(QStringLiteral("MESSAGE"));
    setBorderless(true);
    setFont(StdFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());

    ctlMessage = new controls::ctlControlBox(this);
    ctlMessage->setObjectName(QStringLiteral("ctlMessage"));
    ctlMessage->setBackColor(PanelColor);
    ctlMessage->setCloseBox(true);
    placeTwips(ctlMessage, 0, 0, FormWidth, FormHeight);

    lblAction = label(ctlMessage, "lblAction", QStringLiteral("MESSAGE"), StdFont(QStringLiteral("Arial"), 9, true),
                      "color: white; background: black; padding-left: 4px;");
    placeTwips(lblAction, 15, 15, FormWidth - 45, 360);
    dragBy(lblAction);
    ctlMessage->cmdClose->raise(); // over the title strip

    lblSender = label(ctlMessage, "lblSender", QStringLiteral("SENDER :"), StdFont(QStringLiteral("Arial"), 9, true),
                      "color: black; background: transparent;");
    placeTwips(lblSender, 120, 495, 990, 255);
    lblSenderName = label(ctlMessage, "lblSenderName", QString(), StdFont(QStringLiteral("Arial"), 9, true),
                          "color: rgb(0, 0, 160); background: transparent;");
    placeTwips(lblSenderName, 1140, 495, 4740, 255);

    txtMessage = new QPlainTextEdit(ctlMessage);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A received text is shown in the disabled box: it stays as readable as typed text.
    QPalette received = txtMessage->palette();
    // Only the Disabled colour group changes, so the box keeps its usual colours while it is open
    // for writing.
    received.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
    received.setColor(QPalette::Disabled, QPalette::Base, QColor(250, 250, 250));
    txtMessage->setPalette(received);
    // The box ends at 840 + 2370 = 3210, which leaves 120 above the button row at 3330.
    placeTwips(txtMessage, 120, 840, FormWidth - 240, 2370);

    // Send and Reply share one place, so one of them must be hidden whenever the other is shown;
    // cmdReply_Click swaps them.
    cmdSend = button(ctlMessage, "cmdSend", QStringLiteral("&Send"), 3330);
    cmdReply = button(ctlMessage, "cmdReply", QStringLiteral("Reply"), 3330);
    cmdReply->hide(); // a window opens for writing
    cmdCancel = button(ctlMessage, "cmdCancel", QStringLiteral("&Cancel"), 4665);

    setTabOrder(txtMessage, cmdSend);
    setTabOrder(cmdSend, cmdReply);
    setTabOrder(cmdReply, cmdCancel);

    connect(cmdSend, &advCommandButton::Click, this, &frmWorkstationMessage::cmdSend_Click);
    connect(cmdReply, &advCommandButton::Click, this, &frmWorkstationMessage::cmdReply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmWorkstationMessage::cmdCancel_Click);
    connect(ctlMessage, &controls::ctlControlBox::CloseBox, this, &frmWorkstationMessage::ctlMessage_CloseBox);
    // The key code travels by reference, so a change made in the handler goes back to the sender
    // of the signal.
    connect(KeyEvents::of(txtMessage), &KeyEvents::KeyPress, this,
            [this](int& KeyAscii) { txtMessage_KeyPress(KeyAscii); });
}

frmWorkstationMessage::~frmWorkstationMessage() = default;

void frmWorkstationMessage::Form_Load()
{
    // Over the middle of the monitor, where the operator looks; of the main window or the screen without it.
    QRect area;
    if (frmWorkstation* monitor = forms::Loaded<frmWorkstation>()) {
        area = monitor->frameGeometry();
        // A chat waits for the operator: the monitor, clicked, activated or brought back, never covers it.
        setStandsAbove(monitor);
    } else if (const QWidget* main = forms::Loaded<frmContainer>())
        area = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // rect() starts at 0,0, so subtracting its centre turns the wanted middle into a top left
    // corner. With an area centred on 599,449 and a window of 400 by 260, whose own centre is
    // 199,129, the window moves to 400,320.
    move(area.center() - rect().center());
    // Cleared at each load, so that the next activation counts as the first one again.
    m_activated = false;
}

void frmWorkstationMessage::Form_Activate()
{
    // The first activation after opening gives the text box the focus, wherever the window put it: what the
    // operator types is the message, and no blank presses a button.
    if (!m_activated && txtMessage->isEnabled())
        txtMessage->setFocus(Qt::ActiveWindowFocusReason);
    // Set even when the box was disabled: later activations leave the focus where the operator put
    // it.
    m_activated = true;
}

bool frmWorkstationMessage::rtnReplying() const
{
    const frmContainer* main = forms::Loaded<frmContainer>();
    // isHidden() tells whether the button itself was hidden, so the answer also holds while the
    // whole window is not on screen; isVisible() would then be false in both modes.
    return (main && main->bReply) || !cmdReply->isHidden();
}

WinsockPtr frmWorkstationMessage::SendsTo() const
{
    // When replying, the stored connection is returned as it is, even if none was ever set; it
    // does not fall back to the selected workstation.
    if (rtnReplying())
        return m_replyWinsock;
    try {
        return selectedConnection();
    } catch (const Error&) {
        return nullptr; // no workstation selected
    }
}

void frmWorkstationMessage::cmdSend_Click()
{
    common::trap(QStringLiteral("frmWorkstationMessage.cmdSend_Click"), [&] {
        // Windows of this program keep their line breaks as the two characters a typed Enter gives.
        const QString text = txtMessage->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // Each Retry passes through here again and reads the reply flag and the selection afresh,
        // so a workstation that has connected in the meantime is found. The text was taken once,
        // before the loop.
        for (;;) {
            WinsockPtr connection;
            const frmContainer* main = forms::Loaded<frmContainer>();
            if (main && main->bReply) {
                connection = m_replyWinsock;
                if (!connection)
                    Error::raise(ErrNo::ObjectVariableNotSet); // nothing arrived to answer
            } else {
                connection = selectedConnection();
                if (!connection) {
                    // The workstation has not identified itself since the server started.
                    if (MsgBox(QStringLiteral("This PC is not currently connected to Server.\r\nDo you want to "
                                              "send this message again ? "),
                               Msg::Information | Msg::RetryCancel, QStringLiteral("Connection")) == Msg::Retry)
                        continue;
                    // Cancel leaves the window open with its text, since Unload is reached only
                    // after a send.
                    return;
                }
            }
            // Chat is never a command: the operator's text is set apart so that it cannot form a frame.
            connection->SendData(common::Protocol::UnframedChat(text));
            // Sound and closing come after SendData: if that raises, neither happens and the text
            // stays in the window.
            common::SoundPlayer().PlaySound(common::SoundEnum::Sent);
            Unload();
            return;
        }
    });
}

void frmWorkstationMessage::cmdReply_Click()
{
    common::trap(QStringLiteral("frmWorkstationMessage.cmdReply_Click"), [&] {
        // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
        txtMessage->setEnabled(true);
        txtMessage->setFocus();
        txtMessage->clear();
        // With the button hidden, rtnReplying depends on bReply alone, which is why the flag is
        // raised below.
        cmdReply->hide();
        cmdSend->show();
        if (frmContainer* main = forms::Loaded<frmContainer>())
            main->bReply = true;
    });
}

void frmWorkstationMessage::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmWorkstationMessage.cmdCancel_Click"), [&] { Unload(); });
}

void frmWorkstationMessage::ctlMessage_CloseBox()
{
    common::trap(QStringLiteral("frmWorkstationMessage.ctlMessage_CloseBox"), [&] { Unload(); });
}

void frmWorkstationMessage::txtMessage_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMessage.txtMessage_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == Key::Escape) {
                         // Zeroed before the window unloads, so the sender gets 0 back in place of
                         // Escape.
                         KeyAscii = 0;
                         Unload();
                     } else if (KeyAscii != Key::Back && KeyAscii != Key::Return) {
                         common::SoundPlayer().PlaySound(common::SoundEnum::Typing);
                     }
                 },
                 {KeyAscii});
}

} // namespace marlbeck
