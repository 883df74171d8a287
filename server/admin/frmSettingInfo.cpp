/*
 * Shows the company's details in nine bound fields and lets the user change, store or drop them.
 * Loading creates the data source, binds the fields to it and then draws the logo from the path in
 * the ninth field, which is hidden. An edit enables Apply and Cancel; Apply stores through the
 * data source, while Cancel discards the edit and binds again with fresh values. The data source
 * lives from load to unload, so the handlers that use it rely on the form being loaded.
 */
#include "server/admin/frmSettingInfo.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Twips.h"
#include "server/admin/CompanyLogo.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace marlbeck {

using namespace platform;

namespace {

constexpr int FormWidth = 9795, FormHeight = 7950;
constexpr OleColor StripColor = RGB(96, 32, 32);
constexpr OleColor WindowColor = RGB(235, 241, 245);

// Pairs a field of the CompanyInfo record with the text shown beside its box; a null caption means
// that no label is made.
struct Column {
    const char* field;
    const char* caption;
};

// Index 1 to 9 of txtInfo.
const Column kColumns[10] = {{nullptr, nullptr},
                             {"Company1", "Company Name  :"},
                             {"Company2", nullptr},
                             {"Phone1", "Phone No (1)  :"},
                             {"Phone2", "Phone No (2)  :"},
                             {"Fax", "Fax No  :"},
                             {"Email", "E-mail  :"},
                             {"HomePage", "Home Page  :"},
                             {"Address", "Address  :"},
                             {"Logo", "Logo  :"}};

// These two fields break the regular pattern: the address is a multi-line area in which Enter
// keeps its meaning, and the logo is a hidden box shown as a picture. LogoIndex is also the upper
// bound of the loops over the fields.
constexpr int AddressIndex = 8, LogoIndex = 9;
// Box i of the first seven stands at 1560 + (i - 1) * 420, so the seventh is at 4080 and the
// address follows at 4500.
constexpr int RowTop = 1560, RowStep = 420, BoxLeft = 2400, BoxWidth = 5400, BoxHeight = 315;

// Descriptions and patterns alternate, separated by bars; several patterns for one entry are
// joined by semicolons.
const QString kLogoFilter = QStringLiteral("All Picture Files|*.wmf;*.emf;*.ico;*.cur;*.bmp;*.jpg;*.jpeg;*.gif;*.png|"
                                           "Bitmaps (*.bmp)|*.bmp|"
                                           "GIF Images (*.gif)|*.gif|"
                                           "JPEG Images (*.jpg)|*.jpg|"
                                           "PNG Images (*.png)|*.png|"
                                           "Metafiles (*.wmf;*.emf)|*.wmf;*.emf|"
                                           "Icons (*.ico;*.cur)|*.ico;*.cur");

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height, double size = 8.25,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setFont(StdFont(QStringLiteral("Arial"), size, bold).toQFont());
    // Needed for the labels on the title strip and the banner, whose colours must show through.
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, top, width, height);
    return l;
}

// Width and height are fixed here, so callers give only the position.
controls::advCommandButton* button(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(QString::fromLatin1(caption));
    b->Move(left, top, 1215, 375);
    return b;
}

} // namespace

// The fields must be built before the handlers are connected, since connecting looks up each field
// and button. No data is touched until Form_Load.
frmSettingInfo::frmSettingInfo() : txtInfo(QStringLiteral("txtInfo"), nullptr)
{
    setObjectName(QStringLiteral("frmSettingInfo"));
    setCaption(QStringLiteral("Company Info"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);
    lblAction = label(this, QStringLiteral("Company Info"), 120, 45, 4000, 255, 9, true);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setStyleSheet(QStringLiteral("color: white;"));

    // The banner under the title.
    Shape::band(this, QStringLiteral("imgBanner"), RGB(214, 222, 230), 0, 345, FormWidth, 900);
    QLabel* header = label(this,
                           QStringLiteral("Information of your company including address, contact number and "
                                          "all other details."),
                           360, 450, FormWidth - 720, 690, 9, true);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setWordWrap(true);

    buildFields();
    connectHandlers();
}

frmSettingInfo::~frmSettingInfo() = default;

// Creates the controls from top to bottom, with top carrying the position of the next row. The
// index given to txtInfo.Add must match kColumns, because binding and the handlers find a field by
// that number.
void frmSettingInfo::buildFields()
{
    const QFont font = StdFont(QStringLiteral("Arial"), 8.25).toQFont();
    int top = RowTop;
    for (int i = 1; i <= 7; ++i) {
        // Company2 has no caption, so the second box reads as a continuation of the company name.
        if (kColumns[i].caption)
            label(this, QString::fromLatin1(kColumns[i].caption), 480, top + 30, 1800, 255);
        auto* box = new BoundTextBox(this);
        box->setFont(font);
        placeTwips(box, BoxLeft, top, BoxWidth, BoxHeight);
        txtInfo.Add(i, box);
        top += RowStep;
    }
    label(this, QString::fromLatin1(kColumns[AddressIndex].caption), 480, top + 30, 1800, 255);
    auto* address = new BoundTextArea(this);
    address->setFont(font);
    placeTwips(address, BoxLeft, top, BoxWidth, 1020);
    txtInfo.Add(AddressIndex, address);
    // The address area is 1020 high with a gap of 105, the same gap as between the other rows (420
    // - 315), which puts the logo at 5625.
    top += 1020 + 105;

    label(this, QString::fromLatin1(kColumns[LogoIndex].caption), 480, top + 30, 1800, 255);
    // Holds the path of the logo as a bound field like the others, so Apply and Cancel treat it
    // with them; the user sees only the picture.
    auto* logo = new BoundTextBox(this);
    logo->setVisible(false);
    txtInfo.Add(LogoIndex, logo);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFrameShape(QFrame::Box);
    // The picture is stretched to fill the frame, so its proportions follow the frame and not the
    // file.
    imgLogo->setScaledContents(true);
    imgLogo->setStyleSheet(QStringLiteral("background: white;"));
    placeTwips(imgLogo, BoxLeft, top, 1575, 1200);
    cmdNew = button(this, "cmdNew", "Browse...", BoxLeft + 1695, top);

    cmdApply = button(this, "cmdApply", "Apply", FormWidth - 2790, FormHeight - 615);
    cmdCancel = button(this, "cmdCancel", "Cancel", FormWidth - 1455, FormHeight - 615);
    // Both handlers play a sound of their own once their work is done.
    cmdApply->setPlaySound(false);
    cmdCancel->setPlaySound(false);
    setButtons(false);
}

// Fields are either single-line boxes or the address area, two unrelated types to qobject_cast, so
// each is tried in turn. The index is captured by value because the lambdas outlive the loop.
void frmSettingInfo::connectHandlers()
{
    for (int i = 1; i <= LogoIndex; ++i) {
        QWidget* field = txtInfo.item(i);
        field->installEventFilter(this);
        if (auto* box = qobject_cast<BoundTextBox*>(field)) {
            connect(box, &BoundTextBox::Change, this, [this, i] { txtInfo_Change(i); });
            connect(box, &BoundTextBox::GotFocus, this, [this, i] { txtInfo_GotFocus(i); });
        } else if (auto* area = qobject_cast<BoundTextArea*>(field)) {
            connect(area, &BoundTextArea::Change, this, [this, i] { txtInfo_Change(i); });
            connect(area, &BoundTextArea::GotFocus, this, [this, i] { txtInfo_GotFocus(i); });
        }
    }
    // The label has no click signal connected here; eventFilter turns a mouse release on it into
    // imgLogo_Click.
    imgLogo->installEventFilter(this);
    connect(cmdNew, &controls::advCommandButton::Click, this, &frmSettingInfo::cmdNew_Click);
    connect(cmdApply, &controls::advCommandButton::Click, this, &frmSettingInfo::cmdApply_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmSettingInfo::cmdCancel_Click);
}

// The order matters: binding needs the data source, and the logo needs the path that binding puts
// into the hidden box.
void frmSettingInfo::Form_Load()
{
    common::trap(QStringLiteral("frmSettingInfo.Form_Load"), [&] {
        CoreCLS = new clsDatabase(this);
        // Filling the boxes from the record is no change: Apply and Cancel stay as the window was built.
        rtnBindingData(false);
        loadLogo();
    });
}

void frmSettingInfo::Form_Unload(int& /*cancel*/)
{
    // What was not applied is dropped with the data source and its connection.
    for (int i = 1; i <= LogoIndex; ++i) {
        // The fields let go of the source before it is deleted below, so none of them is left
        // bound to a destroyed object.
        if (auto* box = qobject_cast<BoundTextBox*>(txtInfo.item(i)))
            box->bind(nullptr, QString(), QString());
        else if (auto* area = qobject_cast<BoundTextArea*>(txtInfo.item(i)))
            area->bind(nullptr, QString(), QString());
    }
    // The member is already null when the deletion runs, and deleting null does nothing if loading
    // never created the source.
    delete std::exchange(CoreCLS, nullptr);
}

// Binds the nine fields to the one record. With refresh true, field 1 passes anew as true and
// fields 2 to 9 pass false, so the source is asked once and not nine times.
void frmSettingInfo::rtnBindingData(bool refresh)
{
    common::trap(QStringLiteral("frmSettingInfo.rtnBindingData"), [&] {
        const QString member = QStringLiteral("CompanyInfo");
        for (int i = 1; i <= LogoIndex; ++i) {
            const QString field = QString::fromLatin1(kColumns[i].field);
            // The first box asks the source anew; the others share what it answered.
            const bool anew = refresh && i == 1;
            if (auto* box = qobject_cast<BoundTextBox*>(txtInfo.item(i)))
                box->bind(CoreCLS, member, field, anew);
            else if (auto* area = qobject_cast<BoundTextArea*>(txtInfo.item(i)))
                area->bind(CoreCLS, member, field, anew);
        }
    });
}

// The cast is unchecked and holds because buildFields puts a BoundTextBox at this index; it would
// not hold for the address.
QString frmSettingInfo::logoPath() const
{
    return static_cast<BoundTextBox*>(txtInfo.item(LogoIndex))->Text();
}

// Draws whatever path the hidden box holds now, so it has to be called after each change of that
// box.
void frmSettingInfo::loadLogo()
{
    imgLogo->setPixmap(QPixmap::fromImage(LoadPicture(logoPath()).image()));
}

void frmSettingInfo::setButtons(bool enabled)
{
    cmdApply->setEnabled(enabled);
    cmdCancel->setEnabled(enabled);
}

// The hidden logo box is connected too, so a changed path counts as an edit just like typed text.
void frmSettingInfo::txtInfo_Change(int Index)
{
    common::trap(QStringLiteral("frmSettingInfo.txtInfo_Change(Index)"), [&] { setButtons(true); }, {Index});
}

void frmSettingInfo::txtInfo_GotFocus(int Index)
{
    common::trap(QStringLiteral("frmSettingInfo.txtInfo_GotFocus(Index)"),
                 [&] { basEnhanceControl::SelectAllText(txtInfo.item(Index)); }, {Index});
}

// Enter moves to the next control, except in the address, where it must stay a line break. Setting
// KeyAscii to 0 tells eventFilter that the key was used.
void frmSettingInfo::txtInfo_KeyPress(int Index, int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingInfo.txtInfo_KeyPress(Index,KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13 && Index != AddressIndex) {
                         KeyAscii = 0;
                         focusNextChild();
                     }
                 },
                 {Index, KeyAscii});
}

// Receives the events of the nine fields and the logo. What it does not use goes to the base
// class, so the form's own filtering still works.
bool frmSettingInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease) {
        imgLogo_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QVariant index = watched->property("Index");
        // Covers both Enter keys. In field 3 the code goes from 13 to 0 and the event stops here;
        // in field 8 it stays 13 and the event goes on to the text area.
        if (index.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            int ascii = 13;
            txtInfo_KeyPress(index.toInt(), ascii);
            if (ascii == 0)
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmSettingInfo::cmdNew_Click()
{
    rtnShowDialog();
}

void frmSettingInfo::imgLogo_Click()
{
    rtnShowDialog();
}

// Both the Browse button and a click on the picture end here. The choice only changes the hidden
// box and the preview; it is stored when Apply runs.
void frmSettingInfo::rtnShowDialog()
{
    common::trap(QStringLiteral("frmSettingInfo.rtnShowDialog"), [&] {
        FileRequest request;
        request.title = QStringLiteral("Company Logo");
        request.filter = kLogoFilter;
        // The dialog starts from the current path.
        request.fileName = logoPath();
        const std::optional<QString> chosen = Prompts::current().fileDialog(request);
        // Cancelled: the name it started with, so the logo stays as it was.
        static_cast<BoundTextBox*>(txtInfo.item(LogoIndex))->setText(chosen.value_or(logoPath()));
        // A file that is no picture fails here: the path is taken, the picture keeps its old image.
        loadLogo();
    });
}

void frmSettingInfo::cmdApply_Click()
{
    common::trap(QStringLiteral("frmSettingInfo.cmdApply_Click"), [&] {
        // Stores the edit before the logo is handled, so a refused store leaves the logo step
        // undone and both buttons enabled.
        CoreCLS->Update();
        // A refused store was reported by the data source; nothing after it runs, so the edit can be tried again.
        if (CoreCLS->LastDllError() != 0)
            return;
        // Without a path there is nothing to copy, and the step is skipped.
        if (!logoPath().isEmpty())
            CompanyLogo(DataPath()).copy(logoPath());
        common::SoundPlayer().PlaySound(11, QString());
        setButtons(false);
    });
}

// Drops the pending edit before binding again; the refresh makes the source answer anew, so the
// fields show the stored values. The logo is drawn afterwards because its path may have gone back
// too.
void frmSettingInfo::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmSettingInfo.cmdCancel_Click"), [&] {
        CoreCLS->Cancel();
        rtnBindingData(true);
        loadLogo();
        common::SoundPlayer().PlaySound(3, QString());
        // Comes last, so the buttons end disabled whatever refilling the fields did to them.
        setButtons(false);
    });
}

} // namespace marlbeck
