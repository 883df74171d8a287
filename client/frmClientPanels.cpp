// The panels that open over the lock screen: the administrator's password panel, the chat panel with the counter,
// and the focus box that takes the keys while no panel has them.
#include "client/frmClient.h"

#include "client/ChatText.h"
#include "client/basMain.h"
#include "client/clsClientProtocol.h"
#include "client/clsPassword.h"
#include "client/frmSetting.h"
#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/KeyEvents.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

namespace tallisk {

using namespace platform;
using common::SoundEnum;

namespace {
// KeyPress handlers get the key by reference as one of these codes or as a character code; a
// handler that sets it to 0 swallows the key.
constexpr int KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyEscape = 27;
} // namespace

void frmClient::connectPanelHandlers()
{
    txtFocus->setReadOnly(true); // it swallows every key; nothing may change its text either
    // The arrows take no focus when clicked, so it moves only where the click handlers put it: the
    // first password box on opening, the focus box on closing.
    fsbDown->setFocusPolicy(Qt::NoFocus);
    fsbUp->setFocusPolicy(Qt::NoFocus);
    connect(fsbDown, &QToolButton::clicked, this, &frmClient::fsbDown_Click);
    connect(fsbUp, &QToolButton::clicked, this, &frmClient::fsbUp_Click);
    // The index is captured by value, so each box reports its own number, 0 to 2, and that number
    // also selects the stored password it is checked against.
    for (qint16 i = 0; i < 3; ++i)
        connect(KeyEvents::of(&txtPassword(i)), &KeyEvents::KeyPress, this,
                [this, i](int& KeyAscii) { txtPassword_KeyPress(i, KeyAscii); });
    connect(KeyEvents::of(txtFocus), &KeyEvents::KeyPress, this, &frmClient::txtFocus_KeyPress);
    connect(KeyEvents::of(txtReceive), &KeyEvents::KeyPress, this, &frmClient::txtReceive_KeyPress);
    // The lock screen takes the Send button's keys before the button does.
    connect(KeyEvents::of(cmdSend), &KeyEvents::KeyPress, this, &frmClient::cmdSend_KeyPress);
    connect(cmdSend, &controls::advCommandButton::Click, this, &frmClient::cmdSend_Click);
    connect(cmdReply, &controls::advCommandButton::Click, this, &frmClient::cmdReply_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmClient::cmdCancel_Click);
    connect(ctlMessage, &controls::ctlControlBox::CloseBox, this, &frmClient::ctlMessage_CloseBox);
}

// Opens the administrator panel with empty boxes. Closing it leaves typed text in place, so the
// clearing here is what keeps an earlier entry from showing again.
void frmClient::fsbDown_Click()
{
    fsbDown->hide();
    fsbUp->show();
    ctlAdmin->show();
    ctlAdmin->raise();
    txtPassword(0).setFocus();
    for (int i = 0; i < 3; ++i)
        txtPassword(i).clear();
}

void frmClient::CloseAdminPanel()
{
    ctlAdmin->hide();
    fsbUp->hide();
    fsbDown->show();
}

void frmClient::fsbUp_Click()
{
    CloseAdminPanel();
    txtFocus->setFocus();
}

// The focus goes back to the focus box even when the panel was already closed, because that box is
// where Enter opens the chat panel.
void frmClient::Form_Click()
{
    if (ctlAdmin->isVisible())
        CloseAdminPanel();
    txtFocus->setFocus();
}

// Qt passes a press that a child such as a label ignores on to its parent; the childAt test keeps
// such a press from counting as a click on the background.
void frmClient::mousePressEvent(QMouseEvent* event)
{
    // A click on the background itself, not on a control.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        Form_Click();
    Form::mousePressEvent(event);
}

// Characters play the typing sound and go on to the box. Escape closes the panel, and only Enter
// goes on to the password check; a wrong password changes nothing and leaves its text in the box.
void frmClient::txtPassword_KeyPress(qint16 Index, int& KeyAscii)
{
    if (KeyAscii == KeyTab)
        return; // the focus moves on; nothing is typed
    if (KeyAscii != KeyEscape && KeyAscii != KeyBack && KeyAscii != KeyReturn)
        common::SoundPlayer().PlaySound(SoundEnum::Typing);
    if (KeyAscii == KeyEscape && ctlAdmin->isVisible()) {
        CloseAdminPanel();
        txtFocus->setFocus();
        return;
    }
    if (KeyAscii != KeyReturn)
        return;
    // Index picks both the box and the stored password, so the password for Restart typed in box 0
    // is compared with the Admin one.
    QLineEdit& box = txtPassword(Index);
    // An empty stored password opens nothing: a customer must not end the client with an empty box.
    if (!Passwords().Matches(Index, box.text()))
        return;
    common::trap(QStringLiteral("frmClient.txtPassword_KeyPress(Index,KeyAscii)"),
                 [&] {
                     // A QPointer turns null when its object is destroyed, so the box is cleared
                     // after the dialog only if it still exists.
                     QPointer<QLineEdit> guard(&box);
                     switch (Index) {
                     case clsPassword::Admin:
                         CloseAdminPanel();
                         common::SoundPlayer().PlaySound(SoundEnum::Chimes);
                         // The dialog is modal: what follows runs after it has closed, starting
                         // with putting the lock screen back on top.
                         forms::frmSetting().Show(ShowStyle::Modal, this);
                         common::WinHelper().OnTopMost(this);
                         KeyAscii = 0;
                         if (guard)
                             guard->clear();
                         txtFocus->setFocus();
                         break;
                     case clsPassword::Restart:
                         common::SoundPlayer().PlaySound(SoundEnum::Chimes);
                         KeyAscii = 0;
                         common::WinHelper().ExitWindows(2);
                         box.clear();
                         break;
                     case clsPassword::Exit:
                         common::SoundPlayer().PlaySound(SoundEnum::Reminder);
                         KeyAscii = 0;
                         if (ctlAdmin->isVisible())
                             CloseAdminPanel();
                         // Lets waiting events run, the repaint without the panel among them,
                         // before the slide starts. One of them may be a click on the down arrow,
                         // which opens the panel again; the hide below covers that.
                         Clock::current().doEvents();
                         ctlAdmin->hide();
                         ExitSlide();
                         break;
                     default:
                         break;
                     }
                 },
                 {Index, KeyAscii});
}

// Enter toggles the chat panel. The key is compared before it is zeroed, since afterwards Enter
// could not be told from any other key.
void frmClient::txtFocus_KeyPress(int& KeyAscii)
{
    const bool enter = KeyAscii == KeyReturn;
    KeyAscii = 0;
    if (!enter)
        return;
    if (ctlMessage->isVisible()) {
        ctlMessage->hide();
        return;
    }
    // The panel comes back as it was left, with an unsent draft or a received message, because
    // hiding it changes neither the text nor the button in front.
    ctlMessage->show();
    ctlMessage->raise();
    // A received message still shown keeps its box read-only: Reply takes the focus.
    if (txtReceive->isEnabled())
        txtReceive->setFocus();
    else
        cmdReply->setFocus();
}

void frmClient::txtReceive_KeyPress(int& KeyAscii)
{
    if (KeyAscii == KeyTab)
        return; // the focus moves on; nothing is typed
    if (KeyAscii == KeyEscape) {
        HideChatPanel();
        return;
    }
    // A character that would take the text beyond what it may hold is not typed.
    const bool typesText = KeyAscii >= 32 || KeyAscii == KeyReturn;
    // Enter counts as the one character it adds, a line break. In a full box "a" (97) is refused
    // with a beep, while Backspace (8) is below 32, skips the test and can still shorten the text.
    const QString typed = KeyAscii == KeyReturn ? QStringLiteral("\n") : QString(QChar(KeyAscii));
    if (typesText && !txtReceive->Takes(typed)) {
        KeyAscii = 0;
        Prompts::current().beep();
        return;
    }
    if (KeyAscii != KeyBack && KeyAscii != KeyReturn)
        common::SoundPlayer().PlaySound(SoundEnum::Typing);
}

void frmClient::cmdSend_Click()
{
    const QString text = txtReceive->toPlainText();
    if (text.isEmpty()) {
        txtReceive->setFocus(); // an empty box sends nothing
        return;
    }
    try {
        // The text goes out first, then the machine's name and address. If either call throws, the
        // clearing and hiding below are skipped, so the text stays in the open panel.
        tcpClient->SendData(ChatText::WireText(text));
        Protocol().SendMachineInfo(MachineName(), MachineIP());
        common::SoundPlayer().PlaySound(SoundEnum::Sent);
        txtReceive->clear();
        ctlMessage->hide();
        txtFocus->setFocus();
    } catch (const Error& e) {
        // Only a socket in the wrong state for sending brings up the message; other errors end the
        // handler silently.
        if (e.number() != sckErr::BadState)
            return;
        MsgBox(QStringLiteral("This PC is not currently connected to server ."), Msg::Information | Msg::OKOnly,
               QStringLiteral("Network"));
        txtReceive->setFocus();
    } catch (const std::exception&) {
    }
}

void frmClient::cmdSend_KeyPress(int& KeyAscii)
{
    if (KeyAscii == KeyTab)
        return; // the focus moves on
    KeyAscii = 0;
    HideChatPanel();
}

void frmClient::cmdReply_Click()
{
    BringToFront(cmdSend);
    txtReceive->clear();
    // Must come before setFocus, as Qt gives no focus to a disabled widget. The enabled state also
    // tells txtFocus_KeyPress that the panel is in writing mode.
    txtReceive->setEnabled(true);
    txtReceive->setFocus();
}

void frmClient::cmdCancel_Click()
{
    HideChatPanel();
}

void frmClient::ctlMessage_CloseBox()
{
    HideChatPanel();
}

// Shared by Cancel, the close box, Escape in the text and keys on Send. It keeps the draft, and
// with the focus back in the focus box the next Enter shows it again.
void frmClient::HideChatPanel()
{
    ctlMessage->hide();
    txtFocus->setFocus();
}

// Switches the buttons only; callers enable or disable txtReceive themselves to match, enabled
// with Send and disabled with Reply.
void frmClient::BringToFront(controls::advCommandButton* button)
{
    controls::advCommandButton* other = button == cmdSend ? cmdReply : cmdSend;
    button->show();
    button->raise();
    other->hide();
}

} // namespace tallisk
