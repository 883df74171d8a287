#include "server/monitor/frmDetect.h"

#include "server/foundation/DatabaseHeld.h"

#include "server/cashier/CashierText.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "controls/clsSideBar.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstation.h"
#include "server/admin/frmSettingConfig.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/connections/WorkstationConnections.h"
#include "server/shell/frmContainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <functional>
#include <limits>
#include <utility>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 5985, FormHeight = 2880;
constexpr OleColor FormColor = RGB(247, 247, 239);
constexpr int PictureSize = 480;
// The error number with which the table refuses a write (another row has that caption).
constexpr double Refused = -2147467259.0;

// A workstation's screen, lit or dark: the two pictures that take turns at the top right.
QPixmap pcPicture(bool lit)
{
    const int size = twipsToPixels(PictureSize);
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(48, 48, 48), 1));
    p.setBrush(QColor(200, 200, 192));
    p.drawRoundedRect(QRectF(2.5, 2.5, size - 5, size * 0.68), 2, 2); // the cabinet
    p.setBrush(lit ? QColor(0, 160, 224) : QColor(24, 40, 56));
    p.drawRect(QRectF(5.5, 5.5, size - 11, size * 0.68 - 6)); // the screen
    if (lit) {
        p.setPen(QPen(QColor(255, 255, 255), 1.5));
        p.drawLine(QPointF(9, 10), QPointF(size * 0.55, 10)); // a line of text on it
    }
    p.setPen(QPen(QColor(48, 48, 48), 1));
    p.setBrush(QColor(200, 200, 192));
    p.drawRect(QRectF(size * 0.42, size * 0.68 + 2.5, size * 0.16, size * 0.12));                // the neck
    p.drawRoundedRect(QRectF(size * 0.22, size * 0.8 + 2.5, size * 0.56, size * 0.1), 1.5, 1.5); // the foot
    return picture;
}

// The settings of the window's rows that their kinds do not say.
void detectLogo(QWidget* control)
{
    static_cast<PictureBox*>(control)->surface().setAutoRedraw(true);
}
void detectText(QWidget* control, const StdFont& font)
{
    control->setFont(font.toQFont());
    control->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
}
void detectHeading(QWidget* control)
{
    StdFont heading(QStringLiteral("Arial"), 12, true);
    heading.Underline = true;
    detectText(control, heading);
}
void detectBrief(QWidget* control)
{
    detectText(control, StdFont(QStringLiteral("Arial"), 8.25));
}
void detectLitScreen(QWidget* control)
{
    static_cast<QLabel*>(control)->setPixmap(pcPicture(true));
}
void detectDarkScreen(QWidget* control)
{
    static_cast<QLabel*>(control)->setPixmap(pcPicture(false));
}
void detectList(QWidget* control)
{
    auto* list = static_cast<ListView*>(control);
    list->setView(ListViewStyle::Report);
    list->setHideSelection(false);
    list->setLabelEdit(ListLabelEdit::Manual);
    list->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    list->ColumnHeaders().Add(0, QString(), QStringLiteral("Client Name"), 2100);
    list->ColumnHeaders().Add(0, QString(), QStringLiteral("Client IP"), 1650);
}
void detectButton(QWidget* control)
{
    auto* b = static_cast<advCommandButton*>(control);
    b->setBackColor(RGB(64, 64, 64));
    b->setForeColor(RGB(255, 255, 255));
    b->setHighlightColor(RGB(255, 255, 0));
}
// Add and Add All keep quiet; Cancel plays the click.
void detectQuietButton(QWidget* control)
{
    static_cast<advCommandButton*>(control)->setPlaySound(false);
    detectButton(control);
}
void detectSoundButton(QWidget* control)
{
    static_cast<advCommandButton*>(control)->setPlaySound(true);
    detectButton(control);
}
void detectFont(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
}

// Hands every mouse press in the program's windows to the window that watches, before the pressed widget has it.
class FormPressWatch : public QObject {
public:
    FormPressWatch(QObject* parent, std::function<void(QWidget*)> pressed)
        : QObject(parent), m_pressed(std::move(pressed))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            m_pressed(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> m_pressed;
};

} // namespace

frmDetect::frmDetect() : imgPC(QStringLiteral("imgPC"), [this](int) { return new QLabel(this); })
{
    setObjectName(QStringLiteral("frmDetect"));
    setCaption(QStringLiteral("NEW PC"));
    setBorderless(true);
    // No task of its own, also where nothing owns it: it asks for the operator through the counter's.
    setShowInTaskbar(false);
    // A tool window: a window manager hands it no keyboard in passing, as a window in front closes (its deactivation
    // would close it).
    setWindowFlag(Qt::Tool, true);
    setBackColor(FormColor);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());
    move(twipsToPixels(4545), twipsToPixels(3240));

    // The two screens take turns at the top right, the lit one first.
    const ControlTable table(
        this, {
                  {kind<PictureBox>, "picLogo", nullptr, 0, 0, 390, 2880, nullptr, detectLogo},
                  {kind<QLabel>, "lblDetect", "NEW PC", 525, 105, 3000, 330, nullptr, detectHeading},
                  {kind<QLabel>, "lblBrief", "Server has detected new Client(s) connected ......", 525, 465, 4700, 240,
                   nullptr, detectBrief},
                  {kind<QLabel>, "imgPC_0", nullptr, 5340, 120, 480, 480, nullptr, detectLitScreen},
                  {kind<QLabel>, "imgPC_1", nullptr, 5340, 120, 480, 480, nullptr, detectDarkScreen},
                  {kind<ListView>, "lvFound", nullptr, 525, 780, 3870, 1545, nullptr, detectList},
                  {kind<advCommandButton>, "cmdAddAll", "Add A&ll", 4545, 780, 1275, 375, nullptr, detectQuietButton},
                  {kind<advCommandButton>, "cmdAdd", "&Add", 4545, 1215, 1275, 375, nullptr, detectQuietButton},
                  {kind<advCommandButton>, "cmdClose", "&Cancel", 4545, 1950, 1275, 375, nullptr, detectSoundButton},
                  {kind<QCheckBox>, "chkAutoDetect", "Auto Detect for new PC when Cordavel Server System launch.", 525,
                   2430, 5340, 330, nullptr, detectFont},
              });
    picLogo = table.get<PictureBox>("picLogo");
    lblDetect = table.get<QLabel>("lblDetect");
    lblBrief = table.get<QLabel>("lblBrief");
    // The array names both pictures alike, told apart by their index.
    imgPC.Add(0, table.get<QLabel>("imgPC_0"));
    imgPC.Add(1, table.get<QLabel>("imgPC_1"));
    lvFound = table.get<ListView>("lvFound");
    cmdAddAll = table.get<advCommandButton>("cmdAddAll");
    cmdAdd = table.get<advCommandButton>("cmdAdd");
    cmdClose = table.get<advCommandButton>("cmdClose");
    chkAutoDetect = table.get<QCheckBox>("chkAutoDetect");

    tmrBlink = new Timer(this, QStringLiteral("tmrBlink"));
    tmrBlink->setInterval(500);

    setTabOrder(lvFound, cmdAddAll);
    setTabOrder(cmdAddAll, cmdAdd);
    setTabOrder(cmdAdd, cmdClose);
    setTabOrder(cmdClose, chkAutoDetect);

    connect(cmdAddAll, &advCommandButton::Click, this, &frmDetect::cmdAddAll_Click);
    connect(cmdAdd, &advCommandButton::Click, this, &frmDetect::cmdAdd_Click);
    connect(cmdClose, &advCommandButton::Click, this, &frmDetect::cmdClose_Click);
    connect(lvFound, &ListView::DblClick, this, &frmDetect::lvFound_DblClick);
    // A click of the operator's, not the check that the load gives the box.
    connect(chkAutoDetect, &QCheckBox::clicked, this, &frmDetect::chkAutoDetect_Click);
    connect(tmrBlink, &Timer::timer, this, &frmDetect::tmrBlink_Timer);
    m_pressWatch = new FormPressWatch(this, [this](QWidget* pressed) { rtnPressedAfterAdd(pressed); });
}

frmDetect::~frmDetect() = default;

void frmDetect::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    // The fixed dialog frame.
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmDetect::Form_Load()
{
    common::trap(QStringLiteral("frmDetect.Form_Load"), [&] {
        // It waits for the operator: the monitor never covers it.
        setStandsAbove(forms::Loaded<frmWorkstation>());
        controls::clsSideBar sideBar;
        sideBar.setDrawingObject(picLogo);
        sideBar.setStartColor(0);
        sideBar.setEndColor(RGB(210, 198, 153));
        sideBar.Draw();
        chkAutoDetect->setChecked(AppOptions().STGAutoDetect());
        // Adding workstations and the detection's switch are the PC configuration's: greyed for an operator
        // whose level does not allow it; the list still shows him who came.
        const bool mine = rtnMayAdd(false);
        cmdAddAll->setEnabled(mine);
        cmdAdd->setEnabled(mine);
        chkAutoDetect->setEnabled(mine);
        // The detection that the operator started in the configuration window ends here.
        if (frmSettingConfig* config = forms::Loaded<frmSettingConfig>())
            config->setTickTimer(false);
    });
}

void frmDetect::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmDetect.Form_Unload(Cancel)"),
                 [&] {
                     tmrBlink->setEnabled(false);
                     m_afterAdd = false;
                     qApp->removeEventFilter(m_pressWatch);
                     if (frmContainer* main = forms::Loaded<frmContainer>())
                         main->AutoDetectByUser = false;
                 },
                 {cancel});
}

void frmDetect::Form_Deactivate()
{
    common::trap(QStringLiteral("frmDetect.Form_Deactivate"), [&] {
        // While an add is under way the keyboard is with its own question and messages, and after it with whatever
        // window a window manager hands it to as they close: no other window was chosen, so the window stays, and
        // takes the keyboard back for the next add.
        if (m_adding)
            return;
        if (m_afterAdd)
            activateWindow();
        else
            Unload();
    });
}

template <typename Command> void frmDetect::rtnAdding(Command&& command)
{
    QPointer<frmDetect> self(this);
    const bool outer = !m_adding;
    m_adding = true;
    command();
    if (!self || !outer)
        return;
    m_adding = false;
    // The rows left are the operator's next adds: until he chooses a window with the mouse, the window keeps the
    // keyboard, which it takes back from where its messages left it.
    if (isLoaded()) {
        m_afterAdd = true;
        qApp->installEventFilter(m_pressWatch);
        if (QGuiApplication::focusWindow() != windowHandle())
            activateWindow();
    }
}

void frmDetect::rtnPressedAfterAdd(QWidget* pressed)
{
    qApp->removeEventFilter(m_pressWatch);
    if (!m_afterAdd)
        return;
    m_afterAdd = false;
    // A press in another window of the program is the operator's choice of it: the window goes, as when that one
    // becomes the active window.
    const QWidget* window = pressed->window();
    if (window != this && qobject_cast<const Form*>(window) && isLoaded())
        Unload();
}

bool frmDetect::rtnListed(const ListItem* row) const
{
    for (const auto& item : lvFound->ListItems())
        if (item.get() == row)
            return true;
    return false;
}

ListItem* frmDetect::rtnRowToAdd() const
{
    if (ListItem* selected = lvFound->SelectedItem())
        return selected;
    return lvFound->ListItems().Count() > 0 ? lvFound->ListItems().Item(1) : nullptr;
}

bool frmDetect::AddPC()
{
    bool added = false;
    common::trap(QStringLiteral("frmDetect.AddPC"), [&] {
        ListItem* row = rtnRowToAdd();
        if (!row)
            return;
        const QString name = row->Text();
        const QString address = row->SubItems(1);
        QPointer<frmDetect> self(this);
        if (MsgBox(QStringLiteral("Add ") + name + QStringLiteral(" to the workstation list ?"),
                   Msg::Question | Msg::YesNo, QStringLiteral("Add...")) != Msg::Yes)
            return;
        // Rows may have been listed while the question was open; the one asked about is still there.
        if (!self || !isLoaded() || !rtnListed(row))
            return;
        Screen::setMousePointer(Pointer::Hourglass);
        try {
            added = rtnAddWorkstation(name, address);
        } catch (...) {
            Screen::setMousePointer(Pointer::Default);
            throw;
        }
        if (added) {
            const int at = row->Index();
            lvFound->ListItems().Remove(at);
            const int left = lvFound->ListItems().Count();
            if (left == 0) {
                Unload();
                if (frmSettingConfig* config = forms::Loaded<frmSettingConfig>())
                    config->lvConfig->Refresh();
            } else {
                // The next row takes the place of the added one, ready for the next Add.
                lvFound->setSelectedItem(lvFound->ListItems().Item(std::min(at, left)));
            }
        }
        Screen::setMousePointer(Pointer::Default);
    });
    return added;
}

bool frmDetect::rtnAddWorkstation(const QString& name, const QString& address)
{
    clsWorkstation& table = WorkstationList();
    const qint16 count = table.Count();
    if (count == std::numeric_limits<qint16>::max())
        Error::raise(ErrNo::Overflow);
    const qint16 n = qint16(count + 1);

    // The new row takes a number no other row has had: the row count is one no longer after a removal.
    const qint16 id = table.NextID();
    if (id == 0)
        Error::raise(ErrNo::Overflow);
    // Each check below reads the outcome of its own write, never a refusal left by an earlier one.
    table.LastDllError = 0;
    table.LastRefusalHeld = false;
    table.setID(n, id);
    if (table.LastDllError != 0 || table.Count() != n) {
        // Nothing was appended. Any other failure than a refusal has been traced by the table.
        if (table.LastDllError == Refused)
            rtnRefuse();
        return false;
    }

    table.setMachineName(n, name);
    // A caption that another workstation has is refused: the row goes again, so that the table, the records
    // and the icons keep one PC number each.
    table.LastDllError = 0;
    table.LastRefusalHeld = false;
    table.setCaption(n, name);
    if (table.LastDllError != 0) {
        table.Delete(n);
        rtnRefuse();
        return false;
    }
    table.setMachineIP(n, address);
    table.setPolicy(n, CurrentPolicy().PolicyDefault());

    // A workstation that is added starts free: whatever the recovery file still holds under its number (a session
    // line, a bill) goes in one write before its record is built. A file that refuses it adds nothing. The records
    // refuse a caption that one of them has, also one that the table no longer holds.
    NewRecord added = NewRecord::Built;
    try {
        added = AddNewWorkstationRecord(table, n);
    } catch (const Error& e) {
        common::ErrorHandler().Trace(e, QStringLiteral("frmDetect.AddPC"));
        added = NewRecord::CaptionTaken;
    }
    if (added == NewRecord::RecoveryRefused) {
        MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
        return false;
    }
    if (added == NewRecord::CaptionTaken) {
        rtnRefuse();
        return false;
    }

    if (frmWorkstation* monitor = forms::Loaded<frmWorkstation>())
        if (monitor->lvMain->ListItems().Count() != PCs().Count())
            monitor->AddWorkstation(qint16(PCs().Count()));

    if (frmSettingConfig* config = forms::Loaded<frmSettingConfig>()) {
        config->AddRow(qint16(PCs().Count()), name, name, address, QStringLiteral("Connected"));
        config->lvConfig->Refresh();
    }
    // The identification that listed it bound nothing: asked again, the client's answer binds the new record, so that
    // a session opened on it at once unlocks it.
    if (frmContainer* main = forms::Loaded<frmContainer>())
        main->Connections().DemandIdentityOf(name);
    return true;
}

void frmDetect::rtnRefuse()
{
    // Another program holding the database is no name in use: told as what it is.
    if (WorkstationList().LastRefusalHeld)
        TellDatabaseHeld(QStringLiteral("The PC was not added; please try again."));
    else
        MsgBox(QStringLiteral("You have a PC with the same name."), Msg::Information | Msg::OKOnly,
               QStringLiteral("Add"));
    ++AddError;
    Screen::setMousePointer(Pointer::Default);
}

bool frmDetect::rtnMayAdd(bool tell) const
{
    return MayOpenWindow(forms::Window<frmSettingConfig>, tell);
}

void frmDetect::cmdAddAll_Click()
{
    common::trap(QStringLiteral("frmDetect.cmdAddAll_Click"), [&] {
        if (!rtnMayAdd(false))
            return;
        rtnAdding([&] {
            QPointer<frmDetect> self(this);
            AddError = 0;
            // Rows left in the list (refused, declined or failed) stay at the top; the next try is the row after
            // them. It ends when only such rows are left or the window has closed with its last row.
            int left = 0;
            while (self && isLoaded() && lvFound->ListItems().Count() > left) {
                lvFound->setSelectedItem(lvFound->ListItems().Item(left + 1));
                if (!AddPC())
                    ++left;
            }
        });
    });
}

void frmDetect::cmdAdd_Click()
{
    common::trap(QStringLiteral("frmDetect.cmdAdd_Click"), [&] {
        if (rtnMayAdd(false))
            rtnAdding([&] { AddPC(); });
    });
}

void frmDetect::lvFound_DblClick()
{
    common::trap(QStringLiteral("frmDetect.lvFound_DblClick"), [&] {
        // The list takes a double click from anyone: the operator is told why nothing is added.
        if (!rtnMayAdd(true))
            return;
        rtnAdding([&] { AddPC(); });
        if (frmSettingConfig* config = forms::Loaded<frmSettingConfig>()) {
            config->lvConfig->ListItems().Clear();
            config->BindingPCList();
        }
    });
}

void frmDetect::cmdClose_Click()
{
    common::trap(QStringLiteral("frmDetect.cmdClose_Click"), [&] { Unload(); });
}

void frmDetect::chkAutoDetect_Click()
{
    common::trap(QStringLiteral("frmDetect.chkAutoDetect_Click"), [&] {
        if (rtnMayAdd(false))
            AppOptions().setSTGAutoDetect(chkAutoDetect->isChecked());
        else
            chkAutoDetect->setChecked(AppOptions().STGAutoDetect());
    });
}

void frmDetect::tmrBlink_Timer()
{
    common::trap(QStringLiteral("frmDetect.tmrBlink_Timer"), [&] {
        if (!imgPC(0).isHidden()) {
            imgPC(1).setVisible(true);
            imgPC(0).setVisible(false);
        } else if (!imgPC(1).isHidden()) {
            imgPC(1).setVisible(false);
            imgPC(0).setVisible(true);
        }
    });
}

} // namespace marlbeck
