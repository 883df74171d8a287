// The monitor's command menu, shown by a right click on an icon: the commands sent to a workstation, the damaged
// mark and the find dialog; and the opening of the action panel beside an icon.
#include "server/monitor/frmWorkstation.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstationFind.h"
#include "server/monitor/frmWorkstationMenu.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsServerProtocol.h"

#include <QAction>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace marlbeck {

using namespace platform;

namespace {

// The six commands a workstation can be sent from the menu.
enum Command : int { Lock, Unlock, LogOff, Restart, ShutDown, Force };

QAction* entry(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void frmWorkstation::rtnBuildCommandMenu()
{
    mnuWorkstation = new QMenu(this);
    mnuWorkstation->setObjectName(QStringLiteral("mnuWorkstation"));
    // The shortcut is only shown: the list itself takes Ctrl+F.
    mnuFind = entry(mnuWorkstation, "mnuFind", QStringLiteral("Find PC...\tCtrl+F"));
    mnuWorkstation->addSeparator();
    mnuLock = entry(mnuWorkstation, "mnuLock", QStringLiteral("Lock"));
    mnuUnlock = entry(mnuWorkstation, "mnuUnlock", QStringLiteral("Unlock"));
    mnuLogOff = entry(mnuWorkstation, "mnuLogOff", QStringLiteral("LogOff"));
    mnuRestart = entry(mnuWorkstation, "mnuRestart", QStringLiteral("Restart"));
    mnuShutDown = entry(mnuWorkstation, "mnuShutDown", QStringLiteral("ShutDown"));
    mnuForce = entry(mnuWorkstation, "mnuForce", QStringLiteral("Force"));
    mnuWorkstation->addSeparator();
    mnuDown = entry(mnuWorkstation, "mnuDown", QStringLiteral("Mark As Damaged"));
    mnuDown->setCheckable(true);

    connect(mnuFind, &QAction::triggered, this, &frmWorkstation::mnuFind_Click);
    connect(mnuLock, &QAction::triggered, this, &frmWorkstation::mnuLock_Click);
    connect(mnuUnlock, &QAction::triggered, this, &frmWorkstation::mnuUnlock_Click);
    connect(mnuLogOff, &QAction::triggered, this, &frmWorkstation::mnuLogOff_Click);
    connect(mnuRestart, &QAction::triggered, this, &frmWorkstation::mnuRestart_Click);
    connect(mnuShutDown, &QAction::triggered, this, &frmWorkstation::mnuShutDown_Click);
    connect(mnuForce, &QAction::triggered, this, &frmWorkstation::mnuForce_Click);
    connect(mnuDown, &QAction::triggered, this, &frmWorkstation::mnuDown_Click);
}

void frmWorkstation::mnuFind_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuFind_Click"),
                 [&] { forms::frmWorkstationFind().Show(ShowStyle::Modeless); });
}

// The command goes to the connection of the workstation SelectedPC(1); a lock or unlock is kept by its record and
// the recovery file too, so that the workstation gets it again when it comes back. Without a connection, or on one
// that has closed, the operator is told.
void frmWorkstation::rtnConnectionCommand(const QString& procedure, int command)
{
    common::trap(procedure, [&] {
        const std::shared_ptr<clsPC> r = PCs().Item(SelectedPC()(1));
        const WinsockPtr connection = r->ActiveWinsock();
        clsServerProtocol& sender = ProtocolSender();
        switch (command) {
        case Lock:
        case Unlock:
            CommandLock(*r, command == Lock);
            break;
        case LogOff:
            sender.ShutDown(sdLogOff, connection);
            break;
        case Restart:
            sender.ShutDown(sdRestart, connection);
            break;
        case ShutDown:
            sender.ShutDown(sdShutDown, connection);
            break;
        case Force:
            sender.ShutDown(sdForce, connection);
            break;
        default:
            break;
        }
    });
}

void frmWorkstation::mnuLock_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuLock_Click"), Lock);
}

void frmWorkstation::mnuUnlock_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuUnlock_Click"), Unlock);
}

void frmWorkstation::mnuLogOff_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuLogOff_Click"), LogOff);
}

void frmWorkstation::mnuRestart_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuRestart_Click"), Restart);
}

void frmWorkstation::mnuShutDown_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuShutDown_Click"), ShutDown);
}

void frmWorkstation::mnuForce_Click()
{
    rtnConnectionCommand(QStringLiteral("frmWorkstation.mnuForce_Click"), Force);
}

// Each selected icon is toggled by its own mark. Removing the mark gives the workstation back the status of its
// session in the recovery file, so a running session is offered its LOG OUT again and no later session takes over
// its charges. The marks of all the selected icons are saved as one change before the records and icons show them.
void frmWorkstation::mnuDown_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuDown_Click"), [&] {
        if (!lvMain->SelectedItem())
            return;
        clsWorkstation& table = WorkstationList();
        std::vector<std::pair<platform::ListItem*, std::shared_ptr<clsPC>>> toggled;
        for (const auto& icon : lvMain->ListItems())
            if (icon->Selected())
                toggled.emplace_back(icon.get(), PCs().Item(PCNumberOf(icon.get())));
        table.BeginBatch();
        for (const auto& [icon, record] : toggled)
            table.setMarkAsDamaged(record->Index(), !record->MarkAsDamaged());
        if (!table.CommitBatch())
            return;
        // The sessions of the icons unmarked, read from the recovery file at once.
        std::vector<qint16> unmarked;
        for (const auto& [icon, record] : toggled)
            if (record->MarkAsDamaged())
                unmarked.push_back(record->Index());
        const std::vector<PCStatus> sessions = clsRecovery().RecoveryStatuses(unmarked);
        size_t next = 0;
        for (const auto& [icon, record] : toggled) {
            if (record->MarkAsDamaged()) {
                record->setMarkAsDamaged(false);
                record->setStatus(sessions[next++]);
                const qint16 picture = PictureOf(*record);
                icon->setIcon(picture);
                icon->setSmallIcon(picture);
            } else {
                icon->setIcon(2);
                icon->setSmallIcon(2);
                record->setMarkAsDamaged(true);
                record->setStatus(pcDamaged);
            }
        }
    });
}

void frmWorkstation::rtnShowMenu()
{
    common::trap(QStringLiteral("frmWorkstation.rtnShowMenu"), [&] {
        if (SelectedPC().UBound() > 2)
            return; // several workstations selected: no panel
        const qint16 W = SelectedPC()(1);
        // The panel is for the focused icon or, with none focused, for the one icon selected. As the start leaves
        // the list there is neither, and the selection still names PC 1 from the load: the operator chose nothing.
        const ListItem* icon = lvMain->SelectedItem();
        if (!icon) {
            icon = PCIcon(W);
            const auto& icons = lvMain->ListItems();
            if (!icon || !icon->Selected() ||
                std::count_if(icons.begin(), icons.end(), [](const auto& i) { return i->Selected(); }) != 1)
                return;
        }
        const std::shared_ptr<clsPC> r = PCs().Item(W);
        if (r->MarkAsDamaged()) {
            MsgBox(QStringLiteral("The PC are marked as Damaged.\r\nTo use it, please remove the MarkAsDamaged "
                                  "Setting."),
                   Msg::OKOnly | Msg::Information, QStringLiteral("Damaged"));
            return;
        }
        common::SoundPlayer().PlaySound(common::SoundEnum::Chimes);
        lvMain->setHideSelection(false);

        frmWorkstationMenu& panel = forms::frmWorkstationMenu();
        panel.lblPC->setText(icon->Text());
        panel.imgPC->setPixmap(imgLarge->pixmap(icon->Icon()));
        // Its top-left corner at the icon's bottom-right corner, moved up or left just enough to be seen whole on the
        // monitor's screen.
        int left = Left() + leftTwips(lvMain) + icon->Left() + icon->Width();
        int top = Top() + topTwips(lvMain) + icon->Top() + icon->Height();
        if (const QScreen* shown = screen()) {
            const QRect area = shown->availableGeometry();
            left =
                std::max(pixelsToTwips(area.left()), std::min(left, pixelsToTwips(area.right() + 1) - panel.Width()));
            top = std::max(pixelsToTwips(area.top()), std::min(top, pixelsToTwips(area.bottom() + 1) - panel.Height()));
        }
        panel.Move(left, top);
        const qint32 status = r->Status();
        if (status == pcAvailable || (status >= pcDamaged && status <= pcInUseNonMember)) {
            const bool open = status == pcAvailable;
            panel.lblAction->setText(open ? QStringLiteral("OPEN ...") : QStringLiteral("SELECT ..."));
            panel.cmdTransaction(0).setCaption(open ? QStringLiteral("LOG IN") : QStringLiteral("LOG OUT"));
            for (int i = 1; i <= 3; ++i) {
                panel.cmdTransaction(i).setEnabled(!open);
                panel.lblNo(i).setEnabled(!open);
                panel.imgTransaction(i).setEnabled(!open);
            }
        }
        const qint32 payMethod = r->PayMethod();
        if (payMethod == pmPlayAndPay) {
            panel.lblLogin(1).hide();
            panel.txtLogin(1).hide();
        } else if (payMethod == pmDeposit || payMethod == pmPrepaid) {
            panel.lblLogin(1).setText(payMethod == pmDeposit ? QStringLiteral("Deposit :")
                                                             : QStringLiteral("Prepaid :"));
            panel.lblLogin(1).show();
            panel.txtLogin(1).show();
        }
        panel.Show(ShowStyle::Modal, this);
    });
}

} // namespace marlbeck
