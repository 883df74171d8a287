/*
 * Lets the operator change how the monitor's workstation list looks, together with the sound,
 * message and lock settings, and previews the visual choices on the live list. Form_Load fills the
 * controls from AppOptions() through BindingOptions, and the click handlers then touch only the
 * controls and the list. OK calls UpdateOptions to store the controls and must do so before
 * Unload, because Form_Unload redraws the list from the stored options. Cancel and the close box
 * skip the storing, so that same redraw drops the previews. Loading, storing and restoring are
 * split into steps, so that one failing setting does not hold up the rest.
 */
#include "server/monitor/frmWorkstationOptions.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/DarkButton.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 7795, FormHeight = 5950;
constexpr OleColor WindowColor = RGB(235, 241, 245);
constexpr OleColor TitleColor = RGB(41, 92, 91);
constexpr OleColor PaleColor = RGB(198, 190, 181);

// The files Browse offers, in this order; metafiles stay listed though they cannot be shown.
const QString kPictureFilter = QStringLiteral("All Picture Files|*.wmf;*emf;*.ico;*.cur;*.bmp;*.jpg;*.gif|"
                                              "Bitmaps (*.bmp)|*.bmp|"
                                              "GIF Images (*.gif)|*.gif|"
                                              "JPEG Images (*.jpg)|*.jpg|"
                                              "Metafiles (*.wmf;*.emf)|*.wmf;*.emf|"
                                              "Icons (*.ico;*.cur)|*.ico;*.cur");

// One statement of a step list: when it fails, it is skipped and the next one runs.
template <typename Body> void step(Body&& body)
{
    // A failure is dropped without a message, and whatever the body did before it stays done. A
    // return inside the body leaves only that step, not the method that called it.
    try {
        body();
    } catch (const Error&) {
    } catch (const std::exception&) {
    }
}

// The monitor stays loaded for the whole run; without it (the program closing) there is no list to show on.
frmWorkstation& monitor()
{
    frmWorkstation* open = forms::Loaded<frmWorkstation>();
    // Raising here turns a missing monitor into an Error that the caller's step or trap deals
    // with, so no caller has to test for null.
    if (!open)
        Error::raise(ErrNo::ObjectVariableNotSet);
    return *open;
}

// This is the live list, not a copy: what is set on it shows in the monitor at once.
ListView& monitorList()
{
    return *monitor().lvMain;
}

void setListBold(bool bold)
{
    ListView& list = monitorList();
    // The whole font is read, changed in its weight and set back, so the list keeps its typeface
    // and size.
    StdFont font = list.Font();
    font.setBold(bold);
    list.setFont(font);
}

QFont optionsArial(double size = 9, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

QString optionsLabelStyle(OleColor colour)
{
    // name() gives the colour as #rrggbb, the form a style sheet reads: RGB(41, 92, 91) becomes
    // #295c5b.
    return QStringLiteral("color: %1; background: transparent;").arg(toQColor(colour).name());
}

// The makers and settings of the dialog's rows that their kinds do not say.
QWidget* optionsStrip(QWidget* parent, const QString&)
{
    return Shape::band(parent, QString(), TitleColor, 0, 0, 0, 0);
}
QWidget* optionsCloseBox(QWidget* parent, const QString&)
{
    // 7795 - 375 = 7420, the same left edge as in the cmdExit row of the table; a new form width
    // has to change both.
    return closeBox(parent, TitleColor, FormWidth - 375);
}
QWidget* optionsButton(QWidget* parent, const QString& caption)
{
    return DarkButton(parent, "", caption, false);
}
// The settings functions take a plain QWidget so that rows of different kinds can name them. This
// one serves the ordinary captions, which are black on whatever lies behind them.
void optionsCaption(QWidget* control)
{
    control->setFont(optionsArial());
    control->setStyleSheet(optionsLabelStyle(RGB(0, 0, 0)));
}
void optionsSection(QWidget* control)
{
    control->setFont(optionsArial(9, true));
    control->setStyleSheet(optionsLabelStyle(TitleColor));
}
void optionsTitle(QWidget* control)
{
    control->setFont(optionsArial(9, true));
    control->setStyleSheet(optionsLabelStyle(RGB(255, 255, 255)));
}
void optionsWatermark(QWidget* control)
{
    control->setFont(optionsArial(27.75, true));
    control->setStyleSheet(optionsLabelStyle(PaleColor));
    // The cast is unchecked, so this function may be named only in rows that make a QLabel.
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignBottom);
}
void optionsFont(QWidget* control)
{
    control->setFont(optionsArial());
}
void optionsChoice(QWidget* control)
{
    control->setFont(optionsArial());
    // Only for QRadioButton rows, as the cast is unchecked. Auto-exclusive buttons with the same
    // parent clear one another, which connectHandlers narrows down with button groups.
    static_cast<QRadioButton*>(control)->setAutoExclusive(true);
}
void optionsList(QWidget* control)
{
    // Only for QComboBox rows. Not being editable, the box can hold nothing but its own entries,
    // so its index can be stored as the lock mode.
    static_cast<QComboBox*>(control)->setEditable(false);
    control->setFont(optionsArial());
}
void optionsSwatch(QWidget* control)
{
    control->setCursor(Qt::PointingHandCursor);
}
void optionsHidden(QWidget* control)
{
    // Hiding a frame hides the controls inside it too, yet they keep their state and can still be
    // read and set.
    control->hide();
}

} // namespace

frmWorkstationOptions::frmWorkstationOptions()
    : optDisplay(QStringLiteral("optDisplay"), [this](int) { return new QRadioButton(this); }),
      optTextStyle(QStringLiteral("optTextStyle"), [this](int) { return new QRadioButton(this); }),
      optCashier(QStringLiteral("optCashier"), [this](int) { return new QRadioButton(this); })
{
    setObjectName(QStringLiteral("frmWorkstationOptions"));
    setCaption(QStringLiteral("Workstation Options"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // The controls must exist before connectHandlers, which uses their pointers without testing
    // them.
    buildControls();
    connectHandlers();
}

// Each row gives the maker, object name, caption, left, top, width and height in twips, then,
// where needed, the parent's name and a settings function. Controls placed in fraCashier are
// measured from that frame's corner.
void frmWorkstationOptions::buildControls()
{
    // The pale caption lies under everything else. The cashier's frame is never shown.
    const ControlTable table(
        this,
        {
            {kind<QLabel>, "lblOption", "OPTION", 3840, 4560, 3720, 720, nullptr, optionsWatermark},
            {optionsStrip, "shpBorder", nullptr, 0, 0, 7795, 345},
            {kind<QLabel>, "lblWorkstationOption", " Workstation Options", 60, 45, 7295, 255, nullptr, optionsTitle},
            {optionsCloseBox, "cmdExit", nullptr, 7420, 0, 375, 345},
            // Multimedia: the list's picture, colours and text, and the sounds.
            {kind<QLabel>, "lblMultimedia", "MULTIMEDIA", 240, 480, 3000, 255, nullptr, optionsSection},
            {kind<QCheckBox>, "chkBackground", "Enable Background Picture.", 480, 780, 4000, 285, nullptr, optionsFont},
            {kind<QLabel>, "lblPicture", "Picture in :", 720, 1140, 1080, 255, nullptr, optionsCaption},
            {kind<QLineEdit>, "txtBackground", nullptr, 1800, 1095, 4260, 330, nullptr, optionsFont},
            {optionsButton, "cmdBrowse", "Browse...", 6180, 1080, 1260, 360},
            {kind<QLabel>, "lblDisplay", "Display :", 720, 1515, 1080, 255, nullptr, optionsCaption},
            {kind<QRadioButton>, "optDisplay_0", "Center", 1800, 1500, 1200, 285, nullptr, optionsChoice},
            {kind<QRadioButton>, "optDisplay_1", "Tile", 3120, 1500, 1200, 285, nullptr, optionsChoice},
            {kind<QCheckBox>, "chkBackgroundColor", "Background Color :", 480, 1890, 2400, 285, nullptr, optionsFont},
            {kind<QLabel>, "lblBackgroundColor", nullptr, 3120, 1875, 720, 300, nullptr, optionsSwatch},
            {kind<QCheckBox>, "chkTextColor", "Change Text Color to :", 480, 2250, 2520, 285, nullptr, optionsFont},
            {kind<QLabel>, "lblTextColor", nullptr, 3120, 2235, 720, 300, nullptr, optionsSwatch},
            {kind<QLabel>, "lblStyle", "Style :", 720, 2625, 1080, 255, nullptr, optionsCaption},
            {kind<QRadioButton>, "optTextStyle_0", "Normal", 1800, 2610, 1200, 285, nullptr, optionsChoice},
            {kind<QRadioButton>, "optTextStyle_1", "Bold", 3120, 2610, 1200, 285, nullptr, optionsChoice},
            {kind<QCheckBox>, "chkSound", "Enabled Sound.", 480, 2970, 3000, 285, nullptr, optionsFont},
            {kind<QLabel>, "lblMessage", "MESSAGE", 240, 3390, 3000, 255, nullptr, optionsSection},
            {kind<QCheckBox>, "chkBlockMessage", "Block Message from Client PC.", 480, 3690, 4200, 285, nullptr,
             optionsFont},
            {kind<QLabel>, "lblLockMode", "LOCK MODE :", 240, 4110, 3000, 255, nullptr, optionsSection},
            {kind<QLabel>, "lblLockBefore", "I want to", 480, 4455, 840, 255, nullptr, optionsCaption},
            {kind<QComboBox>, "cboLockMode", nullptr, 1320, 4395, 1620, 345, nullptr, optionsList},
            {kind<QLabel>, "lblLockAfter", "client PCs after finish using it.", 3060, 4455, 3600, 255, nullptr,
             optionsCaption},
            {kind<QFrame>, "fraCashier", nullptr, 4800, 480, 2760, 1200, nullptr, optionsHidden},
            {kind<QLabel>, "lblCashier", "CASHIER", 0, 0, 2400, 255, "fraCashier", optionsSection},
            {kind<QLabel>, "lblViewCashier", "View CASHIER in : ", 120, 300, 2400, 255, "fraCashier", optionsCaption},
            {kind<QRadioButton>, "optCashier_0", "Standard Mode", 240, 600, 2400, 255, "fraCashier"},
            {kind<QRadioButton>, "optCashier_1", "Complex Mode", 240, 900, 2400, 255, "fraCashier"},
            {optionsButton, "cmdApply", "OK", 4920, 5400, 1200, 375},
            {optionsButton, "cmdCancel", "Cancel", 6240, 5400, 1200, 375},
        });
    // The names must match the rows above letter for letter, and each type must be one that the
    // row's maker really creates. A renamed row needs its line here changed as well.
    shpBorder = table.get<Shape>("shpBorder");
    lblWorkstationOption = table.get<QLabel>("lblWorkstationOption");
    cmdExit = table.get<advCommandButton>("cmdExit");
    lblOption = table.get<QLabel>("lblOption");
    lblMultimedia = table.get<QLabel>("lblMultimedia");
    chkBackground = table.get<QCheckBox>("chkBackground");
    lblPicture = table.get<QLabel>("lblPicture");
    txtBackground = table.get<QLineEdit>("txtBackground");
    cmdBrowse = table.get<advCommandButton>("cmdBrowse");
    lblDisplay = table.get<QLabel>("lblDisplay");
    chkBackgroundColor = table.get<QCheckBox>("chkBackgroundColor");
    lblBackgroundColor = table.get<QLabel>("lblBackgroundColor");
    chkTextColor = table.get<QCheckBox>("chkTextColor");
    lblTextColor = table.get<QLabel>("lblTextColor");
    lblStyle = table.get<QLabel>("lblStyle");
    chkSound = table.get<QCheckBox>("chkSound");
    lblMessage = table.get<QLabel>("lblMessage");
    chkBlockMessage = table.get<QCheckBox>("chkBlockMessage");
    lblLockMode = table.get<QLabel>("lblLockMode");
    lblLockBefore = table.get<QLabel>("lblLockBefore");
    cboLockMode = table.get<QComboBox>("cboLockMode");
    lblLockAfter = table.get<QLabel>("lblLockAfter");
    fraCashier = table.get<QFrame>("fraCashier");
    lblCashier = table.get<QLabel>("lblCashier");
    lblViewCashier = table.get<QLabel>("lblViewCashier");
    cmdApply = table.get<advCommandButton>("cmdApply");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    // Each array names its options alike, told apart by their index.
    for (int i = 0; i <= 1; ++i) {
        // The index carries the meaning in the handlers and in the stored options: 0 and 1 stand
        // for Center and Tile, Normal and Bold, Standard and Complex.
        optDisplay.Add(i, table.get<QRadioButton>(QStringLiteral("optDisplay_%1").arg(i)));
        optTextStyle.Add(i, table.get<QRadioButton>(QStringLiteral("optTextStyle_%1").arg(i)));
        optCashier.Add(i, table.get<QRadioButton>(QStringLiteral("optCashier_%1").arg(i)));
    }
}

void frmWorkstationOptions::connectHandlers()
{
    // A borderless window has no system title bar to drag, so the title label does that work.
    dragBy(lblWorkstationOption);
    // The placements and the styles choose apart, as their frames kept them.
    for (ControlArray<QRadioButton>* array : {&optDisplay, &optTextStyle}) {
        // The four buttons share the form as parent, and without groups of their own a click on
        // Bold would clear Tile. optCashier needs no group, because its two buttons have
        // fraCashier as their parent.
        auto* group = new QButtonGroup(this);
        group->addButton(&(*array)(0));
        group->addButton(&(*array)(1));
    }
    // A QLabel has no clicked signal, so the swatches' mouse events are watched in eventFilter.
    lblBackgroundColor->installEventFilter(this);
    lblTextColor->installEventFilter(this);

    // clicked is sent for the user's clicks but not for setChecked, so BindingOptions can fill the
    // boxes without running these handlers.
    connect(chkBackground, &QCheckBox::clicked, this, &frmWorkstationOptions::chkBackground_Click);
    connect(cmdBrowse, &advCommandButton::Click, this, &frmWorkstationOptions::cmdBrowse_Click);
    for (int i = 0; i <= 1; ++i) {
        // The index is captured by value; a reference to the loop variable would be dead by the
        // time of the click.
        connect(&optDisplay(i), &QRadioButton::clicked, this, [this, i] { optDisplay_Click(i); });
        connect(&optTextStyle(i), &QRadioButton::clicked, this, [this, i] { optTextStyle_Click(i); });
    }
    connect(chkBackgroundColor, &QCheckBox::clicked, this, &frmWorkstationOptions::chkBackgroundColor_Click);
    connect(chkTextColor, &QCheckBox::clicked, this, &frmWorkstationOptions::chkTextColor_Click);
    connect(cmdApply, &advCommandButton::Click, this, &frmWorkstationOptions::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmWorkstationOptions::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationOptions::cmdExit_Click);
}

frmWorkstationOptions::~frmWorkstationOptions() = default;

OleColor frmWorkstationOptions::SwatchColor(const QLabel* swatch)
{
    // A swatch that was never given a colour has no such property, and toUInt() then yields 0,
    // which is black.
    return OleColor(swatch->property("BackColor").toUInt());
}

void frmWorkstationOptions::setSwatchColor(QLabel* swatch, OleColor colour)
{
    const QString name = toQColor(colour).name(); // an invalid colour fails here, before anything changes
    // The number is kept beside the style sheet because UpdateOptions has to store it as it was
    // given, and the style sheet holds only the colour's name.
    swatch->setProperty("BackColor", colour);
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #404040;").arg(name));
}

bool frmWorkstationOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, as only then is the cast to QMouseEvent valid. Returning
    // true ends the handling of a left release on a swatch; everything else goes on to Form.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblBackgroundColor) {
            lblBackgroundColor_Click();
            return true;
        }
        if (watched == lblTextColor) {
            lblTextColor_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmWorkstationOptions::Form_Load()
{
    // The trap matters even though the settings load in steps: BindingOptions fetches the list
    // outside them, and that raises when no monitor is loaded.
    common::trap(QStringLiteral("frmWorkstationOptions.Form_Load"), [&] { BindingOptions(); });
}

void frmWorkstationOptions::BindingOptions()
{
    clsOptions& options = AppOptions();
    // Fetched before the first step, so without a monitor no control is filled at all.
    ListView& list = monitorList();
    step([&] { chkBackground->setChecked(options.WSTBackgroundEnabled()); });
    step([&] {
        // Every stored value other than 1 counts as Center: 0 and 7 both select the first button.
        const int display = options.WSTBackgroundDisplay() == 1 ? 1 : 0;
        optDisplay(display).setChecked(true);
        list.setPictureAlignment(display == 1 ? ListPictureAlignment::Tile : ListPictureAlignment::Center);
    });
    // Must come before the picture step, which loads the file named in this box.
    step([&] { txtBackground->setText(options.WSTBackgroundPicture()); });
    step([&] {
        // Switched off, the list keeps the picture it has; this leaves the step alone and the next
        // one still runs.
        if (!options.WSTBackgroundEnabled())
            return;
        // Caught here and not left to step, which would keep an earlier picture on the list; a
        // file that cannot be loaded must give an empty one.
        try {
            list.setPicture(LoadPicture(txtBackground->text()));
        } catch (const Error&) {
            list.setPicture(Picture());
        }
    });
    // Reads the box ticked in the first step, so it has to follow it.
    step([&] { rtnEnablePicture(chkBackground->isChecked()); });
    step([&] { chkTextColor->setChecked(options.WSTTextColorEnabled()); });
    step([&] { chkBackgroundColor->setChecked(options.WSTBackgroundColorEnabled()); });
    step([&] { setSwatchColor(lblTextColor, options.WSTTextColor()); });
    step([&] { setSwatchColor(lblBackgroundColor, options.WSTBackgroundColor()); });
    step([&] {
        // The colour goes onto the list only when its option is on, while the swatch above shows
        // the stored colour either way.
        if (options.WSTTextColorEnabled())
            list.setForeColor(options.WSTTextColor());
    });
    step([&] {
        if (options.WSTBackgroundColorEnabled())
            list.setBackColor(options.WSTBackgroundColor());
    });
    step([&] {
        const bool bold = options.WSTTextBold();
        // Button and list are set from one reading of the option, so they agree when the dialog
        // opens.
        optTextStyle(bold ? 1 : 0).setChecked(true);
        setListBold(bold);
    });
    step([&] {
        // Emptied first, so that filling the dialog again does not double the entries.
        cboLockMode->clear();
        // The position of an entry is the number stored as the lock mode, so this order must keep
        // to the values from lmNone to lmRestart.
        cboLockMode->addItems({QStringLiteral("None"), QStringLiteral("Lock Screen"), QStringLiteral("Log Off"),
                               QStringLiteral("Restart")});
        // A stored mode that names no entry shows "None", which OK then stores.
        const qint32 mode = options.WSTLockMode();
        // With a stored mode of 9, above lmRestart, the first entry is selected.
        cboLockMode->setCurrentIndex(mode >= lmNone && mode <= lmRestart ? mode : lmNone);
    });
    step([&] {
        const bool sound = options.WSTSoundEnabled();
        chkSound->setChecked(sound);
        // The player is switched along with the box, so the dialog's own sounds follow the stored
        // setting from the start.
        common::SoundPlayer().setSoundEnabled(sound);
    });
    // The frame is hidden, but its buttons still carry the stored value through to UpdateOptions.
    // Every value other than 0 selects the second button, so OK writes a stored 2 back as 1.
    step([&] { optCashier(options.WSTMenuSizeCashier() == 0 ? 0 : 1).setChecked(true); });
    // The option says that messages are allowed and the box says that they are blocked, hence the
    // negation here and again in UpdateOptions.
    step([&] { chkBlockMessage->setChecked(!options.WSTMessageAccess()); });
}

// Only the use of the controls changes. The file name stays in its box, so UpdateOptions stores it
// even while the picture is switched off.
void frmWorkstationOptions::rtnEnablePicture(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtBackground, lblPicture, cmdBrowse, lblDisplay, &optDisplay(0),
                                                      &optDisplay(1)})
        w->setEnabled(enabled);
}

void frmWorkstationOptions::chkBackground_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.chkBackground_Click"), [&] {
        const bool ticked = chkBackground->isChecked();
        // Done before the file is loaded, so a bad file name still leaves the name box and Browse
        // open for choosing another.
        rtnEnablePicture(ticked);
        // A file that is no picture fails here and leaves the list's picture as it was.
        monitorList().setPicture(ticked ? LoadPicture(txtBackground->text()) : Picture());
    });
}

void frmWorkstationOptions::cmdBrowse_Click()
{
    // Declared outside the step, so a dialog that fails leaves it empty and is treated like a
    // cancelled one.
    std::optional<QString> chosen;
    step([&] {
        FileRequest request;
        request.title = QStringLiteral("Background Picture");
        request.filter = kPictureFilter;
        // The dialog starts from the name now in the box, whether or not it has been stored.
        request.fileName = txtBackground->text();
        chosen = Prompts::current().fileDialog(request);
    });
    // Cancelled: the name it started with.
    step([&] { txtBackground->setText(chosen.value_or(txtBackground->text())); });
    // Runs after a cancelled dialog too and then loads the old name again. If LoadPicture raises,
    // setPicture is never reached and the list keeps its picture.
    step([&] { monitorList().setPicture(LoadPicture(txtBackground->text())); });
}

void frmWorkstationOptions::optDisplay_Click(int Index)
{
    common::trap(QStringLiteral("frmWorkstationOptions.optDisplay_Click(Index)"),
                 [&] {
                     // A preview only: the placement reaches the options when OK reads the
                     // buttons.
                     monitorList().setPictureAlignment(Index == 1 ? ListPictureAlignment::Tile
                                                                  : ListPictureAlignment::Center);
                 },
                 {Index});
}

void frmWorkstationOptions::chkBackgroundColor_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.chkBackgroundColor_Click"), [&] {
        monitorList().setBackColor(chkBackgroundColor->isChecked() ? SwatchColor(lblBackgroundColor) : 0);
    });
}

void frmWorkstationOptions::chkTextColor_Click()
{
    // Unticked, the text goes back to 0, black, the same colour Form_Unload gives when the option
    // is off.
    common::trap(QStringLiteral("frmWorkstationOptions.chkTextColor_Click"),
                 [&] { monitorList().setForeColor(chkTextColor->isChecked() ? SwatchColor(lblTextColor) : 0); });
}

// The box is ticked (and the list takes the swatch's colour, as ticking it does); the dialog opens on the
// swatch's colour, and only a colour chosen in it changes the swatch and the list.
void frmWorkstationOptions::lblBackgroundColor_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.lblBackgroundColor_Click"), [&] {
        // setChecked sends no clicked signal, so the list has to be given the colour by the next
        // line.
        chkBackgroundColor->setChecked(true);
        monitorList().setBackColor(SwatchColor(lblBackgroundColor));
        if (const std::optional<quint32> chosen = Prompts::current().colorDialog(SwatchColor(lblBackgroundColor))) {
            // The swatch goes first: a colour it rejects raises here, before the list has changed.
            setSwatchColor(lblBackgroundColor, *chosen);
            monitorList().setBackColor(*chosen);
        }
    });
}

void frmWorkstationOptions::lblTextColor_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.lblTextColor_Click"), [&] {
        // Ticking from code does not run chkTextColor_Click, so its effect on the list is repeated
        // below.
        chkTextColor->setChecked(true);
        monitorList().setForeColor(SwatchColor(lblTextColor));
        // A cancelled dialog gives an empty optional, and the box stays ticked with the swatch's
        // earlier colour.
        if (const std::optional<quint32> chosen = Prompts::current().colorDialog(SwatchColor(lblTextColor))) {
            setSwatchColor(lblTextColor, *chosen);
            monitorList().setForeColor(*chosen);
        }
    });
}

void frmWorkstationOptions::optTextStyle_Click(int Index)
{
    common::trap(QStringLiteral("frmWorkstationOptions.optTextStyle_Click(Index)"), [&] { setListBold(Index == 1); },
                 {Index});
}

void frmWorkstationOptions::UpdateOptions()
{
    clsOptions& options = AppOptions();
    // Fetched ahead of the steps: without a monitor this raises before any option has been
    // written.
    ListView& list = monitorList();
    step([&] { options.setWSTBackgroundPicture(txtBackground->text()); });
    step([&] { options.setWSTBackgroundEnabled(chkBackground->isChecked()); });
    step([&] { options.setWSTBackgroundDisplay(optDisplay(1).isChecked() ? 1 : 0); });
    step([&] { options.setWSTTextBold(optTextStyle(1).isChecked()); });
    step([&] { options.setWSTTextColorEnabled(chkTextColor->isChecked()); });
    // Stored whether or not its box is ticked, so a colour that is switched off is still in the
    // swatch the next time the dialog opens.
    step([&] { options.setWSTTextColor(SwatchColor(lblTextColor)); });
    step([&] { options.setWSTBackgroundColorEnabled(chkBackgroundColor->isChecked()); });
    step([&] { options.setWSTBackgroundColor(SwatchColor(lblBackgroundColor)); });
    // The list is set again from the controls, so that it matches what was just stored even where
    // an earlier preview had failed.
    step([&] { setListBold(optTextStyle(1).isChecked()); });
    step([&] {
        list.setPictureAlignment(optDisplay(1).isChecked() ? ListPictureAlignment::Tile : ListPictureAlignment::Center);
    });
    step([&] {
        // One reading serves both the option and the player, so the new setting already counts for
        // the sound that cmdApply_Click plays next.
        const bool sound = chkSound->isChecked();
        options.setWSTSoundEnabled(sound);
        common::SoundPlayer().setSoundEnabled(sound);
    });
    step([&] { options.setWSTMenuSizeCashier(optCashier(0).isChecked() ? 0 : 1); });
    // Negated like in BindingOptions: a ticked box stores false, no access for messages.
    step([&] { options.setWSTMessageAccess(!chkBlockMessage->isChecked()); });
    // An empty combo box reports -1, as when its filling step had failed; qMax turns that into 0,
    // the first entry.
    step([&] { options.setWSTLockMode(qMax(cboLockMode->currentIndex(), 0)); });
}

void frmWorkstationOptions::cmdApply_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.cmdApply_Click"), [&] {
        // Must precede Unload: Form_Unload draws the list from the options, and in the other order
        // it would bring back the old look.
        UpdateOptions();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter); // silent when sounds were just switched off
        Unload();
        MenuState().setSubMenuSelected(21);
    });
}

void frmWorkstationOptions::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmWorkstationOptions.cmdCancel_Click"), [&] {
        // Nothing has been stored, so Form_Unload puts the previous look back. The sound box has
        // no preview handler, so the player needs no such restoring.
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
    });
}

void frmWorkstationOptions::cmdExit_Click()
{
    // Ends the dialog as Cancel does, without storing, but plays no sound.
    common::trap(QStringLiteral("frmWorkstationOptions.cmdExit_Click"), [&] { Unload(); });
}

// However the window closes, the list shows the stored look again in place of the previews: the monitor's own
// steps of its load, and for what is switched off, no picture, black text, normal text and the list's own
// background.
void frmWorkstationOptions::Form_Unload(int& cancel)
{
    // Left as it came, so this handler never holds up the closing.
    Q_UNUSED(cancel);
    // Runs first, and the steps after it then settle what is switched off. If a picture was
    // previewed while the stored option is off, for example, the next step takes it away again.
    step([&] { monitor().rtnAppearance(); });
    clsOptions& options = AppOptions();
    step([&] {
        if (!options.WSTBackgroundEnabled())
            monitorList().setPicture(Picture());
    });
    step([&] {
        if (!options.WSTTextColorEnabled())
            monitorList().setForeColor(0);
    });
    step([&] {
        if (!options.WSTTextBold())
            setListBold(false);
    });
    step([&] {
        if (!options.WSTBackgroundColorEnabled())
            monitorList().setBackColor(SysColor::WindowBackground);
    });
    // A step of its own at the end, so it is reached even when the monitor is gone and the steps
    // on the list have failed.
    step([&] { MenuState().setSubMenuSelected(21); });
}

} // namespace marlbeck
