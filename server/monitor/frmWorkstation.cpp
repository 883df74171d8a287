// The monitor window: its controls, loading and unloading, the icons of the workstations with their pictures
// and places, and the buttons of its title strip.
#include "server/monitor/frmWorkstation.h"

#include "platform/runtime/Prompts.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstationLegend.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/frmContainer.h"

#include <QImage>

// The status pictures are built into the program (resources/monitor.qrc).
static void rtnInitMonitorPictures()
{
    Q_INIT_RESOURCE(monitor);
}

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 9795, FormHeight = 7950;
constexpr int StripHeight = 345;
constexpr OleColor StripColor = RGB(41, 92, 91);
constexpr OleColor WindowColor = RGB(245, 241, 235);
// The list's design place, under the title strip.
constexpr int ListLeft = 0, ListTop = 330, ListWidth = 9825, ListHeight = 7575;

void loadStatusPictures(ImageList& list, const char* size)
{
    rtnInitMonitorPictures();
    for (int picture = 1; picture <= 4; ++picture)
        list.Add(Picture::fromImage(QImage(QStringLiteral(":/monitor/status-%1-%2.png").arg(picture).arg(size))));
}

advCommandButton* stripButton(QWidget* parent, const char* name, const char* glyph, const char* toolTip)
{
    advCommandButton* b = glyphButton(parent, name, QString::fromLatin1(glyph), 14.25, StripColor);
    if (toolTip)
        b->setToolTipText(QString::fromLatin1(toolTip));
    return b;
}

} // namespace

frmWorkstation::frmWorkstation()
{
    setObjectName(QStringLiteral("frmWorkstation"));
    setCaption(QStringLiteral("Workstation"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // Its size is its buttons' to change: a window manager's maximise would spread it over the whole screen.
    setSizeFixedForOperator(true);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, 9810, StripHeight);

    cmdLegend = stripButton(this, "cmdLegend", "i", "Legend");
    placeTwips(cmdLegend, 0, 0, 375, 345);
    cmdMax = stripButton(this, "cmdMax", "1", "Max");
    cmdMax->setPlaySound(false);
    placeTwips(cmdMax, 9330, -30, 375, 345);
    cmdMin = stripButton(this, "cmdMin", "2", nullptr);
    cmdMin->setPlaySound(false);
    placeTwips(cmdMin, 9330, -30, 375, 345);
    cmdMin->hide();

    imgLarge = new ImageList(this);
    imgLarge->setObjectName(QStringLiteral("imgLarge"));
    loadStatusPictures(*imgLarge, "large");
    imgSmall = new ImageList(this);
    imgSmall->setObjectName(QStringLiteral("imgSmall"));
    loadStatusPictures(*imgSmall, "small");

    lvMain = new ListView(this);
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvMain->setMultiSelect(true);
    lvMain->ColumnHeaders().Add(0, QString(), QStringLiteral("PC Name"), 2400);
    lvMain->ColumnHeaders().Add(0, QString(), QStringLiteral("Status"), 2400);
    placeTwips(lvMain, ListLeft, ListTop, ListWidth, ListHeight);

    rtnBuildViewMenu();
    rtnBuildCommandMenu();
    rtnConnectList();
    connect(cmdMax, &advCommandButton::Click, this, &frmWorkstation::cmdMax_Click);
    connect(cmdMin, &advCommandButton::Click, this, &frmWorkstation::cmdMin_Click);
    connect(cmdLegend, &advCommandButton::Click, this, &frmWorkstation::cmdLegend_Click);
}

frmWorkstation::~frmWorkstation() = default;

void frmWorkstation::Form_Load()
{
    const bool loaded = common::trap(QStringLiteral("frmWorkstation.Form_Load"), [&] {
        lvMain->setIcons(imgLarge);
        lvMain->setSmallIcons(imgSmall);
        // The first use of the records builds them from the table and the recovery file.
        for (qint32 n = 1; n <= PCs().Count(); ++n)
            AddWorkstation(qint16(n));
        const int view = AppOptions().WSTIconView();
        lvMain->setView(view);
        if (view == ListViewStyle::Report)
            mnuViewDetail_Click();
        BindingIconPosition();
        SelectedPC().assign({1});
        if (AppOptions().WSTLockIcon())
            rtnLockIcons(true);
    });
    if (loaded)
        rtnAppearance();
    // What the start finished of a removal cut short, and what the recovery file held that could not be read whole,
    // each under its own heading, told once.
    common::trap(QStringLiteral("frmWorkstation.Form_Load"), [&] {
        QStringList told;
        const auto tell = [&](const QString& heading, const QStringList& found) {
            if (!found.isEmpty())
                told << heading + QStringLiteral("\r\n\r\n") + found.join(QStringLiteral("\r\n"));
        };
        tell(QStringLiteral("A removal of a workstation was cut short when the server last stopped:"),
             PCs().TakeRemovalReport());
        tell(QStringLiteral("The recovery file could not be read whole. What could not be read is left out:"),
             PCs().TakeStartReport());
        if (!told.isEmpty())
            MsgBox(told.join(QStringLiteral("\r\n\r\n")), Msg::Exclamation, QStringLiteral("Recovery"));
    });
}

void frmWorkstation::rtnBackgroundAlignment()
{
    const int display = AppOptions().WSTBackgroundDisplay();
    if (display == 0)
        lvMain->setPictureAlignment(ListPictureAlignment::Center);
    else if (display == 1)
        lvMain->setPictureAlignment(ListPictureAlignment::Tile);
}

// Each step stands alone: one that fails (a picture that cannot be loaded) is skipped and the next one runs.
void frmWorkstation::rtnAppearance()
{
    auto step = [](auto&& body) {
        try {
            body();
        } catch (const Error&) {
        } catch (const std::exception&) {
        }
    };
    step([&] { rtnBackgroundAlignment(); });
    step([&] {
        if (AppOptions().WSTBackgroundEnabled())
            lvMain->setPicture(LoadPicture(AppOptions().WSTBackgroundPicture()));
    });
    step([&] {
        if (AppOptions().WSTTextColorEnabled())
            lvMain->setForeColor(AppOptions().WSTTextColor());
    });
    step([&] {
        if (AppOptions().WSTTextBold()) {
            StdFont font = lvMain->Font();
            font.setBold(true);
            lvMain->setFont(font);
        }
    });
    step([&] {
        if (AppOptions().WSTBackgroundColorEnabled())
            lvMain->setBackColor(AppOptions().WSTBackgroundColor());
    });
}

void frmWorkstation::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmWorkstation.Form_Unload(Cancel)"),
                 [&] {
                     AppOptions().setWSTIconView(lvMain->View());
                     UpdateIconPosition();
                     ReleasePCs();
                 },
                 {cancel});
}

ListItem* frmWorkstation::PCIcon(qint16 pcNumber) const
{
    for (const auto& icon : lvMain->ListItems())
        if (PCNumberOf(icon.get()) == pcNumber)
            return icon.get();
    return nullptr;
}

void frmWorkstation::RemovePCIcon(qint16 pcNumber)
{
    common::trap(QStringLiteral("frmWorkstation.RemovePCIcon(pcNumber)"),
                 [&] {
                     if (ListItem* icon = PCIcon(pcNumber))
                         lvMain->ListItems().Remove(icon->Index());
                     for (const auto& icon : lvMain->ListItems())
                         if (const qint16 n = PCNumberOf(icon.get()); n > pcNumber)
                             icon->setTag(qint16(n - 1));
                 },
                 {pcNumber});
}

qint16 frmWorkstation::PCNumberOf(const ListItem* icon)
{
    const Variant tag = icon->Tag();
    return tag.isNumber() ? tag.toInt() : qint16(0);
}

void frmWorkstation::SetPCPicture(qint16 pcNumber, qint16 picture)
{
    if (ListItem* icon = PCIcon(pcNumber)) {
        icon->setIcon(picture);
        icon->setSmallIcon(picture);
    }
}

qint16 frmWorkstation::PCPicture(qint16 pcNumber) const
{
    const ListItem* icon = PCIcon(pcNumber);
    return icon && icon->Icon().isNumber() ? icon->Icon().toInt() : qint16(0);
}

qint16 frmWorkstation::PictureOf(const clsPC& record)
{
    if (record.MarkAsDamaged())
        return 2;
    const qint32 status = record.Status();
    return status >= pcAvailable && status <= pcInUseNonMember ? qint16(status + 1) : qint16(1);
}

void frmWorkstation::AddWorkstation(qint16 Index)
{
    common::trap(QStringLiteral("frmWorkstation.AddWorkstation(Index)"),
                 [&] {
                     const std::shared_ptr<clsPC> record = PCs().Item(Index);
                     const qint16 picture = PictureOf(*record);
                     ListItem* icon =
                         lvMain->ListItems().Add(0, record->Caption(), record->Caption(), picture, picture);
                     icon->setTag(Index);
                 },
                 {Index});
}

void frmWorkstation::BindingIconPosition()
{
    common::trap(QStringLiteral("frmWorkstation.BindingIconPosition"), [&] {
        clsWorkstation& table = WorkstationList();
        std::vector<ListItem*> unplaced;
        for (const auto& icon : lvMain->ListItems()) {
            const qint16 n = PCNumberOf(icon.get());
            const double x = table.left(n), y = table.tOp(n);
            if (x != 0 && y != 0) {
                icon->setLeft(int(x));
                icon->setTop(int(y));
            } else {
                unplaced.push_back(icon.get());
            }
        }
        // A workstation that has no place yet (one added in the configuration) would stand where the list put it,
        // on another's saved place: it takes the first free place of the grid, and keeps it from now on. Where no
        // icon has a place of its own, the list's order stands and nothing is stored.
        if (lvMain->View() != ListViewStyle::Icon || unplaced.size() == size_t(lvMain->ListItems().Count()))
            return;
        lvMain->placeInFreeCells(unplaced);
        table.BeginBatch();
        for (ListItem* icon : unplaced)
            table.setPlace(PCNumberOf(icon), icon->Left(), icon->Top());
        table.CommitBatch();
    });
}

void frmWorkstation::UpdateIconPosition()
{
    common::trap(QStringLiteral("frmWorkstation.UpdateIconPosition"), [&] {
        if (lvMain->View() != ListViewStyle::Icon)
            return;
        clsWorkstation& table = WorkstationList();
        // Every place is saved in one change.
        table.BeginBatch();
        for (const auto& icon : lvMain->ListItems()) {
            const qint16 n = PCNumberOf(icon.get());
            // A place that the table holds already is not written again.
            const double left = icon->Left(), top = icon->Top();
            if (table.left(n) != left || table.tOp(n) != top)
                table.setPlace(n, left, top);
        }
        table.CommitBatch();
    });
}

void frmWorkstation::cmdMax_Click()
{
    common::trap(QStringLiteral("frmWorkstation.cmdMax_Click"), [&] {
        common::SoundPlayer().PlaySound(common::SoundEnum::Maximize);
        const frmContainer& main = forms::frmContainer();
        Move(main.Left() + 50, main.Top() + 50, main.Width() - 80, main.Height() - 80);
        setWidthTwips(shpBorder, Width());
        setLeftTwips(cmdMin, Width() - widthTwips(cmdMin) - 100);
        placeTwips(lvMain, -60, heightTwips(shpBorder) - 10, Width() - 10, Height() - heightTwips(shpBorder));
        rtnBackgroundAlignment();
        lvMain->Refresh();
        cmdMin->show();
        cmdMax->hide();
        BigWindows = true;
    });
}

void frmWorkstation::cmdMin_Click()
{
    common::trap(QStringLiteral("frmWorkstation.cmdMin_Click"), [&] {
        common::SoundPlayer().PlaySound(common::SoundEnum::Minimize);
        // Back where the main window places its data windows, with the list where it was designed: the window
        // covers the data area exactly as before it was maximised, so no edge of the main window's strip, banner
        // or frame shows beside it as if left over.
        if (ChildFormWidth() > 0)
            Move(int(ChildFormLeft()), int(ChildFormTop()), ChildFormWidth(), ChildFormHeight());
        else
            Move(2165, 970, FormWidth, FormHeight); // no main window to stand in
        setLeftTwips(cmdMin, Width() - widthTwips(cmdMin) - 100);
        placeTwips(lvMain, ListLeft, ListTop, ListWidth, ListHeight);
        rtnBackgroundAlignment();
        lvMain->Refresh();
        cmdMin->hide();
        cmdMax->show();
        BigWindows = false;
    });
}

void frmWorkstation::cmdLegend_Click()
{
    common::trap(QStringLiteral("frmWorkstation.cmdLegend_Click"), [&] {
        frmWorkstationLegend& legend = forms::frmWorkstationLegend();
        legend.setLeft(0);
        legend.Show(ShowStyle::Modeless, &forms::frmContainer());
    });
}

} // namespace marlbeck
