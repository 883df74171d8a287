/*
 * Builds and runs a small borderless dialog that adds a workstation or changes an existing one. On
 * load the boxes are cleared and, when editing, filled from the workstation table. Saving checks
 * the boxes, writes the table first, then the in-memory record, then the row of the configuration
 * window if that window is loaded. Refused input leaves the dialog open with the typed text, since
 * unloading is the last step of a successful save. AddingMode and PCNumber steer both loading and
 * saving, so they must be set before the form loads.
 */
#include "server/admin/frmSettingConfigEdit.h"

#include "server/foundation/DatabaseHeld.h"

#include "server/admin/frmSettingConfig.h"
#include "server/cashier/CashierText.h"
#include "server/connections/WorkstationConnections.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {

// Twips, like the other positions here; placeTwips and twipsToPixels turn them into pixels.
constexpr int FormWidth = 5280, FormHeight = 3495;
constexpr OleColor StripColor = 0x92592C;

QFont arial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height = 255)
{
    auto* l = new QLabel(text, parent);
    l->setFont(arial());
    // Lets the coloured strip show through behind the title text.
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, top, width, height);
    return l;
}

// Each box selects its whole text when it receives the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    // Returns false so that the box still handles the focus event itself; the selection is only an
    // addition.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            basEnhanceControl::SelectAllText(qobject_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

frmSettingConfigEdit::frmSettingConfigEdit()
{
    setObjectName(QStringLiteral("frmSettingConfigEdit"));
    setCaption(QStringLiteral("PC Configuration"));
    setBorderless(true);
    setStartUpPosition(1); // centred over the configuration window that opens it
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);
    lblAction = label(this, QStringLiteral("Add ..."), 120, 45, 3000);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(arial(9, true));
    lblAction->setStyleSheet(QStringLiteral("color: white;"));
    dragBy(lblAction);
    cmdExit = closeBox(this, StripColor, FormWidth - 375);

    lblBack = label(this, QStringLiteral("ADD"), 240, 2280, 2400, 420);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setFont(arial(15.75, true));
    lblBack->setStyleSheet(QStringLiteral("color: #c6beb5;"));

    // One filter object serves the three boxes; the form owns it.
    auto* filter = new SelectOnFocus(this);
    // Each entry holds the address of a member pointer, so the loop below creates the box and
    // stores it in its member in one step.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        bool bold;
    } fields[] = {{&txtNickName, "txtNickName", "NICKNAME :", true},
                  {&txtClientName, "txtClientName", "Client Name :", false},
                  {&txtClientIP, "txtClientIP", "Client IP :", false}};
    // Rows start at 600, 1080 and 1560, so the last box ends at 1875, clear of the buttons at
    // 2880.
    int top = 600;
    for (const auto& f : fields) {
        QLabel* caption = label(this, QString::fromLatin1(f.caption), 120, top + 30, 1500);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (f.bold)
            caption->setFont(arial(8.25, true));
        *f.box = new QLineEdit(this);
        (*f.box)->setObjectName(QString::fromLatin1(f.name));
        (*f.box)->setFont(arial());
        (*f.box)->installEventFilter(filter);
        placeTwips(*f.box, 1740, top, 3240, 315);
        top += 480;
    }

    cmdSave = new controls::advCommandButton(this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setCaption(QStringLiteral("&Save"));
    // The button's own sound is off because UpdateData plays one when the save succeeds; Cancel
    // likewise plays its own in its handler.
    cmdSave->setPlaySound(false);
    cmdSave->Move(2280, 2880, 1275, 375);
    cmdCancel = new controls::advCommandButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    cmdCancel->setPlaySound(false);
    setWindowManagerClose(cmdCancel);
    // 3705 + 1275 = 4980, the right edge of the text boxes (1740 + 3240).
    cmdCancel->Move(3705, 2880, 1275, 375);

    connect(cmdSave, &controls::advCommandButton::Click, this, &frmSettingConfigEdit::cmdSave_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmSettingConfigEdit::cmdCancel_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmSettingConfigEdit::cmdExit_Click);
}

// Clears first, so that an add starts empty and an edit shows nothing left from an earlier load,
// even if BindingData fails midway.
void frmSettingConfigEdit::Form_Load()
{
    common::trap(QStringLiteral("frmSettingConfigEdit.Form_Load"), [&] {
        txtNickName->clear();
        txtClientName->clear();
        txtClientIP->clear();
        if (!AddingMode)
            BindingData();
        // The name is typed first, as soon as the dialog shows.
        txtNickName->setFocus();
    });
}

// Reads the table rather than the list row, so the boxes show the stored values whatever the
// configuration window displays.
void frmSettingConfigEdit::BindingData()
{
    common::trap(QStringLiteral("frmSettingConfigEdit.BindingData"), [&] {
        clsWorkstation& table = WorkstationList();
        txtNickName->setText(table.Caption(PCNumber));
        txtClientName->setText(table.MachineName(PCNumber).toString());
        txtClientIP->setText(table.MachineIP(PCNumber));
    });
}

// A new workstation in the table, the records and the configuration's list (`row`); false when it was refused and
// nothing of it stays.
bool frmSettingConfigEdit::rtnAddWorkstation(const QString& nick, const QString& name, const QString& address,
                                             frmSettingConfig* config, ListItem*& row)
{
    // The steps go from table to record to list row, and each one runs only if the one before it
    // succeeded, so no row appears for a workstation without a record.
    clsWorkstation& table = WorkstationList();
    // Shared ending for the refusals over a name in use; it returns false so that callers can
    // write return refuse().
    auto refuse = [&] {
        MsgBox(QStringLiteral("You have a PC with the same name."), Msg::Information | Msg::OKOnly,
               QStringLiteral("Add"));
        setMousePointer(Pointer::Default);
        return false;
    };
    // A nickname another workstation has (letter case ignored) is refused before anything is written.
    if (table.Count() > 0 && !table.Caption(nick).isEmpty())
        return refuse();
    // Taken before the add, to be compared with the count after it.
    const qint16 rows = table.Count();
    // Cleared beforehand because it is read right after Add; a value left from an earlier call
    // would be told as a held database.
    table.LastRefusalHeld = false;
    table.Add(nick, name, address, CurrentPolicy().PolicyDefault());
    // Another program holding the database is no nickname in use: told as what it is.
    if (table.LastRefusalHeld) {
        TellDatabaseHeld(QStringLiteral("The PC was not added; please try again."));
        setMousePointer(Pointer::Default);
        return false;
    }
    // An add counts as done only if the table grew by exactly one: with 4 rows before, anything
    // but 5 is a refusal, even when no error code was set.
    if (table.LastDllError == -2147467259 || table.Count() != rows + 1)
        return refuse();
    // The new workstation's number is the new row count, so the fifth row becomes PC number 5. The
    // record and the list row both use it.
    const qint16 n = table.Count();
    // A workstation that is added starts free, whatever the recovery file still holds under its number.
    switch (AddNewWorkstationRecord(table, n)) {
    case NewRecord::RecoveryRefused:
        MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
        return false;
    case NewRecord::CaptionTaken:
        return refuse();
    case NewRecord::Built:
        break;
    }
    // config is null when the configuration window is not loaded; row then stays null and the
    // caller skips the status update.
    if (config)
        row = config->AddRow(n, nick, name, address, QStringLiteral("Not Connected"));
    return true;
}

// The returns inside the lambda leave only the lambda; the method then returns saved, which is
// still false unless every step was reached.
bool frmSettingConfigEdit::UpdateData()
{
    bool saved = false;
    common::trap(QStringLiteral("frmSettingConfigEdit.UpdateData"), [&] {
        const QString nick = txtNickName->text(), name = txtClientName->text(), address = txtClientIP->text();
        if (nick.isEmpty()) {
            MsgBox(QStringLiteral("You must enter a NickName for the PC."), Msg::Information | Msg::OKOnly,
                   QStringLiteral("Blank"));
            return;
        }
        // One of the two is enough: a name without an address passes, and so does an address
        // without a name.
        if (name.isEmpty() && address.isEmpty()) {
            MsgBox(QStringLiteral("You will have to enter either Client Name or Client IP in order to establish "
                                  "connection."),
                   Msg::Information | Msg::OKOnly, QStringLiteral("Blank"));
            return;
        }
        frmSettingConfig* config = forms::Loaded<frmSettingConfig>();
        ListItem* row = nullptr;
        if (AddingMode) {
            if (!rtnAddWorkstation(nick, name, address, config, row))
                return;
        } else {
            // The three columns in one save: a refused nickname writes nothing else.
            if (PCNumber < 1 || !WorkstationList().setIdentity(PCNumber, nick, name, address))
                return;
            // Fetched before the changes, because the comparison below needs the machine name the
            // record had until now.
            const auto record = PCs().Item(PCNumber);
            PCs().Rename(PCNumber, nick);
            // Another machine: the connection of the one it named is no longer this workstation's.
            if (record->MachineName().compare(name, Qt::CaseInsensitive) != 0)
                record->setActiveWinsock(nullptr);
            // Must follow the comparison above; set earlier, the names would always match and the
            // old connection would stay. A change from PC-A to pc-a is the same machine and keeps
            // its connection.
            record->setMachineName(name);
            record->setMachineIP(address);
            // The row is searched by PC number, since sorting the list means its position says
            // nothing about the workstation.
            if (config)
                for (const auto& r : config->lvConfig->ListItems())
                    if (frmSettingConfig::PCNumberOf(r.get()) == PCNumber)
                        row = r.get();
            if (row) {
                row->setText(nick);
                row->setSubItems(1, name);
                row->setSubItems(2, address);
                // Starts from not connected; the check below, shared with adding, raises it to
                // connected if a connection is tagged with the new name. With only an address
                // given, it stays as set here.
                row->setSubItems(3, QStringLiteral("Not Connected"));
            }
        }
        if (row && !name.isEmpty() && forms::frmContainer().Connections().Tagged(name))
            row->setSubItems(3, QStringLiteral("Connected"));
        // A machine of that name that is connected now is asked who it is: its answer binds the record at once, as an
        // add from NEW PC does.
        if (!name.isEmpty())
            if (frmContainer* main = forms::Loaded<frmContainer>())
                main->Connections().DemandIdentityOf(name);
        // Reached only after a successful save, so a refusal is never followed by this sound.
        common::SoundPlayer().PlaySound(11);
        saved = true;
        Unload();
    });
    return saved;
}

// The result is not needed here: UpdateData closes the dialog itself on success and leaves it open
// otherwise.
void frmSettingConfigEdit::cmdSave_Click()
{
    common::trap(QStringLiteral("frmSettingConfigEdit.cmdSave_Click"), [&] { UpdateData(); });
}

// Nothing has to be undone, because the boxes are written to the table only by UpdateData.
void frmSettingConfigEdit::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmSettingConfigEdit.cmdCancel_Click"), [&] {
        Unload();
        common::SoundPlayer().PlaySound(3);
    });
}

// Closes like Cancel, without saving, but plays no sound here.
void frmSettingConfigEdit::cmdExit_Click()
{
    common::trap(QStringLiteral("frmSettingConfigEdit.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
