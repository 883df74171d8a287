/*
 * Builds the shared controls of the setting forms and handles the server address a user types into
 * them. Each builder creates a child of the given parent, which then owns it, and places it in
 * twips. The address functions depend on the mask and the blank prompt character that addressBox
 * sets, since they read the box's text with its blanks and dots. The last functions turn a refused
 * or failed save into a message box.
 */
#include "client/SettingControls.h"

#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tallisk::SettingControls {

using namespace platform;

namespace {
// What the masked box reads when nothing is typed: four groups of three blanks and three dots, 15
// characters. It must match the mask and prompt character in addressBox, or an empty address is no
// longer noticed.
const QString EmptyAddress = QStringLiteral("   .   .   .   ");
} // namespace

// The close button is handed back through closeButton, which must not be null, and no click action
// is attached to it here.
QLabel* titleStrip(Form* form, const QString& title, int widthTwips, controls::advCommandButton** closeButton)
{
    auto* band = new Shape(form);
    band->setObjectName(QStringLiteral("shpTitle"));
    band->setBorderStyle(0);
    band->setFillStyle(Fill::Solid);
    band->setFillColor(StripColor);
    placeTwips(band, 0, 0, widthTwips, StripHeight);

    // The caption is created after the band, so it lies above it. At a width of 6000 it spans 120
    // to 5520, clear of the button that starts at 5595.
    QLabel* caption = label(form, "lblTitle", title, 120, 45, widthTwips - 600, 255);
    caption->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    // This replaces the style sheet set by label, so the transparent background has to be given
    // again or the band's colour could be hidden.
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    form->dragBy(caption);

    auto* close = new controls::advCommandButton(form);
    close->setObjectName(QStringLiteral("cmdExit"));
    close->setFont(StdFont(QStringLiteral("Webdings"), 12));
    // In Webdings the letter r is drawn as a cross.
    close->setCaption(QStringLiteral("r"));
    close->setBackColor(StripColor);
    close->setForeColor(0xFFFFFF);
    close->setHighlightColor(0xFFFFFF);
    close->setToolTipText(QStringLiteral("Close"));
    placeTwips(close, widthTwips - 405, 0, 375, StripHeight);
    *closeButton = close;
    return caption;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
              Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(alignment);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

// The size is fixed at 3000 by 300 twips, so a longer text is cut off.
QLabel* heading(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    QLabel* l = label(parent, name, text, left, top, 3000, 300);
    l->setFont(StdFont(QStringLiteral("Arial"), 9.75, true).toQFont());
    l->setStyleSheet(QStringLiteral("color: rgb(20, 60, 112); background: transparent;"));
    return l;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                   int width, int height)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    b->setCaption(caption);
    b->setBackColor(ButtonColor);
    b->setHighlightColor(0);
    b->setAlignment(2);
    placeTwips(b, left, top, width, height);
    return b;
}

MaskEdBox* addressBox(QWidget* parent, int left, int top)
{
    auto* box = new MaskEdBox(parent);
    box->setObjectName(QStringLiteral("txtServerIP"));
    box->setPromptChar(QLatin1Char(' '));
    box->setMask(QStringLiteral("999.999.999.999"));
    box->setFont(StdFont(QStringLiteral("Courier New"), 9).toQFont());
    placeTwips(box, left, top, 1935, 315);
    return box;
}

QString TypedAddress(const MaskEdBox* address)
{
    QString typed = address->Text();
    typed.remove(u' ');
    if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
        return QString();
    return typed;
}

QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    placeTwips(box, left, top, width, 315);
    return box;
}

// Only the box of the chosen mode is read; the other pointer is not touched. The result is false
// whichever answer the user gives, and Yes merely moves to the box first.
bool ValidateServerAddress(bool byAddress, MaskEdBox* address, QLineEdit* name,
                           const std::function<void(QWidget*)>& goToBox)
{
    // The comparison is exact, so a single typed digit already counts as an entered address.
    if (byAddress && address->Text() == EmptyAddress) {
        if (MsgBox(QStringLiteral("You must enter the Server IP address in order to connected to Server System.\r\n"
                                  "Do you want to enter Server IP Address now ?"),
                   Msg::YesNo | Msg::Question, QStringLiteral("Server IP")) == Msg::Yes)
            goToBox(address);
        return false;
    }
    if (!byAddress && name->text().isEmpty()) {
        if (MsgBox(QStringLiteral("You must enter the Server Name in order to connected to Server System.\r\n"
                                  "Do you want to enter Server Name now ?"),
                   Msg::YesNo | Msg::Question, QStringLiteral("Server Name")) == Msg::Yes)
            goToBox(name);
        return false;
    }
    return true;
}

void ShowRefusal(const SettingSave::Refusal& refusal)
{
    MsgBox(refusal.prompt, refusal.style, refusal.title);
}

bool WriteOrTell(const SettingValues& values)
{
    if (SettingSave::Write(values))
        return true;
    // The reason is asked for only after Write has failed, and the caller learns of the failure
    // from the false result.
    MsgBox(SettingSave::WriteFailure(), Msg::Exclamation, QStringLiteral("Update"));
    return false;
}

} // namespace tallisk::SettingControls
