// advToolbar, its model: creation and end, the error helpers, the button list and the per-button properties,
// adding, deleting and moving buttons. The other parts are in advToolbar*.cpp beside it.
#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/advToolbarInternal.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Twips.h"

#include <QtDebug>

#include <cmath>

namespace controls {

using platform::Error;
using platform::OleColor;
using platform::Picture;
using platform::Variant;

namespace {
// The tool bars alive in the program; the last one to end releases the shared painting object.
int g_liveToolbars = 0;

const QString KeyNotFound = QStringLiteral("Element not found. Key is missing or illegal.");
const QString SupportSentence = QStringLiteral("If this problem continues, please contact Ulmio technical support, "
                                               "at support@ulmio.example, quoting the above information.");

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Creation and end

advToolbar::advToolbar(QWidget* parent) : UserControl(parent)
{
    // Paired with the decrement in the destructor. A plain int is enough because Qt widgets live
    // on one thread.
    ++g_liveToolbars;
    Redraw = false;
    surface().setScaleMode(platform::Surface::Pixels);
    surface().setAutoRedraw(true);
    // The pattern is not required for creation: a platform Error is logged and the constructor
    // goes on.
    try {
        DitherPattern.CreateByResource(Variant("DITHER"));
    } catch (const Error& e) {
        qWarning() << "advToolbar: no checked pattern:" << e.description();
    }
    VerticalFont.setRotation(90);

    tmrTip = new platform::Timer(this, QStringLiteral("tmrTip"));
    tmrTip->setInterval(1000);
    tmrTip->setEnabled(false);
    // handled drops a failure of the step, because an exception must not travel through Qt's event
    // loop. Both timers start switched off.
    connect(tmrTip, &platform::Timer::timer, this, [this] { handled([this] { tmrTip_Timer(); }); });
    tmrCheck = new platform::Timer(this, QStringLiteral("tmrCheck"));
    tmrCheck->setInterval(10);
    tmrCheck->setEnabled(false);
    connect(tmrCheck, &platform::Timer::timer, this, [this] { handled([this] { tmrCheck_Timer(); }); });
}

advToolbar::~advToolbar()
{
    VerticalFont.setLOGFONT(std::nullopt);
    // The painting object is shared, so with two bars alive the first to end leaves the count at 1
    // and releases nothing.
    if (--g_liveToolbars == 0)
        ReleasePaintEffects();
    DitherPattern.ClearUp();
    Redraw = false;
    tmrCheck->setEnabled(false);
    m_buttons.clear();
    HideToolTipWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// Errors

QString advToolbar::errorSource(const QString& procedure) const
{
    return platform::App::exeName() + QStringLiteral(".advToolbar:") + procedure;
}

void advToolbar::showErrorBox(const QString& title, const QString& description, long number)
{
    platform::MsgBox(QStringLiteral("An unexpected application error has occured!\n\n") + description + " (" +
                         QString::number(number) + ")\n\n" + SupportSentence,
                     platform::Msg::Critical | platform::Msg::OKOnly, title);
}

// An empty description is replaced by the standard text for the number. In user mode this throws
// and does not come back; at design time it shows a box and returns, so a caller needs a result of
// its own to go on with after the call.
void advToolbar::RaiseToolbarError(const QString& procedure, long number, const QString& description)
{
    const QString text = description.isEmpty() ? Error::standardDescription(number) : description;
    if (UserMode())
        throw Error(number, errorSource(procedure), text);
    showErrorBox(platform::App::exeName() + QStringLiteral(".advToolbar"), text, number);
}

// Passes on a caught error with its number and text unchanged but with the given procedure as the
// new source, so the user of the tool bar sees which of its procedures failed.
void advToolbar::ReportTrappedError(const QString& procedure, const Error& error)
{
    if (UserMode())
        throw Error(error.number(), errorSource(procedure), error.description());
    showErrorBox(errorSource(procedure), error.description(), error.number());
}

void advToolbar::RaiseInvalidIndexError(const QString& procedure)
{
    RaiseToolbarError(procedure, platform::ErrNo::SubscriptOutOfRange, QStringLiteral("Invalid Key or Index value"));
}

// ---------------------------------------------------------------------------------------------------------------
// The button list

clsTbrButton& advToolbar::record(int index)
{
    // Index 0 is allowed: it is a spare slot ahead of the buttons, which are numbered from 1. An
    // index outside the range throws in either mode, without the design-time message box.
    if (index < 0 || index > m_buttonCount)
        Error::raise(platform::ErrNo::SubscriptOutOfRange, platform::App::exeName());
    // The list holds one slot more than there are buttons, so 9 buttons need 10 slots. Records
    // live on the heap, so a reference returned here stays good when the vector grows, until the
    // button is deleted.
    if (m_buttons.size() < size_t(m_buttonCount) + 1)
        m_buttons.resize(size_t(m_buttonCount) + 1);
    std::unique_ptr<clsTbrButton>& slot = m_buttons[size_t(index)];
    if (!slot)
        slot = std::make_unique<clsTbrButton>();
    return *slot;
}

// Tries the text as a number first, so a key such as "12" cannot be found by its text: it means
// button 12. The range of a number is not checked here but in record or in the caller. Otherwise
// the lowest button with the key wins, so a duplicate further back is not reached by key.
qint16 advToolbar::KeyToIndex(const Variant& Key)
{
    const QString text = Key.toString();
    const double number = platform::val(text);
    if (number != 0)
        return Variant(number).toInt();
    qint16 result = 0;
    for (int i = 1; i <= m_buttonCount; ++i)
        if (record(i).Key.compare(text, Qt::CaseInsensitive) == 0) {
            result = qint16(i);
            break;
        }
    // A numeric zero or an empty Variant that matches no key gives 0 without an error; other
    // values without a match are reported.
    const bool numberZero = Key.isEmpty() || (Key.isNumber() && Key.toDouble() == 0);
    if (result == 0 && !numberZero)
        RaiseToolbarError(QStringLiteral("KeyToIndex"), 35601, KeyNotFound);
    return result;
}

// After an unknown key was reported at design time the index is 0, so the per-button members go on
// with the spare record in slot 0.
clsTbrButton& advToolbar::Button(const Variant& Index)
{
    return record(KeyToIndex(Index));
}

// ---------------------------------------------------------------------------------------------------------------
// Per-button properties

void advToolbar::repaintOne(int index, bool withFlag)
{
    if (withFlag)
        m_paintingOneButton = true;
    RefreshButton(index);
    if (withFlag)
        m_paintingOneButton = false;
}

QString advToolbar::ButtonCaption(const Variant& Index)
{
    return Button(Index).Caption;
}

// The caption helps decide the button's size, so m_layoutValid is cleared before Refresh runs. A
// hidden button needs neither step, since setButtonVisible clears the flag when it is shown. Equal
// values are not filtered out, so each call sends the notice.
void advToolbar::setButtonCaption(const Variant& Index, const QString& value)
{
    clsTbrButton& b = Button(Index);
    b.Caption = value;
    if (b.Visible) {
        m_layoutValid = false;
        Refresh();
    }
    PropertyChanged(QStringLiteral("ButtonCaption"));
}

QString advToolbar::ButtonDescription(const Variant& Index)
{
    return Button(Index).Description;
}

void advToolbar::setButtonDescription(const Variant& Index, const QString& value)
{
    Button(Index).Description = value;
    PropertyChanged(QStringLiteral("ButtonDescription"));
}

QString advToolbar::ButtonToolTipText(const Variant& Index)
{
    return Button(Index).ToolTipText;
}

void advToolbar::setButtonToolTipText(const Variant& Index, const QString& value)
{
    Button(Index).ToolTipText = value;
    PropertyChanged(QStringLiteral("ButtonToolTipText"));
}

QString advToolbar::ButtonKey(const Variant& Index)
{
    return Button(Index).Key;
}

void advToolbar::setButtonKey(const Variant& Index, const QString& value)
{
    Button(Index).Key = value;
    PropertyChanged(QStringLiteral("ButtonKey"));
}

bool advToolbar::ButtonEnabled(const Variant& Index)
{
    return Button(Index).Enabled;
}

// The number is resolved once, because the repaint needs it as well as the record. An unchanged
// value returns early, without repaint or notice. One button is repainted and the layout stays
// valid.
void advToolbar::setButtonEnabled(const Variant& Index, bool value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    if (b.Enabled == value)
        return;
    b.Enabled = value;
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonEnabled"));
}

bool advToolbar::ButtonAlwaysShowCaption(const Variant& Index)
{
    return Button(Index).AlwaysShowCaption;
}

void advToolbar::setButtonAlwaysShowCaption(const Variant& Index, bool value)
{
    clsTbrButton& b = Button(Index);
    if (b.AlwaysShowCaption == value)
        return;
    b.AlwaysShowCaption = value;
    if (!b.Caption.isEmpty() && b.Visible)
        Refresh();
    PropertyChanged(QStringLiteral("ButtonAlwaysShowCaption"));
    m_layoutValid = false;
}

bool advToolbar::ButtonVisible(const Variant& Index)
{
    return Button(Index).Visible;
}

// Showing or hiding a button moves those after it, so the whole bar is laid out again. This also
// picks up caption, style or width changes made while the button was hidden.
void advToolbar::setButtonVisible(const Variant& Index, bool value)
{
    clsTbrButton& b = Button(Index);
    if (b.Visible == value)
        return;
    b.Visible = value;
    m_layoutValid = false;
    Refresh();
    PropertyChanged(QStringLiteral("ButtonVisible"));
}

bool advToolbar::ButtonUseMaskColor(const Variant& Index)
{
    return Button(Index).UseMaskColor;
}

void advToolbar::setButtonUseMaskColor(const Variant& Index, bool value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    if (b.UseMaskColor == value)
        return;
    b.UseMaskColor = value;
    if (b.Visible)
        repaintOne(index, false);
    PropertyChanged(QStringLiteral("ButtonUseMaskColor"));
}

OleColor advToolbar::ButtonMaskColor(const Variant& Index)
{
    return Button(Index).MaskColor;
}

void advToolbar::setButtonMaskColor(const Variant& Index, OleColor value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    if (b.MaskColor == value)
        return;
    b.MaskColor = value;
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonMaskColor"));
}

Picture advToolbar::ButtonPicture(const Variant& Index)
{
    return Button(Index).APicture(0);
}
Picture advToolbar::ButtonPictureOver(const Variant& Index)
{
    return Button(Index).APicture(1);
}
Picture advToolbar::ButtonPictureDown(const Variant& Index)
{
    return Button(Index).APicture(2);
}

void advToolbar::setButtonPicture(const Variant& Index, const Picture& value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    b.setAPicture(0, value);
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonPicture"));
}

void advToolbar::setButtonPictureOver(const Variant& Index, const Picture& value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    b.setAPicture(1, value);
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonPictureOver"));
}

void advToolbar::setButtonPictureDown(const Variant& Index, const Picture& value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    b.setAPicture(2, value);
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonPictureDown"));
}

bool advToolbar::ButtonChecked(const Variant& Index)
{
    return Button(Index).Checked;
}

// Changes this button alone. The other members of its group stay as they are; ToggleGroup is the
// one that unchecks them.
void advToolbar::setButtonChecked(const Variant& Index, bool value)
{
    const qint16 index = KeyToIndex(Index);
    clsTbrButton& b = record(index);
    if (b.Checked == value)
        return;
    b.Checked = value;
    if (b.Visible)
        repaintOne(index, true);
    PropertyChanged(QStringLiteral("ButtonChecked"));
}

qint32 advToolbar::ButtonStyle(const Variant& Index)
{
    return Button(Index).Style;
}

void advToolbar::setButtonStyle(const Variant& Index, qint32 value)
{
    clsTbrButton& b = Button(Index);
    b.Style = value;
    if (b.Visible) {
        m_layoutValid = false;
        Refresh();
    }
    PropertyChanged(QStringLiteral("ButtonStyle"));
}

float advToolbar::ButtonPlaceholderWidth(const Variant& Index)
{
    return Button(Index).PlaceholderSize;
}

void advToolbar::setButtonPlaceholderWidth(const Variant& Index, float value)
{
    clsTbrButton& b = Button(Index);
    b.PlaceholderSize = value;
    if (b.Visible) {
        m_layoutValid = false;
        Refresh();
    }
    PropertyChanged(QStringLiteral("ButtonPlaceholderWidth"));
}

qint16 advToolbar::ButtonGroupID(const Variant& Index)
{
    return Button(Index).GroupID;
}

void advToolbar::setButtonGroupID(const Variant& Index, qint16 value)
{
    Button(Index).GroupID = value;
    PropertyChanged(QStringLiteral("ButtonGroupID"));
}

float advToolbar::ButtonClientLeft(const Variant& Index)
{
    // Rectangles are stored in pixels: at 15 twips to the pixel, a ClientLeft of 20 is returned as
    // 300.
    return Button(Index).ClientLeft * platform::TwipsPerPixelX;
}
float advToolbar::ButtonClientTop(const Variant& Index)
{
    return Button(Index).ClientTop * platform::TwipsPerPixelY;
}
float advToolbar::ButtonClientWidth(const Variant& Index)
{
    return Button(Index).ClientWidth * platform::TwipsPerPixelX;
}
float advToolbar::ButtonClientHeight(const Variant& Index)
{
    return Button(Index).ClientHeight * platform::TwipsPerPixelY;
}

// ---------------------------------------------------------------------------------------------------------------
// Adding, deleting and moving buttons

qint16 advToolbar::AddButton()
{
    return AddButtonEx(QString(), tbbsButton, Picture(), QString(), DefaultMaskColor, true, QString(), false, true, 0,
                       true);
}

qint16 advToolbar::AddButtonEx(const QString& Key, qint32 Style, const Picture& Picture, const QString& ToolTipText,
                               OleColor MaskColor, bool UseMaskColor, const QString& Caption, bool Checked,
                               bool Enabled, float PlaceholderWidth, bool Visible)
{
    // The count is a qint16, so 32767 is the last value it can hold; the error comes before
    // anything is changed.
    if (m_buttonCount == 32767)
        Error::raise(platform::ErrNo::Overflow, platform::App::exeName());
    ++m_buttonCount;
    m_buttons.resize(size_t(m_buttonCount) + 1);
    m_buttons[size_t(m_buttonCount)] = std::make_unique<clsTbrButton>();
    clsTbrButton& b = *m_buttons[size_t(m_buttonCount)];
    // The fields are set directly rather than through the setters, which gives one Refresh and one
    // notice for the new button instead of one per property.
    b.Key = Key;
    b.Style = Style;
    b.setAPicture(0, Picture);
    b.ToolTipText = ToolTipText;
    b.MaskColor = MaskColor;
    b.UseMaskColor = UseMaskColor;
    b.Caption = Caption;
    b.Checked = Checked;
    b.Enabled = Enabled;
    b.PlaceholderSize = PlaceholderWidth;
    b.Visible = Visible;
    m_layoutValid = false;
    Refresh();
    PropertyChanged(QStringLiteral("ButtonCount"));
    return m_buttonCount;
}

qint16 advToolbar::DeleteButton(const Variant& Index)
{
    const qint16 index = KeyToIndex(Index);
    if (index < 1 || index > m_buttonCount) {
        RaiseToolbarError(QStringLiteral("DeleteButton"), platform::ErrNo::InvalidPropertyValue, QString());
        return -1;
    }
    // Moves the button to the end and then cuts the list, so the others keep their order: deleting
    // B from A B C D gives A C D B, then A C D. Buttons behind it now answer to a number one
    // lower, and references to the deleted record become invalid.
    SwapButton(index, m_buttonCount);
    --m_buttonCount;
    m_buttons.resize(size_t(m_buttonCount) + 1);
    PropertyChanged(QStringLiteral("ButtonCount"));
    Refresh();
    m_layoutValid = false;
    return m_buttonCount;
}

// Walks the button to its place by exchanging neighbours, so this is a move and not an exchange of
// two buttons. Moving 2 to 4 in A B C D E gives A C B D E, then A C D B E, and returns 4. With
// equal places the loop does nothing, but Refresh still runs.
qint16 advToolbar::SwapButton(const Variant& CurIndex, const Variant& NewIndex)
{
    const qint16 from = KeyToIndex(CurIndex);
    const qint16 to = KeyToIndex(NewIndex);
    if (from < 1 || from > m_buttonCount || to < 1 || to > m_buttonCount) {
        RaiseToolbarError(QStringLiteral("SwapButton"), platform::ErrNo::InvalidPropertyValue, QString());
        return 0;
    }
    record(from); // every record between the two places exists from here on
    record(to);
    const int step = to > from ? 1 : -1;
    for (int at = from; at != to; at += step) {
        record(at + step);
        std::swap(m_buttons[size_t(at)], m_buttons[size_t(at + step)]);
    }
    Refresh();
    return to;
}

void advToolbar::ForceClick(const Variant& Index)
{
    const qint16 index = KeyToIndex(Index);
    if (index <= 0 || index > m_buttonCount) {
        RaiseInvalidIndexError(QStringLiteral("ForceClick"));
        return;
    }
    // The key is copied before the signal, since a handler may change or delete the button and its
    // record.
    const QString key = record(index).Key;
    Q_EMIT ButtonClick(index, key);
    // Runs after the signal, so a directly connected handler still sees the check state from
    // before the click.
    ToggleGroup(index);
}

void advToolbar::ForceResize()
{
    // Comes first so that the size sent with Resize is the one after AutoSize has fitted the bar.
    Refresh();
    Q_EMIT Resize(ScaleWidth(), ScaleHeight());
}

// Walks the whole list, hidden buttons included, and keeps the maximum. A what outside 0 to 2
// skips each button and gives 0.
float advToolbar::largestPicture(qint32 what, bool width)
{
    float result = 0;
    const int count = m_buttonCount;
    for (int i = 1; i <= count; ++i) {
        // A failure while reading one picture is swallowed below, so that button drops out and the
        // rest still count.
        try {
            if (what < 0 || what > 2)
                continue;
            const Picture picture = record(i).APicture(qint16(what));
            if (picture.isNone())
                continue;
            // Picture sizes are in HIMETRIC, hundredths of a millimetre: 423 units at 96 dpi are
            // 423 * 96 / 2540, about 16 pixels.
            const double himetric = std::nearbyint(width ? picture.Width() : picture.Height());
            const float pixels =
                float(width ? surface().himetricToScaleX(himetric) : surface().himetricToScaleY(himetric));
            result = std::max(result, pixels);
        } catch (...) {
        }
    }
    return result;
}

float advToolbar::PictureWidth(qint32 What)
{
    return largestPicture(What, true);
}
float advToolbar::PictureHeight(qint32 What)
{
    return largestPicture(What, false);
}

qint16 advToolbar::CurrentGroupID(qint16 GroupID)
{
    qint16 result = 0;
    // There is no break at a hit, so the last match stays. Group 0 is treated like any other
    // number here and finds the last checked button that has no group.
    for (int i = 1; i <= m_buttonCount; ++i)
        if (record(i).GroupID == GroupID && record(i).Checked)
            result = qint16(i);
    return result;
}

} // namespace controls
