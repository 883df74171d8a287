#include "server/monitor/frmWorkstationChangePC.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/net/Winsock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"

#include <QLabel>
#include <QScopeGuard>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 7770, FormHeight = 5805;

QLabel* label(QWidget* parent, const char* name, const QString& text, const StdFont& font, int left, int top, int width,
              int height)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* b = new advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    b->setBackColor(RGB(0xDE, 0xDB, 0xCE));
    b->setAlignment(2); // centred
    b->setPlaySound(false);
    placeTwips(b, left, 5340, 915, 285);
    return b;
}

bool runningSession(const clsPC& record)
{
    return record.Status() == pcInUseMember || record.Status() == pcInUseNonMember;
}

} // namespace

frmWorkstationChangePC::frmWorkstationChangePC()
{
    setObjectName(QStringLiteral("frmWorkstationChangePC"));
    setCaption(QStringLiteral("Change PC"));
    setBorderless(true);
    setBackColor(RGB(0xF7, 0xF7, 0xEF));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), RGB(0x29, 0x5C, 0x5B), 0, 0, 9840, 345);
    lblWorkstationChangePC =
        label(this, "lblWorkstationChangePC", QString(), StdFont(QStringLiteral("Arial"), 9), 0, 0, 9795, 315);
    dragBy(lblWorkstationChangePC);
    cmdExit = new advCommandButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    cmdExit->setCaption(QStringLiteral("r"));
    cmdExit->setBackColor(RGB(0xC6, 0xBE, 0xB5));
    cmdExit->setAlignment(2); // centred: the box is barely wider than its glyph
    placeTwips(cmdExit, 7500, 60, 225, 225);

    Shape1 = new Shape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setBorderColor(RGB(0x40, 0x40, 0x40));
    placeTwips(Shape1, 90, 420, 7605, 4755);
    StdFont heading(QStringLiteral("Arial"), 9, true);
    heading.Underline = true;
    Label4 = label(this, "Label4", QStringLiteral("CHANGE PC"), heading, 360, 600, 1665, 255);
    imgPC = label(this, "imgPC", QString(), StdFont(), 1200, 1860, 480, 480);
    lblPC = label(this, "lblPC", QStringLiteral("Station1"), StdFont(QStringLiteral("Arial"), 9, true), 570, 2490, 1695,
                  270);
    lblPC->setAlignment(Qt::AlignCenter);
    lblPC->setStyleSheet(QStringLiteral("background: #FFFFC0; border: 1px solid black;"));
    Label3 = label(this, "Label3", glyphText(QStringLiteral("Webdings"), QStringLiteral("q")),
                   StdFont(QStringLiteral("Webdings"), 60), 2580, 1800, 1335, 1215);
    Label3->setStyleSheet(QStringLiteral("color: #404040; background: transparent;"));
    Label3->setAlignment(Qt::AlignCenter);
    Label1 = label(this, "Label1", QStringLiteral("PC list :"), StdFont(QStringLiteral("Arial"), 8.25, true), 4200, 570,
                   1665, 255);
    lvChangePC = new ListView(this);
    lvChangePC->setObjectName(QStringLiteral("lvChangePC"));
    lvChangePC->setLabelEdit(ListLabelEdit::Manual);
    placeTwips(lvChangePC, 4170, 840, 2745, 3555);
    Label2 = label(this, "Label2", QStringLiteral("CHANGE PC"), StdFont(QStringLiteral("Arial"), 15.75, true), 5490,
                   4710, 1935, 345);
    Label2->setStyleSheet(QStringLiteral("color: #C6BEB5; background: #F7F7EF;"));
    cmdApply = button(this, "cmdApply", QStringLiteral("&OK"), 5490);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), 6510);

    connect(cmdApply, &advCommandButton::Click, this, &frmWorkstationChangePC::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmWorkstationChangePC::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationChangePC::cmdExit_Click);
    connect(lvChangePC, &ListView::DblClick, this, &frmWorkstationChangePC::lvChangePC_DblClick);
    connect(lvChangePC, &ListView::KeyPress, this, &frmWorkstationChangePC::lvChangePC_KeyPress);
}

frmWorkstationChangePC::~frmWorkstationChangePC() = default;

void frmWorkstationChangePC::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.Form_Load"), [&] {
        m_recovery = std::make_unique<clsRecovery>();
        // It waits for the operator's choice: the monitor it moves a session of never covers it.
        setStandsAbove(forms::Loaded<frmWorkstation>());
        LoadList();
        // The operator picks the target with the arrows and Enter as soon as the dialog shows.
        lvChangePC->setFocus();
    });
}

void frmWorkstationChangePC::Form_Unload(int& cancel)
{
    m_recovery.reset();
}

// One item per workstation in PC-number order, with the picture of its state; its tag is its PC number.
void frmWorkstationChangePC::LoadList()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.LoadList"), [&] {
        const frmWorkstation& monitor = forms::frmWorkstation();
        lvChangePC->setIcons(monitor.imgLarge);
        lvChangePC->setSmallIcons(monitor.imgSmall);
        const clsPCs& records = PCs();
        for (qint32 i = 1; i <= records.Count(); ++i) {
            const std::shared_ptr<clsPC> record = records.Item(i);
            const qint16 picture = frmWorkstation::PictureOf(*record);
            ListItem* item = lvChangePC->ListItems().Add(0, record->Caption(), record->Caption(), picture, picture);
            item->setTag(qint16(i));
        }
    });
}

void frmWorkstationChangePC::cmdApply_Click()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.cmdApply_Click"), [&] { ChangePC(); });
}

void frmWorkstationChangePC::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.cmdCancel_Click"),
                 [&] { common::SoundPlayer().PlaySound(common::SoundEnum::Cancel); });
}

void frmWorkstationChangePC::cmdExit_Click()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.cmdExit_Click"), [&] { Unload(); });
}

void frmWorkstationChangePC::lvChangePC_DblClick()
{
    common::trap(QStringLiteral("frmWorkstationChangePC.lvChangePC_DblClick"), [&] { ChangePC(); });
}

// Any character key starts the move: Enter, Escape, Space, letters and digits alike.
void frmWorkstationChangePC::lvChangePC_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationChangePC.lvChangePC_KeyPress(KeyAscii)"), [&] { ChangePC(); },
                 {KeyAscii});
}

// The source is the workstation of the monitor's selected icon at this moment, the target the one picked in the
// list; both are found by their PC numbers, whatever order the monitor's list is sorted in.
void frmWorkstationChangePC::ChangePC()
{
    // Whatever ends the move (done, refused or failed), the dialog goes: left loaded and hidden, it would hold the
    // workstations of its list where nobody sees them.
    const auto unload = qScopeGuard([this] {
        if (isLoaded())
            Unload();
    });
    common::trap(QStringLiteral("frmWorkstationChangePC.ChangePC"), [&] {
        Hide();
        frmWorkstation& monitor = forms::frmWorkstation();
        const ListItem* picked = lvChangePC->SelectedItem();
        const ListItem* sourceIcon = monitor.lvMain->SelectedItem();
        if (!picked || !sourceIcon)
            Error::raise(ErrNo::ObjectVariableNotSet);
        const qint16 s = frmWorkstation::PCNumberOf(sourceIcon);
        const qint16 t = qint16(picked->Tag().toInt());
        const ListItem* targetIcon = monitor.PCIcon(t);
        if (!targetIcon)
            Error::raise(ErrNo::ObjectVariableNotSet);
        const std::shared_ptr<clsPC> source = PCs().Item(s), target = PCs().Item(t);
        // A selection moved meanwhile to a workstation without a session must not move a free or damaged state.
        if (!runningSession(*source)) {
            MsgBox(QStringLiteral("You must LOG IN before you can use this functions."), Msg::Information,
                   QStringLiteral("Log In"));
            return;
        }
        if (target->Status() != pcAvailable) {
            MsgBox(QStringLiteral("This PC is NOT Available !"), Msg::Information | Msg::OKOnly,
                   QStringLiteral("Change PC"));
            return;
        }
        for (const qint16 held : {s, t})
            if (frmCashier::Serving(held)) {
                MsgBox(HeldOpenText(QStringLiteral("The session could not be moved"), QStringLiteral("cashier"),
                                    PCs().Item(held)->Caption()),
                       Msg::Exclamation | Msg::OKOnly, QStringLiteral("Change PC"));
                return;
            }
        // A booked settlement whose reset the file refused left its lines and mark on the target: they go first, so
        // a restart cannot take the moved session for the paid one.
        clsBill from(s, *source, *m_recovery), to(t, *target, *m_recovery);
        to.CompleteSettlement();
        // The file first, in one write: a refusal (traced) moves nothing, so memory never differs from the file, and
        // the operator is told as the bill changes tell.
        if (!from.MoveTo(to)) {
            MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
            Unload();
            return;
        }
        monitor.SetPCPicture(t, monitor.PCPicture(s));
        monitor.SetPCPicture(s, 1);
        // Both clients are told, as an opening tells one, the counter held up by neither: the source locked and the
        // target unlocked at once, the source first so that the session is never usable on both; the target's status
        // follows a second later. A workstation that is not connected is a message to the operator, which comes after
        // the other has been told, not once he has closed it.
        const auto connected = [](const WinsockPtr& on) { return on && on->State() == sck::Connected; };
        if (!connected(source->ActiveWinsock()) && connected(target->ActiveWinsock())) {
            UnlockSession(target);
            SendLocked(*source);
        } else {
            SendLocked(*source);
            UnlockSession(target);
        }
        MsgBox(sourceIcon->Text().toUpper() + QStringLiteral(" has successfully changed to ") +
                   targetIcon->Text().toUpper() + QStringLiteral(" !"),
               Msg::Information | Msg::OKOnly, QStringLiteral("PC Changed"));
        Unload();
    });
}

} // namespace marlbeck
