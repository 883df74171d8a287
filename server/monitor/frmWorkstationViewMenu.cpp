// The monitor's view menu, shown by a right click beside the icons: the four views, locking the icons in their
// places and arranging them.
#include "server/monitor/frmWorkstation.h"

#include "common/Trap.h"
#include "platform/ui/ListView.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"

#include <QAction>
#include <QMenu>

namespace marlbeck {

using namespace platform;

namespace {

// The menu parents the action it adds, so the returned pointer stays valid as long as the menu
// does.
QAction* entry(QMenu* menu, const char* name, const char* caption, bool checkable = false)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

// The text of the "Status" column for a workstation's status; none for a status outside 0 to 3.
QString statusText(qint32 status)
{
    // The default case returns a null string, which rtnWriteStatusColumn tests with isNull() to
    // leave a cell untouched; a new status value needs a case here before its text can appear.
    switch (status) {
    case pcAvailable:
        return QStringLiteral("Available");
    case pcDamaged:
        return QStringLiteral("System Down");
    case pcInUseMember:
        return QStringLiteral("Member On Use");
    case pcInUseNonMember:
        return QStringLiteral("Non-Member On Use");
    default:
        return QString();
    }
}

} // namespace

// Builds the menu tree once and wires it. The handlers hang on triggered, which Qt sends when an
// entry is chosen but not when code calls setChecked, so rtnCheckView can move the mark without
// running a view handler.
void frmWorkstation::rtnBuildViewMenu()
{
    mnuListView = new QMenu(this);
    mnuListView->setObjectName(QStringLiteral("mnuListView"));
    mnuView = mnuListView->addMenu(QStringLiteral("View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    // These four are checkable but stand in no action group, so Qt flips only the mark of the
    // entry chosen; rtnCheckView sets all four to leave exactly one checked.
    mnuViewLargeIcon = entry(mnuView, "mnuViewLargeIcon", "LargeIcon", true);
    mnuViewSmallIcon = entry(mnuView, "mnuViewSmallIcon", "SmallIcon", true);
    mnuViewList = entry(mnuView, "mnuViewList", "List", true);
    mnuViewDetail = entry(mnuView, "mnuViewDetail", "Detail", true);
    mnuListView->addSeparator();
    mnuIconLock = entry(mnuListView, "mnuIconLock", "Lock I&cons");
    mnuIconUnlock = entry(mnuListView, "mnuIconUnlock", "Unlock I&cons");
    // Lock and Unlock take turns in the same place of the menu. It starts as for unlocked icons,
    // and rtnShowLock swaps the two.
    mnuIconUnlock->setVisible(false);
    mnuArrange = mnuListView->addMenu(QStringLiteral("Arrange &Icons"));
    mnuArrange->setObjectName(QStringLiteral("mnuArrange"));
    mnuArrTop = entry(mnuArrange, "mnuArrTop", "To &Top");
    mnuArrLeft = entry(mnuArrange, "mnuArrLeft", "To &Left");

    connect(mnuViewLargeIcon, &QAction::triggered, this, &frmWorkstation::mnuViewLargeIcon_Click);
    connect(mnuViewSmallIcon, &QAction::triggered, this, &frmWorkstation::mnuViewSmallIcon_Click);
    connect(mnuViewList, &QAction::triggered, this, &frmWorkstation::mnuViewList_Click);
    connect(mnuViewDetail, &QAction::triggered, this, &frmWorkstation::mnuViewDetail_Click);
    connect(mnuIconLock, &QAction::triggered, this, &frmWorkstation::mnuIconLock_Click);
    connect(mnuIconUnlock, &QAction::triggered, this, &frmWorkstation::mnuIconUnlock_Click);
    connect(mnuArrTop, &QAction::triggered, this, &frmWorkstation::mnuArrTop_Click);
    connect(mnuArrLeft, &QAction::triggered, this, &frmWorkstation::mnuArrLeft_Click);
}

// Sets every mark from one value, so choosing List while List is already shown, which makes Qt
// clear its mark, ends with the mark back on.
void frmWorkstation::rtnCheckView(int view)
{
    mnuViewLargeIcon->setChecked(view == ListViewStyle::Icon);
    mnuViewSmallIcon->setChecked(view == ListViewStyle::SmallIcon);
    mnuViewList->setChecked(view == ListViewStyle::List);
    mnuViewDetail->setChecked(view == ListViewStyle::Report);
}

// Changes the menu only; rtnLockIcons adds the list's drag mode. The submenu is disabled through
// its menuAction, which keeps To Top and To Left out of reach while the icons are locked.
void frmWorkstation::rtnShowLock(bool locked)
{
    mnuIconLock->setVisible(!locked);
    mnuIconUnlock->setVisible(locked);
    mnuArrange->menuAction()->setEnabled(!locked);
}

// Locked icons stay where they are: dragging one starts a drag and drop that no place takes.
void frmWorkstation::rtnLockIcons(bool locked)
{
    // Menu and drag mode change together here, so the entry on offer matches what the list does.
    rtnShowLock(locked);
    lvMain->setOLEDragMode(locked ? ListDragMode::Automatic : ListDragMode::Manual);
}

// Fills sub-item 1 of each icon from the workstation whose number PCNumberOf finds for it. A
// status without a text leaves the cell as it was instead of blanking it.
void frmWorkstation::rtnWriteStatusColumn()
{
    for (const auto& icon : lvMain->ListItems()) {
        const QString text = statusText(PCs().Item(PCNumberOf(icon.get()))->Status());
        if (!text.isNull())
            icon->setSubItems(1, text);
    }
}

// The list switches to the icon view before BindingIconPosition runs; the other three view
// handlers do not call it. The choice is stored and marked last, so an exception on the way leaves
// the stored view and the mark unchanged.
void frmWorkstation::mnuViewLargeIcon_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuViewLargeIcon_Click"), [&] {
        lvMain->setView(ListViewStyle::Icon);
        BindingIconPosition();
        AppOptions().setWSTIconView(ListViewStyle::Icon);
        rtnCheckView(ListViewStyle::Icon);
    });
}

void frmWorkstation::mnuViewSmallIcon_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuViewSmallIcon_Click"), [&] {
        lvMain->setView(ListViewStyle::SmallIcon);
        AppOptions().setWSTIconView(ListViewStyle::SmallIcon);
        rtnCheckView(ListViewStyle::SmallIcon);
    });
}

void frmWorkstation::mnuViewList_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuViewList_Click"), [&] {
        lvMain->setView(ListViewStyle::List);
        AppOptions().setWSTIconView(ListViewStyle::List);
        rtnCheckView(ListViewStyle::List);
    });
}

// The report view is the one that shows sub-items as columns, so the status texts are written
// afresh on each switch to it.
void frmWorkstation::mnuViewDetail_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuViewDetail_Click"), [&] {
        lvMain->setView(ListViewStyle::Report);
        AppOptions().setWSTIconView(ListViewStyle::Report);
        rtnCheckView(ListViewStyle::Report);
        rtnWriteStatusColumn();
    });
}

// The lock takes effect on the menu and the list first and is stored afterwards;
// mnuIconUnlock_Click keeps the same order.
void frmWorkstation::mnuIconLock_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuIconLock_Click"), [&] {
        rtnLockIcons(true);
        AppOptions().setWSTLockIcon(true);
    });
}

void frmWorkstation::mnuIconUnlock_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuIconUnlock_Click"), [&] {
        rtnLockIcons(false);
        AppOptions().setWSTLockIcon(false);
    });
}

// Arranging once: the list's own arrangement, then off again, so that the icons can be moved from there.
void frmWorkstation::mnuArrTop_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuArrTop_Click"), [&] {
        lvMain->setArrange(ListArrange::AutoTop);
        lvMain->setArrange(ListArrange::None);
    });
}

// The same two steps as mnuArrTop_Click with the left arrangement; rtnShowLock disables the
// submenu holding both while the icons are locked.
void frmWorkstation::mnuArrLeft_Click()
{
    common::trap(QStringLiteral("frmWorkstation.mnuArrLeft_Click"), [&] {
        lvMain->setArrange(ListArrange::AutoLeft);
        lvMain->setArrange(ListArrange::None);
    });
}

} // namespace marlbeck
