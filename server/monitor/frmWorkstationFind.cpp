/*
 * Looks up a workstation icon by the start of its caption and moves the monitor list's selection
 * to it. The constructor lays out the dialog, and Form_Load then borrows its pictures from the
 * monitor form. The Find Now button and the Enter key both end in cmdFind_Click, which asks
 * firstMatch for the icon and works directly on the monitor's list. Cancel, the close box and
 * Escape unload the dialog and leave that selection as it was.
 */
#include "server/monitor/frmWorkstationFind.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 4980, FormHeight = 2790, FormLeft = 4215, FormTop = 3210;
constexpr OleColor WindowColor = RGB(247, 247, 239);
constexpr OleColor TitleColor = RGB(41, 92, 91);
constexpr OleColor PaleColor = RGB(198, 190, 181);

// The background is transparent so that the title band or the frame behind the text shows through.
QLabel* label(QWidget* parent, const char* name, const QString& text, const StdFont& font, OleColor colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(colour).name()));
    return l;
}

// The size is the same for each button, so the caller gives only the place, in twips within the
// parent.
advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setFont(StdFont(QStringLiteral("Arial"), 9, true));
    b->setBackColor(RGB(64, 64, 64));
    b->setForeColor(RGB(255, 255, 255));
    b->setHighlightColor(RGB(255, 255, 0));
    b->setAlignment(2); // centred
    placeTwips(b, left, top, 1140, 375);
    return b;
}

// The icon of the lowest PC number whose caption begins with `text`, letter case aside; an empty text finds the
// first. The PC numbers are walked, not the list's rows: a sorted list still finds PC 1 before PC 2.
ListItem* firstMatch(const frmWorkstation& monitor, const QString& text)
{
    // The number of icons serves as the highest PC number, which holds as long as the PCs are
    // numbered from 1 without gaps. A number without an icon is passed over.
    const int count = monitor.lvMain->ListItems().Count();
    // With the captions PC1 and PC10, the text pc1 fits both, and the walk stops at PC 1.
    for (int n = 1; n <= count; ++n)
        if (ListItem* icon = monitor.PCIcon(qint16(n)); icon && icon->Text().startsWith(text, Qt::CaseInsensitive))
            return icon;
    // An empty list ends here as well, even for an empty text.
    return nullptr;
}

} // namespace

// The function given to imgFind makes labels on the form itself; the two pictures used are made in
// the loop below instead, because they belong inside fraFind.
frmWorkstationFind::frmWorkstationFind() : imgFind(QStringLiteral("imgFind"), [this](int) { return new QLabel(this); })
{
    setObjectName(QStringLiteral("frmWorkstationFind"));
    setCaption(QStringLiteral("Find PC..."));
    setBorderless(true);
    // Shown without an owner, it has no task of its own all the same.
    setShowInTaskbar(false);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());
    // The dialog opens at a fixed place, whatever the position of the monitor window.
    Move(FormLeft, FormTop);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, 0, 0, FormWidth, 345);
    imgTitle = new QLabel(this);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setAlignment(Qt::AlignCenter);
    imgTitle->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(imgTitle, 60, 45, 255, 255);
    // The leading blanks keep the words clear of imgTitle, which covers the left end of this
    // label.
    lblWorkstationFind = label(this, "lblWorkstationFind", QStringLiteral("         Find PC..."),
                               StdFont(QStringLiteral("Arial"), 9, true), RGB(255, 255, 255));
    // Ends at 4560 twips, short of the close box that starts at 4605, so dragging the title and
    // closing do not compete for the same spot.
    placeTwips(lblWorkstationFind, 0, 45, FormWidth - 420, 255);
    dragBy(lblWorkstationFind);
    // The label was created later over the same corner and would otherwise lie on top of the
    // picture.
    imgTitle->raise();
    cmdExit = closeBox(this, TitleColor, FormWidth - 375);

    fraFind = new QFrame(this);
    fraFind->setObjectName(QStringLiteral("fraFind"));
    fraFind->setFrameShape(QFrame::Box);
    // The selector names the object because a QLabel is a QFrame too: without the name, the labels
    // inside would be given the border as well.
    fraFind->setStyleSheet(QStringLiteral("QFrame#fraFind { border: 1px solid #a8a8a0; background: transparent; }"));
    // The frame is 4740 by 2205 twips and ends at 2670, which leaves 120 below it, the same margin
    // as at the sides.
    placeTwips(fraFind, 120, 465, FormWidth - 240, FormHeight - 585);

    for (int i = 0; i <= 1; ++i) {
        auto* picture = new QLabel(fraFind);
        picture->setAlignment(Qt::AlignCenter);
        picture->setStyleSheet(QStringLiteral("background: transparent;"));
        imgFind.Add(i, picture);
    }
    placeTwips(&imgFind(0), 150, 180, 600, 600);
    // Overlaps the lower right corner of the large picture, which reaches 750 across and 780 down;
    // being created second, it lies in front.
    placeTwips(&imgFind(1), 570, 600, 300, 300);

    lblPCName = label(fraFind, "lblPCName", QStringLiteral("PC Name :"), StdFont(QStringLiteral("Arial"), 9, true),
                      RGB(0, 0, 0));
    placeTwips(lblPCName, 1020, 210, 1500, 255);
    txtFind = new QLineEdit(fraFind);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    placeTwips(txtFind, 1020, 480, 3480, 345);

    lblBack =
        label(fraFind, "lblBack", QStringLiteral("FIND PC"), StdFont(QStringLiteral("Arial"), 15.75, true), PaleColor);
    lblBack->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    placeTwips(lblBack, 150, 1395, 2040, 600);
    // The large text reaches 2190 across and starts at 1395, while the Find Now button starts at
    // 2160 and reaches down to 1455. Lowering the text keeps it behind the button where they meet.
    lblBack->lower();

    cmdFind = button(fraFind, "cmdFind", QStringLiteral("Find Now"), 2160, 1080);
    cmdFind->setPlaySound(false);
    cmdCancel = button(fraFind, "cmdCancel", QStringLiteral("Cancel"), 3360, 1080);

    setTabOrder(txtFind, cmdFind);
    setTabOrder(cmdFind, cmdCancel);
    connect(cmdFind, &advCommandButton::Click, this, &frmWorkstationFind::cmdFind_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmWorkstationFind::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationFind::cmdExit_Click);
    // The key code is passed on by reference, so that a handler setting it to 0 changes the
    // sender's value.
    connect(KeyEvents::of(txtFind), &KeyEvents::KeyPress, this, [this](int& KeyAscii) { txtFind_KeyPress(KeyAscii); });
}

frmWorkstationFind::~frmWorkstationFind() = default;

// The pictures are the monitor's own: a workstation free and one in use.
void frmWorkstationFind::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationFind.Form_Load"), [&] {
        const frmWorkstation& monitor = forms::frmWorkstation();
        imgTitle->setPixmap(monitor.imgSmall->pixmap(1));
        imgFind(0).setPixmap(monitor.imgLarge->pixmap(1));
        imgFind(1).setPixmap(monitor.imgSmall->pixmap(3));
        txtFind->setFocus();
    });
}

void frmWorkstationFind::cmdFind_Click()
{
    common::trap(QStringLiteral("frmWorkstationFind.cmdFind_Click"), [&] {
        frmWorkstation& monitor = forms::frmWorkstation();
        // The text is compared as typed, leading and trailing blanks included.
        ListItem* found = firstMatch(monitor, txtFind->text());
        if (!found) {
            MsgBox(QStringLiteral("No Match Found !"), Msg::OKOnly | Msg::Information, QStringLiteral("Find..."));
            txtFind->setSelection(0, int(txtFind->text().size())); // typing replaces it
            return;
        }
        // The dialog leaves the screen before the list takes the focus, and is unloaded only as
        // the last step.
        Hide();
        monitor.lvMain->setFocus();
        // The old selection is cleared before the new one is set: when the icon found is already
        // the current one, the reverse order would leave it unselected. With no current item there
        // is nothing to clear.
        if (ListItem* current = monitor.lvMain->SelectedItem())
            current->setSelected(false);
        found->EnsureVisible();
        found->setSelected(true);
        Unload();
    });
}

void frmWorkstationFind::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmWorkstationFind.cmdCancel_Click"), [&] { Unload(); });
}

void frmWorkstationFind::cmdExit_Click()
{
    common::trap(QStringLiteral("frmWorkstationFind.cmdExit_Click"), [&] { Unload(); });
}

void frmWorkstationFind::txtFind_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationFind.txtFind_KeyPress(KeyAscii)"),
                 [&] {
                     // 13 is Enter and 27 is Escape. The code is set to 0 before acting, so the
                     // key counts as used up whether the dialog then closes or stays open with its
                     // message; other keys go on to the field unchanged.
                     if (KeyAscii == 13) {
                         KeyAscii = 0;
                         cmdFind_Click();
                     } else if (KeyAscii == 27) {
                         KeyAscii = 0;
                         Unload();
                     }
                 },
                 {KeyAscii});
}

} // namespace marlbeck
