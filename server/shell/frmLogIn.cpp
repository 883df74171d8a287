/*
 * Asks the operator for a name and password and opens the main window once they are accepted. The
 * constructor only builds and wires the controls; what depends on the settings is filled in when
 * the form loads. Pressing cmdEnter first makes sure the operator database can be read, then has
 * the shared operator security object check the two texts, and reports an unread table along with
 * what follows from it. The form keeps no log-in state of its own: the result stays in that shared
 * object, which is released when the database could not be read.
 */
#include "server/shell/frmLogIn.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Twips.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsOptions.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsPassword.h"
#include "server/shell/frmContainer.h"
#include "server/shell/GlyphButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace marlbeck {

namespace {
// Where the cause of a failure is, when the error log took it; nothing when it did not (the log's own box said so).
QString rtnCauseText()
{
    // The sentence starts with a space because both users of it append it directly after a full
    // stop.
    return OperatorSecurity().CauseLogged() ? QStringLiteral(" The cause is written in the error log.") : QString();
}

// What the operator is told when a table of the operator object could not be opened, and what follows from it.
QString rtnUnreadTableText(const QString& table, const QString& consequence)
{
    // The consequence is a bare clause, with no capital and no full stop, because the text puts
    // "so" before it and the stop after it.
    return QStringLiteral("The table ") + table +
           QStringLiteral(" is missing from the database or cannot be read, so ") + consequence + QStringLiteral(".") +
           rtnCauseText();
}
} // namespace

using namespace platform;

namespace {
// Sizes are in twips, 1440 to the inch: 5280 by 3300 is 352 by 220 pixels at 96 pixels per inch.
constexpr int FormWidth = 5280, FormHeight = 3300;
constexpr OleColor StripColor = RGB(20, 60, 112);

// The transparent background lets the form or strip behind the label show through. A later
// setStyleSheet replaces this one completely, so a label that gets its own colour must state the
// background again, as lblBack and lblAction do.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    return l;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    return b;
}
} // namespace

frmLogIn::frmLogIn()
{
    setObjectName(QStringLiteral("frmLogIn"));
    setCaption(QStringLiteral("LOG IN"));
    setBorderless(true);
    setFont(StdFont(QStringLiteral("Arial"), 9));
    // The size must be set before the centring below, which takes half of it from rect().
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lblBack = label(this, "lblBack", QStringLiteral("LOG IN"));
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 48, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: rgb(215, 215, 215); background: transparent;"));
    lblBack->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lblBack, 120, 390, FormWidth - 240, 1110);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);

    // The caption lies inside the strip: it ends at 45 + 255 = 300 of the strip's 345 twips. It is
    // also a handle for dragging, as the form has no system title bar. Its right edge, 120 + 4500
    // = 4620, stays clear of the close box at 5280 - 405 = 4875.
    lblAction = label(this, "lblAction", QStringLiteral("LOG IN"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 120, 45, 4500, 255);
    dragBy(lblAction);

    cmdExit = closeBox(this, StripColor, FormWidth - 405);

    // Each row pairs a label with a field 45 twips higher and 75 taller, so that their texts sit
    // at about the same height; the second row is 450 below the first.
    lblUserName = label(this, "lblUserName", QStringLiteral("UserName :"));
    placeTwips(lblUserName, 600, 1620, 1215, 255);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    placeTwips(txtUserName, 1920, 1575, 2760, 330);

    lblPassword = label(this, "lblPassword", QStringLiteral("Password :"));
    placeTwips(lblPassword, 600, 2070, 1215, 255);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*" for every character
    placeTwips(txtPassword, 1920, 2025, 2760, 330);

    cmdEnter = button(this, "cmdEnter", QStringLiteral("En&ter"));
    cmdEnter->setPlaySound(false);
    cmdEnter->setDefault(true);
    placeTwips(cmdEnter, 1920, 2550, 1275, 375);

    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel->setPlaySound(false);
    cmdCancel->setCancel(true);
    placeTwips(cmdCancel, 3405, 2550, 1275, 375);

    for (controls::advCommandButton* b : {cmdEnter, cmdCancel}) {
        b->setBackColor(RGB(64, 64, 64));
        b->setForeColor(RGB(255, 255, 255));
        b->setHighlightColor(RGB(255, 255, 0));
    }

    lblVersion = label(this, "lblVersion", QString());
    lblVersion->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(lblVersion, 120, 3000, 3000, 240);

    // The calls form a chain, each starting from the control the one before ended with. Keep that
    // order when a control is inserted, or the Tab key will visit them in another sequence.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdEnter);
    setTabOrder(cmdEnter, cmdCancel);

    connect(cmdEnter, &controls::advCommandButton::Click, this, &frmLogIn::cmdEnter_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmLogIn::cmdCancel_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmLogIn::cmdExit_Click);
}

// Puts the version from the options on the form and places the cursor in the name field, so the
// operator can type at once.
void frmLogIn::Form_Load()
{
    common::trap(QStringLiteral("frmLogIn.Form_Load"), [&] {
        lblVersion->setText(QStringLiteral("Version : ") + AppOptions().GNRVersion());
        txtUserName->setFocus();
    });
}

// Runs one log-in attempt. It ends in one of three ways: the database is unreadable and the form
// stays open, the password is accepted and the main window takes over, or it is refused and the
// form waits for another try.
void frmLogIn::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmLogIn.cmdEnter_Click"), [&] {
        Screen::setMousePointer(Pointer::Hourglass);
        // A database that cannot be opened checks no password: the operator is told so, and the next attempt
        // opens it again.
        if (!OperatorSecurity().DatabaseReadable()) {
            // The table name and the cause are both read from the security object, so the whole
            // message is put together before that object is released.
            const QString table = OperatorSecurity().UnreadTable();
            const QString told =
                table.isEmpty()
                    ? QStringLiteral("The database cannot be opened, so no log-in can be checked.") + rtnCauseText()
                    : rtnUnreadTableText(table, QStringLiteral("no log-in can be checked"));
            ReleaseOperatorSecurity();
            // The box waits for the operator, so the normal pointer is given back before it opens;
            // this branch returns before the reset at the end.
            Screen::setMousePointer(Pointer::Default);
            MsgBox(told, Msg::Critical, QStringLiteral("Login"));
            return;
        }
        if (OperatorSecurity().Validate(txtUserName->text(), txtPassword->text())) {
            // The password was checked; a later table missing leaves the operator without rights, and he is told.
            if (const QString table = OperatorSecurity().UnreadTable(); !table.isEmpty())
                MsgBox(rtnUnreadTableText(table, QStringLiteral("the rights of your security level were not read: "
                                                                "you are logged in without rights")),
                       Msg::Exclamation, QStringLiteral("Login"));
            // The main window is shown before this form is unloaded, so the program always has a
            // window open in between; by default a Qt application ends when its last window
            // closes.
            forms::frmContainer().Show(ShowStyle::Modeless);
            // What runs after this uses no member of the form, only the screen's pointer. Keep it
            // so when adding steps.
            Unload();
        } else {
            MsgBox(QStringLiteral("You have entered an Invalid Password !"), Msg::Information, QStringLiteral("Login"));
            // The refused password stays in the field but is selected, so the next typing replaces
            // it.
            basEnhanceControl::SelectAllText(txtPassword);
        }
        Screen::setMousePointer(Pointer::Default);
    });
    // A failure on the way leaves the pointer as it was set; the operator gets it back.
    if (Screen::MousePointer() != Pointer::Default)
        Screen::setMousePointer(Pointer::Default);
}

// Does the same as the close box: the form is unloaded without any check of what was typed.
void frmLogIn::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmLogIn.cmdCancel_Click"), [&] { Unload(); });
}

void frmLogIn::cmdExit_Click()
{
    common::trap(QStringLiteral("frmLogIn.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
