#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Format.h"
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"
#include "platform/ui/Keys.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QtDebug>

#include <cmath>

namespace controls {

using platform::Error;
using platform::OleColor;
using platform::Picture;
using platform::StdFont;
using platform::Variant;

namespace {
// The tool bars alive in the program; the last one to end releases the shared painting object.
int g_liveToolbars = 0;

constexpr OleColor DefaultMaskColor = 0xFF00FF;
constexpr int DrawTextCentred = platform::DT::Center | platform::DT::VCenter | platform::DT::SingleLine;

const QString KeyNotFound = QStringLiteral("Element not found. Key is missing or illegal.");
const QString SupportSentence = QStringLiteral("If this problem continues, please contact Ulmio technical support, "
                                               "at support@ulmio.example, quoting the above information.");

// Colours are kept as 32-bit integers in the stored property sets.
Variant colourValue(OleColor colour)
{
    return Variant(qint32(colour));
}
OleColor colourOf(const Variant& v)
{
    return OleColor(v.toLong());
}

Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 15:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Creation and end

advToolbar::advToolbar(QWidget* parent) : UserControl(parent)
{
    ++g_liveToolbars;
    Redraw = false;
    surface().setScaleMode(platform::Surface::Pixels);
    surface().setAutoRedraw(true);
    try {
        DitherPattern.CreateByResource(Variant("DITHER"));
    } catch (const Error& e) {
        qWarning() << "advToolbar: no checked pattern:" << e.description();
    }
    VerticalFont.setRotation(90);

    tmrTip = new platform::Timer(this, QStringLiteral("tmrTip"));
    tmrTip->setInterval(1000);
    tmrTip->setEnabled(false);
    connect(tmrTip, &platform::Timer::timer, this, [this] { handled([this] { tmrTip_Timer(); }); });
    tmrCheck = new platform::Timer(this, QStringLiteral("tmrCheck"));
    tmrCheck->setInterval(10);
    tmrCheck->setEnabled(false);
    connect(tmrCheck, &platform::Timer::timer, this, [this] { handled([this] { tmrCheck_Timer(); }); });
}

advToolbar::~advToolbar()
{
    VerticalFont.setLOGFONT(std::nullopt);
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

void advToolbar::RaiseToolbarError(const QString& procedure, long number, const QString& description)
{
    const QString text = description.isEmpty() ? Error::standardDescription(number) : description;
    if (UserMode())
        throw Error(number, errorSource(procedure), text);
    showErrorBox(platform::App::exeName() + QStringLiteral(".advToolbar"), text, number);
}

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

template <typename Step> bool advToolbar::trapped(const QString& procedure, Step&& step)
{
    try {
        step();
        return true;
    } catch (const Error& e) {
        ReportTrappedError(procedure, e);
    } catch (const std::exception& e) {
        ReportTrappedError(procedure, Error(51, QString(), QString::fromLocal8Bit(e.what())));
    }
    return false;
}

template <typename Handler> void advToolbar::handled(Handler&& handler)
{
    try {
        handler();
    } catch (const Error& e) {
        qWarning() << "advToolbar:" << e.number() << e.source() << e.description();
    } catch (const std::exception& e) {
        qWarning() << "advToolbar:" << e.what();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The button list

clsTbrButton& advToolbar::record(int index)
{
    if (index < 0 || index > m_buttonCount)
        Error::raise(platform::ErrNo::SubscriptOutOfRange, platform::App::exeName());
    if (m_buttons.size() < size_t(m_buttonCount) + 1)
        m_buttons.resize(size_t(m_buttonCount) + 1);
    std::unique_ptr<clsTbrButton>& slot = m_buttons[size_t(index)];
    if (!slot)
        slot = std::make_unique<clsTbrButton>();
    return *slot;
}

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
    const bool numberZero = Key.isEmpty() || (Key.isNumber() && Key.toDouble() == 0);
    if (result == 0 && !numberZero)
        RaiseToolbarError(QStringLiteral("KeyToIndex"), 35601, KeyNotFound);
    return result;
}

clsTbrButton& advToolbar::Button(const Variant& Index)
{
    return record(KeyToIndex(Index));
}

TbrDC advToolbar::surfaceDC()
{
    return TbrDC(surface().image(), platform::toQRgb(surface().ForeColor()), platform::toQRgb(surface().BackColor()));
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
    if (m_buttonCount == 32767)
        Error::raise(platform::ErrNo::Overflow, platform::App::exeName());
    ++m_buttonCount;
    m_buttons.resize(size_t(m_buttonCount) + 1);
    m_buttons[size_t(m_buttonCount)] = std::make_unique<clsTbrButton>();
    clsTbrButton& b = *m_buttons[size_t(m_buttonCount)];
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
    SwapButton(index, m_buttonCount);
    --m_buttonCount;
    m_buttons.resize(size_t(m_buttonCount) + 1);
    PropertyChanged(QStringLiteral("ButtonCount"));
    Refresh();
    m_layoutValid = false;
    return m_buttonCount;
}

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
    const QString key = record(index).Key;
    Q_EMIT ButtonClick(index, key);
    ToggleGroup(index);
}

void advToolbar::ForceResize()
{
    Refresh();
    Q_EMIT Resize(ScaleWidth(), ScaleHeight());
}

float advToolbar::largestPicture(qint32 what, bool width)
{
    float result = 0;
    const int count = m_buttonCount;
    for (int i = 1; i <= count; ++i) {
        try {
            if (what < 0 || what > 2)
                continue;
            const Picture picture = record(i).APicture(qint16(what));
            if (picture.isNone())
                continue;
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
    for (int i = 1; i <= m_buttonCount; ++i)
        if (record(i).GroupID == GroupID && record(i).Checked)
            result = qint16(i);
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Tool-bar-wide properties

void advToolbar::setAppearance(qint32 value)
{
    m_appearance = value;
    PropertyChanged(QStringLiteral("Appearance"));
    Refresh();
}

void advToolbar::setAutoSize(bool value)
{
    if (value && AlignValue() != platform::Align::None) {
        RaiseToolbarError(QStringLiteral("AutoSize"), -2147221503,
                          QStringLiteral("AutoSize property cannot be set to True when Align property is set."));
        return;
    }
    m_autoSize = value;
    PropertyChanged(QStringLiteral("AutoSize"));
    Refresh();
}

void advToolbar::setBackColor(OleColor value)
{
    m_backColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("BackColor"));
}

void advToolbar::setBackStyle(qint32 value)
{
    if (value != 0 && value != 1) {
        RaiseToolbarError(QStringLiteral("BackStyle"), platform::ErrNo::InvalidPropertyValue, QString());
        return;
    }
    m_backStyle = value;
    PropertyChanged(QStringLiteral("BackStyle"));
    Refresh();
}

void advToolbar::setBoldOnChecked(bool value)
{
    m_boldOnChecked = value;
    PropertyChanged(QStringLiteral("BoldOnChecked"));
    Refresh();
}

void advToolbar::setBorderLeft(bool value)
{
    m_borderLeft = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderLeft"));
}

void advToolbar::setBorderTop(bool value)
{
    m_borderTop = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderTop"));
}

void advToolbar::setBorderRight(bool value)
{
    m_borderRight = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderRight"));
}

void advToolbar::setBorderBottom(bool value)
{
    m_borderBottom = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderBottom"));
}

void advToolbar::setBorderStyle(qint32 value)
{
    if (value < tbbsNone || value > tbbsRaisedButton) {
        RaiseToolbarError(QStringLiteral("BorderStyle"), platform::ErrNo::InvalidPropertyValue, QString());
    } else {
        m_borderStyle = value;
        if (value == tbbsFrame) {
            setDoubleTopBorder(false);
            setDoubleBottomBorder(false);
            setBorderBottom(true);
            setBorderTop(true);
            setBorderLeft(true);
            setBorderRight(true);
        }
        Refresh();
    }
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void advToolbar::setButtonGap(qint16 value)
{
    m_buttonGap = value;
    PropertyChanged(QStringLiteral("ButtonGap"));
    m_layoutValid = false;
    Refresh();
}

void advToolbar::setCaptionAlignment(qint32 value)
{
    m_captionAlignment = value;
    PropertyChanged(QStringLiteral("CaptionAlignment"));
    Refresh();
}

void advToolbar::setCaptionOptionss(qint32 value)
{
    m_captionOptions = value;
    PropertyChanged(QStringLiteral("CaptionOptionss"));
    Refresh();
}

void advToolbar::setDisabledText3D(bool value)
{
    m_disabledText3D = value;
    PropertyChanged(QStringLiteral("DisabledText3D"));
    Refresh();
}

void advToolbar::setDoubleTopBorder(bool value)
{
    m_doubleTopBorder = value && m_borderStyle != tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("DoubleTopBorder"));
    if (value)
        setBorderTop(true);
}

void advToolbar::setDoubleBottomBorder(bool value)
{
    m_doubleBottomBorder = value && m_borderStyle != tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("DoubleBottomBorder"));
    if (value)
        setBorderBottom(true);
}

void advToolbar::setEnabled(bool value)
{
    UserControl::setEnabled(value);
    Refresh();
    // Its own timers follow it: off, nothing of the mouse is followed.
    try {
        tmrTip->setEnabled(value);
        tmrCheck->setEnabled(value);
    } catch (...) {
    }
    PropertyChanged(QStringLiteral("Enabled"));
}

void advToolbar::setFixedSize(float value)
{
    m_fixedSize = value;
    PropertyChanged(QStringLiteral("FixedSize"));
    Refresh();
}

void advToolbar::setFont(const StdFont& value)
{
    surface().setFont(value);
    Refresh();
    PropertyChanged(QStringLiteral("Font"));
}

void advToolbar::setHighlightColor(OleColor value)
{
    m_highlightColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("HighlightColor"));
}

void advToolbar::setHighlightDarkColor(OleColor value)
{
    m_highlightDarkColor = value;
    PropertyChanged(QStringLiteral("HighlightDarkColor"));
    Refresh();
}

void advToolbar::setHotTracking(bool value)
{
    m_hotTracking = value;
    PropertyChanged(QStringLiteral("HotTracking"));
}

void advToolbar::setHotTrackingColor(OleColor value)
{
    m_hotTrackingColor = value;
    PropertyChanged(QStringLiteral("HotTrackingColor"));
}

void advToolbar::applyMousePointer()
{
    if (m_mousePointer == 99 && !m_mouseIcon.isNone())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image())));
    else if (m_mousePointer == 0)
        unsetCursor();
    else
        setCursor(cursorShape(m_mousePointer));
}

void advToolbar::setMouseIcon(const Picture& value)
{
    m_mouseIcon = value;
    applyMousePointer();
    PropertyChanged(QStringLiteral("MouseIcon"));
}

void advToolbar::setMousePointer(qint16 value)
{
    m_mousePointer = value;
    applyMousePointer();
    PropertyChanged(QStringLiteral("MousePointer"));
}

void advToolbar::setPlaySounds(bool value)
{
    m_playSounds = value;
    PropertyChanged(QStringLiteral("PlaySounds"));
}

void advToolbar::setShadowColor(OleColor value)
{
    m_shadowColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("ShadowColor"));
}

void advToolbar::setShadowDarkColor(OleColor value)
{
    m_shadowDarkColor = value;
    PropertyChanged(QStringLiteral("ShadowDarkColor"));
    Refresh();
}

void advToolbar::setShowSeparators(bool value)
{
    m_showSeparators = value;
    PropertyChanged(QStringLiteral("ShowSeparators"));
    if (m_appearance == ifcaFlat)
        Refresh();
}

void advToolbar::setShowToolTips(bool value)
{
    m_showToolTips = value;
    PropertyChanged(QStringLiteral("ShowToolTips"));
}

void advToolbar::setSolidChecked(bool value)
{
    m_solidChecked = value;
    PropertyChanged(QStringLiteral("SolidChecked"));
    for (int i = 1; i <= m_buttonCount; ++i)
        if (record(i).Checked)
            RefreshButton(i);
}

void advToolbar::setStyle(qint32 value)
{
    m_style = value;
    PropertyChanged(QStringLiteral("Style"));
    Refresh();
}

void advToolbar::setTextColor(OleColor value)
{
    m_textColor = value;
    PropertyChanged(QStringLiteral("TextColor"));
    for (int i = 1; i <= m_buttonCount; ++i)
        if (!record(i).Caption.isEmpty())
            RefreshButton(i);
}

void advToolbar::setTextDisabledColor(OleColor value)
{
    m_textDisabledColor = value;
    PropertyChanged(QStringLiteral("TextDisabledColor"));
    for (int i = 1; i <= m_buttonCount; ++i)
        if (!record(i).Enabled && !record(i).Caption.isEmpty())
            RefreshButton(i);
}

void advToolbar::setToolTipFont(const std::optional<StdFont>& value)
{
    if (!value) {
        RaiseToolbarError(QStringLiteral("ToolTipFont"), platform::ErrNo::ObjectRequired, QString());
        return;
    }
    m_toolTipFont = *value;
    PropertyChanged(QStringLiteral("ToolTipFont"));
}

void advToolbar::setFontName(const QString& value)
{
    StdFont font = Font();
    font.Name = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontName"));
    Refresh();
}

void advToolbar::setFontBold(bool value)
{
    StdFont font = Font();
    font.setBold(value);
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontBold"));
    Refresh();
}

void advToolbar::setFontItalic(bool value)
{
    StdFont font = Font();
    font.Italic = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontItalic"));
    Refresh();
}

void advToolbar::setFontUnderline(bool value)
{
    StdFont font = Font();
    font.Underline = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontUnderline"));
    Refresh();
}

void advToolbar::setFontStrikethru(bool value)
{
    StdFont font = Font();
    font.Strikethrough = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontStrikethru"));
    Refresh();
}

void advToolbar::setFontSize(float value)
{
    StdFont font = Font();
    font.setSize(value);
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontSize"));
    Refresh();
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

qint16 advToolbar::BorderInset(qint16 Side) const
{
    if (Side < 0 || Side > 3)
        return 1;
    qint16 inset = 1;
    if (m_borderStyle == tbbsFrame || m_borderStyle == tbbsInsetButton || m_borderStyle == tbbsRaisedButton)
        ++inset;
    const bool sides[4] = {m_borderLeft, m_borderTop, m_borderRight, m_borderBottom};
    if (sides[Side])
        ++inset;
    if ((Side == 1 && m_doubleTopBorder) || (Side == 3 && m_doubleBottomBorder))
        ++inset;
    return inset;
}

void advToolbar::DrawBox(qint16 Left, qint16 Top, qint16 Width, qint16 Height, OleColor TopLeftColour,
                         OleColor BottomRightColour)
{
    platform::Surface& s = surface();
    s.Line(Left, Top, Left + Width + 1, Top, TopLeftColour);
    s.Line(Left, Top, Left, Top + Height, TopLeftColour);
    s.Line(Left + Width, Top, Left + Width, Top + Height + 1, BottomRightColour);
    s.Line(Left, Top + Height, Left + Width + 1, Top + Height, BottomRightColour);
}

void advToolbar::DrawBorder()
{
    platform::Surface& s = surface();
    const int w = int(std::lround(s.ScaleWidth())), h = int(std::lround(s.ScaleHeight()));
    TbrDC dc = surfaceDC();
    switch (m_borderStyle) {
    case tbbsNone:
        return;
    case tbbsFrame:
        s.Box(1, 1, w - 1, h - 1, m_highlightColor);
        s.Box(0, 0, w - 2, h - 2, m_shadowColor);
        return;
    case tbbsInsetButton:
        Draw3DRect(dc, 0, 0, w, h, m_shadowColor, m_highlightColor);
        Draw3DRect(dc, 1, 1, w - 2, h - 2, m_shadowDarkColor, m_highlightDarkColor);
        return;
    case tbbsRaisedButton:
        Draw3DRect(dc, 0, 0, w, h, m_highlightColor, m_shadowDarkColor);
        Draw3DRect(dc, 1, 1, w - 2, h - 2, m_highlightDarkColor, m_shadowColor);
        return;
    case tbbsInset:
    case tbbsRaised: {
        const OleColor light = m_borderStyle == tbbsInset ? m_shadowColor : m_highlightColor;
        const OleColor dark = m_borderStyle == tbbsInset ? m_highlightColor : m_shadowColor;
        if (m_borderTop)
            s.Line(0, 0, w - 1, 0, light);
        if (m_borderRight)
            s.Line(w - 1, 0, w - 1, h - 1, dark);
        if (m_borderBottom)
            s.Line(0, h - 1, w, h - 1, dark);
        if (m_borderLeft)
            s.Line(0, 0, 0, h - 1, light);
        if (m_doubleTopBorder) {
            s.Line(0, 0, w, 0, m_shadowColor);
            s.Line(0, 1, w - 1, 1, m_highlightColor);
        }
        if (m_doubleBottomBorder) {
            s.Line(0, h - 1, w, h - 1, m_highlightColor);
            s.Line(1, h - 2, w - 1, h - 2, m_shadowColor);
        }
        return;
    }
    default:
        return;
    }
}

void advToolbar::Refresh()
{
    const QString proc = QStringLiteral("Refresh");
    trapped(proc, [] { EnsurePaintEffects(); });
    if (!Redraw)
        return;
    platform::Surface& s = surface();
    if (s.pixelSize() != size())
        s.resize(size());
    trapped(proc, [&] {
        s.setBackColor(m_backColor);
        s.BoxFilled(-1, -1, s.ScaleWidth() + 1, s.ScaleHeight() + 1, m_backColor);
    });
    trapped(proc, [&] {
        HideToolTipWindow();
        setToolTipText(QString());
        tmrTip->setEnabled(false);
    });
    trapped(proc, [&] { DrawBorder(); });
    layoutButtons();
    update();
}

void advToolbar::layoutButtons()
{
    const QString proc = QStringLiteral("Refresh");
    platform::Surface& s = surface();
    float x = BorderInset(0), y = BorderInset(1);
    const bool horizontal = width() >= height();
    float t = 0, L = 0;
    if (horizontal) {
        t = s.ScaleHeight() - (BorderInset(1) + BorderInset(3));
        L = s.ScaleWidth();
    } else {
        t = s.ScaleWidth() - (BorderInset(0) + BorderInset(2));
        L = s.ScaleHeight();
    }
    float extent = 0;
    for (int i = 1; i <= m_buttonCount; ++i) {
        clsTbrButton* b = nullptr;
        if (!trapped(proc, [&] { b = &record(i); }) || !b->Visible)
            continue;
        float bw = 0, bh = 0;
        trapped(proc, [&] {
            // Caption space is measured in bold when checked buttons show bold captions.
            const StdFont kept = s.Font();
            if (m_boldOnChecked) {
                StdFont bold = kept;
                bold.setBold(true);
                s.setFont(bold);
            }
            const bool captionCounts =
                !b->Caption.isEmpty() && (m_captionOptions == iftoShowLabels ||
                                          (m_captionOptions == iftoSelectedLabels && b->AlwaysShowCaption));
            float along = 0;
            if (m_style == tbtsFixed)
                along = m_fixedSize;
            else if (b->Style == tbbsPlaceholder && b->PlaceholderSize != 0)
                along = b->PlaceholderSize;
            else
                along = t;
            if (b->Style == tbbsSeparator)
                along = 6;
            if (captionCounts)
                along += float(s.TextWidth(b->Caption)) + (horizontal ? 5 : 3);
            s.setFont(kept);
            bw = horizontal ? along : t;
            bh = horizontal ? t : along;
            b->ClientLeft = x;
            b->ClientTop = y;
            b->ClientWidth = bw;
            b->ClientHeight = bh;
        });
        m_paintingOneButton = b->Style == tbbsButton && !b->Checked;
        trapped(proc, [&] { RefreshButton(i, false, false); });
        if (m_buttonGap >= 4 && m_showSeparators && m_appearance == ifcaFlat) {
            trapped(proc, [&] {
                const int o = m_buttonGap / 2 - 1;
                if (horizontal) {
                    s.Line(x + bw + o, y, x + bw + o, y + bh, m_shadowColor);
                    s.Line(x + bw + o + 1, y, x + bw + o + 1, y + bh, m_highlightColor);
                } else {
                    s.Line(x, y + bh + o, x + bw, y + bh + o, m_shadowColor);
                    s.Line(x, y + bh + o + 1, x + bw, y + bh + o + 1, m_highlightColor);
                }
            });
        }
        if (horizontal) {
            x = x + bw + m_buttonGap;
            extent = x + BorderInset(0);
        } else {
            y = y + bh + m_buttonGap + BorderInset(1);
            extent = y;
        }
    }
    m_paintingOneButton = false;
    if (m_autoSize && L != extent && !m_layoutValid && AlignValue() == platform::Align::None) {
        trapped(proc, [&] {
            m_layoutValid = true;
            const int length = int(std::lround(extent));
            if (horizontal)
                resize(length, height());
            else
                resize(width(), length);
            Refresh();
        });
    }
    trapped(proc, [&] {
        if (m_backStyle == 0)
            platform::Raster::setWindowRegion(
                this, platform::Raster::regionFromMask(s.image(), platform::toQRgb(m_backColor)));
        else
            clearMask();
    });
}

qint16 advToolbar::IsWithinButton(float X, float Y)
{
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsTbrButton& b = record(i);
        if (!b.Visible)
            continue;
        if (b.ClientLeft <= X && X <= b.ClientLeft + b.ClientWidth - 1 && b.ClientTop <= Y &&
            Y <= b.ClientTop + b.ClientHeight - 1)
            return qint16(i);
    }
    return 0;
}

void advToolbar::ToggleGroup(qint16 Index)
{
    const qint16 group = record(Index).GroupID;
    if (group == 0)
        return;
    const int count = m_buttonCount;
    for (int i = 1; i <= count; ++i)
        if (i != Index && record(i).GroupID == group)
            setButtonChecked(i, false);
    setButtonChecked(Index, true);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting one button

void advToolbar::RefreshButton(const Variant& Index, bool ButtonLowered, bool ForceNoBorder)
{
    const qint16 index = KeyToIndex(Index);
    paintButton(index, ButtonLowered, ForceNoBorder);
    update();
}

void advToolbar::paintButton(qint16 index, bool lowered, bool forceNoBorder)
{
    const QString proc = QStringLiteral("RefreshButton");
    if (!Redraw)
        return;
    clsTbrButton* found = nullptr;
    if (!trapped(proc, [&] { found = &record(index); }))
        return;
    clsTbrButton& b = *found;
    if (!b.Visible)
        return;
    EnsurePaintEffects();
    clsTbrPaintEffects& effects = *PaintEffects();
    platform::Surface& s = surface();
    const float L = b.ClientLeft, T = b.ClientTop, W = b.ClientWidth, H = b.ClientHeight;
    const bool horizontal = width() >= height();
    if (b.Style == tbbsSeparator)
        forceNoBorder = false;
    const bool mouseOn = IsMouseOverWindow(this) && m_buttonUnderMouse == index;
    const bool designTime = !UserMode();
    int off = 0;

    trapped(proc, [&] {
        if (!b.TemporaryPicture.isNone())
            s.PaintPicture(b.TemporaryPicture, L, T);
        else
            s.BoxFilled(L, T, L + W, T + H, m_backColor);
    });
    if (b.Checked) {
        trapped(proc, [&] {
            if (!mouseOn) {
                TbrDC dc = surfaceDC();
                effects.PaintCheckedPattern(dc, DitherPattern.hDC(), roundEven(L), roundEven(T), roundEven(W),
                                            roundEven(H), m_highlightColor);
            }
        });
        off = 1;
    }
    if (lowered && m_mouseIsDown)
        ++off;

    trapped(proc, [&] {
        const qint16 l = qint16(roundEven(L)), t = qint16(roundEven(T));
        const qint16 w = qint16(roundEven(W)), h = qint16(roundEven(H));
        auto separatorLines = [&] {
            if (width() >= height()) {
                s.Line(L + 2, T, L + 2, T + H, m_shadowColor);
                s.Line(L + 3, T, L + 3, T + H, m_highlightColor);
            } else {
                s.Line(L, T + 2, L + W, T + 2, m_shadowColor);
                s.Line(L, T + 3, L + W, T + 3, m_highlightColor);
            }
        };
        auto doubleBox = [&](OleColor outerTL, OleColor outerBR, OleColor innerTL, OleColor innerBR) {
            DrawBox(l, t, w - 1, h - 1, outerTL, outerBR);
            DrawBox(l + 1, t + 1, w - 3, h - 3, innerTL, innerBR);
        };
        if (b.Style != tbbsButton && b.Style != tbbsSeparator)
            return;
        const bool isButton = b.Style == tbbsButton;
        if (lowered || b.Checked) {
            if (m_appearance == ifcaFlat) {
                if ((!forceNoBorder && (!m_paintingOneButton || m_hotButton == index)) || m_solidChecked || b.Checked ||
                    designTime) {
                    if (!isButton)
                        separatorLines();
                    else if (m_solidChecked)
                        doubleBox(m_shadowDarkColor, m_highlightColor, m_shadowColor, m_highlightDarkColor);
                    else
                        DrawBox(l, t, w - 1, h - 1, m_shadowColor, m_highlightColor);
                }
            } else if (isButton) {
                doubleBox(m_shadowDarkColor, m_highlightColor, m_shadowColor, m_highlightDarkColor);
            }
        } else {
            if (m_appearance == ifcaFlat) {
                if ((!forceNoBorder && !m_paintingOneButton) || designTime) {
                    if (isButton)
                        DrawBox(l, t, w - 1, h - 1, m_highlightColor, m_shadowColor);
                    else
                        separatorLines();
                }
            } else if (isButton) {
                doubleBox(m_highlightColor, m_shadowDarkColor, m_highlightDarkColor, m_shadowColor);
            }
        }
    });

    // The down picture wins over the one shown while the mouse is over the button.
    Picture picture = b.APicture(0);
    if (!b.APicture(1).isNone() && mouseOn)
        picture = b.APicture(1);
    if ((lowered || b.Checked) && !b.APicture(2).isNone())
        picture = b.APicture(2);

    float pw = 0, ph = 0;
    if (!picture.isNone()) {
        trapped(proc, [&] {
            pw = float(s.himetricToScaleX(picture.Width()));
            ph = float(s.himetricToScaleY(picture.Height()));
            float px = 0, py = 0;
            if (horizontal) {
                px = std::floor((W - pw) / 2) + off + L;
                py = std::floor((H - ph) / 2) + off + T;
                if (!b.Caption.isEmpty()) {
                    switch (m_captionAlignment) {
                    case ifcaCaptionOnTop:
                        py = T + H + off - (BorderInset(1) + 2 + ph);
                        break;
                    case ifcaCaptionOnBottom:
                        py = T + BorderInset(1) + 2 + off;
                        break;
                    case ifcaCaptionOnLeft:
                        px = L + W + off - (BorderInset(0) + 2 + pw);
                        break;
                    case ifcaCaptionOnRight:
                        px = L + BorderInset(0) + 4 + off;
                        break;
                    default:
                        break;
                    }
                }
            } else {
                px = std::floor((ScaleWidth() - pw) / 2) + off;
                py = b.Caption.isEmpty() ? std::floor((H - ph) / 2) + T + off : T + H + off - (ph + BorderInset(1) + 3);
            }
            TbrDC dc = surfaceDC();
            const int x = roundEven(px), y = roundEven(py), w = roundEven(pw), h = roundEven(ph);
            if (b.Enabled && Enabled()) {
                if (picture.type() == Picture::Icon || !b.UseMaskColor)
                    effects.PaintStandardPicture(dc, picture, x, y, w, h, 0, 0);
                else
                    effects.PaintTransparentPicture(dc, picture, x, y, w, h, 0, 0, b.MaskColor);
            } else {
                effects.PaintDisabledPicture(dc, picture, x, y, w, h, 0, 0, b.MaskColor);
            }
        });
    }

    const bool showCaption = !b.Caption.isEmpty() && (m_captionOptions == iftoShowLabels ||
                                                      (m_captionOptions == iftoSelectedLabels && b.AlwaysShowCaption));
    if (!showCaption)
        return;
    const bool enabled = b.Enabled && Enabled();
    trapped(proc, [&] {
        s.setForeColor(0);
        OleColor state = 0;
        if (enabled)
            state = mouseOn && m_hotTracking ? m_hotTrackingColor : m_textColor;
        else
            state = m_disabledText3D ? m_highlightColor : m_textDisabledColor;
        s.setForeColor(state);
    });
    const StdFont kept = s.Font();
    if (b.Checked && m_boldOnChecked) {
        StdFont bold = kept;
        bold.setBold(true);
        s.setFont(bold);
    }
    if (!enabled && m_disabledText3D) {
        trapped(proc, [&] { drawCaption(b, L, T, W, H, pw, ph, off, 1); });
        trapped(proc, [&] { s.setForeColor(m_shadowColor); });
        trapped(proc, [&] { drawCaption(b, L, T, W, H, pw, ph, off, 0); });
    } else {
        trapped(proc, [&] { drawCaption(b, L, T, W, H, pw, ph, off, 0); });
    }
    s.setFont(kept);
}

void advToolbar::drawCaption(const clsTbrButton& b, float L, float T, float W, float H, float pw, float ph, int off,
                             int e)
{
    platform::Surface& s = surface();
    const float th = float(s.TextHeight(b.Caption)), tw = float(s.TextWidth(b.Caption));
    TbrDC dc = surfaceDC();
    const QRgb colour = platform::toQRgb(s.ForeColor());
    if (width() > height()) {
        float left = 0, top = 0, w = 0, h = 0;
        switch (m_captionAlignment) {
        case ifcaCaptionOnTop:
            left = L + off + e;
            top = T + BorderInset(1) + 2 + off + e;
            w = W;
            h = th;
            break;
        case ifcaCaptionOnBottom:
            left = L + off + e;
            top = T + H + off - (BorderInset(1) + th + 2) + e;
            w = W;
            h = th;
            break;
        case ifcaCaptionOnLeft:
            left = L + BorderInset(0) + 2 + off + e;
            top = T + off + e;
            w = tw;
            h = H + off;
            break;
        case ifcaCaptionOnRight:
            left = L + pw + 5 + BorderInset(0) + 2 + off + e;
            top = T + off + e;
            w = tw;
            h = H + off;
            break;
        default:
            return;
        }
        DrawTextInRect(dc, b.Caption, left, top, w, h, DrawTextCentred, s.Font(), colour);
        return;
    }
    // Vertical: the caption runs upwards from above the picture, in the font turned by 90 degrees.
    VerticalFont.setLOGFONT(s.Font());
    const int x = roundEven(std::floor((ScaleWidth() - th) / 2) + off + e);
    const int y = roundEven(T + H + off + e - (ph + BorderInset(1) + 6));
    TextOutRotated(dc, x, y, b.Caption, VerticalFont.font(), s.Font().Name, VerticalFont.Rotation(), colour);
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse handling

void advToolbar::HideToolTip()
{
    try {
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        tmrCheck->setEnabled(true);
        setToolTipText(QString());
    } catch (...) {
    }
}

void advToolbar::ScheduleToolTip(const QString& Text)
{
    try {
        if (!Text.isEmpty() && m_showToolTips) {
            if (UserMode())
                tmrTip->setEnabled(true);
            m_tipText = Text;
        } else {
            HideToolTipWindow();
            tmrTip->setEnabled(false);
            setToolTipText(QString());
        }
    } catch (...) {
    }
}

void advToolbar::ResetHotButton(const Variant& Index)
{
    try {
        const qint16 index = KeyToIndex(Index);
        if (index >= 1 && index <= m_buttonCount) {
            RefreshButton(index, false, true);
            HideToolTipWindow();
            setToolTipText(QString());
        }
    } catch (...) {
    }
}

void advToolbar::mouseMoveSteps(int& button, int& shift, double& x, double& y)
{
    m_mouseX = float(x);
    m_mouseY = float(y);
    const qint16 b = IsWithinButton(float(x), float(y));
    m_buttonUnderMouse = IsMouseOverWindow(this) ? b : 0;
    if (b == 0) {
        if (m_hotButton != 0) {
            ResetHotButton(m_hotButton);
            m_hotButton = 0;
            tmrCheck->setEnabled(false);
        }
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        setToolTipText(QString());
        Q_EMIT MouseMove(button, shift, x, y);
        return;
    }
    if (b == m_hotButton)
        return;
    const clsTbrButton& over = record(b);
    if (over.Style == tbbsButton) {
        ScheduleToolTip(over.ToolTipText);
    } else {
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        setToolTipText(QString());
    }
    ResetHotButton(m_hotButton);
    if (over.Enabled) {
        if (over.Style != tbbsButton) {
            m_hotButton = b;
            return;
        }
        RefreshButton(b, m_mouseIsDown, false);
        tmrCheck->setEnabled(true);
    }
    const QString key = over.Key;
    Q_EMIT ButtonMouseOver(b, key);
    m_hotButton = b;
}

void advToolbar::UserControl_MouseMove(int button, int shift, double x, double y)
{
    handled([&] { mouseMoveSteps(button, shift, x, y); });
}

void advToolbar::UserControl_MouseDown(int button, int shift, double x, double y)
{
    handled([&] {
        m_savedHotButton = m_hotButton;
        m_mouseIsDown = true;
        m_hotButton = 0;
        HideToolTip();
        mouseMoveSteps(button, shift, x, y);
        Q_EMIT MouseDown(button, shift, x, y);
    });
}

void advToolbar::UserControl_MouseUp(int button, int shift, double x, double y)
{
    handled([&] {
        m_mouseIsDown = false;
        m_hotButton = m_savedHotButton;
        HideToolTip();
        Q_EMIT MouseUp(button, shift, x, y);
        const qint16 b = IsWithinButton(float(x), float(y));
        if (b == 0) {
            if (button == platform::Button::Right)
                Q_EMIT RightClick();
        } else {
            RefreshButton(b, false, false);
            const clsTbrButton& released = record(b);
            const QString key = released.Key;
            if (!(released.Enabled && released.Style == tbbsButton)) {
                ResetHotButton(b);
            } else if (button == platform::Button::Left) {
                bool cancel = false;
                Q_EMIT BeforeButtonClick(b, key, cancel);
                if (!cancel) {
                    PlayClickSound(QStringLiteral("BUTTON_CLICK"), m_playSounds);
                    m_clickConsumed = true;
                    ToggleGroup(b);
                    Q_EMIT ButtonClick(b, key);
                }
            } else {
                bool cancelBeep = false;
                Q_EMIT ButtonRightClick(b, key, cancelBeep);
                if (!cancelBeep)
                    QApplication::beep();
            }
        }
        HideToolTip();
    });
}

void advToolbar::UserControl_Click()
{
    if (!m_clickConsumed)
        Q_EMIT Click();
    m_clickConsumed = false;
}

void advToolbar::UserControl_DblClick()
{
    Q_EMIT DblClick();
}

void advToolbar::UserControl_Resize()
{
    handled([this] {
        Refresh();
        Q_EMIT Resize(ScaleWidth(), ScaleHeight());
    });
}

void advToolbar::tmrCheck_Timer()
{
    if (IsMouseOverWindow(this))
        return;
    m_mouseX = 0;
    m_mouseY = 0;
    ResetHotButton(m_hotButton);
    m_hotButton = 0;
    tmrCheck->setEnabled(false);
    tmrTip->setEnabled(false);
}

void advToolbar::tmrTip_Timer()
{
    try {
        HideToolTip();
        if (!IsMouseOverWindow(this))
            return;
        ShowToolTipWindow(m_tipText, platform::system::desktop().activeWindow(), m_toolTipFont);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle and persistence

void advToolbar::UserControl_InitProperties()
{
    m_borderLeft = m_borderTop = m_borderRight = m_borderBottom = true;
    m_backStyle = 1;
    m_captionOptions = iftoShowLabels;
    m_disabledText3D = true;
    m_playSounds = true;
    m_showToolTips = true;
    m_borderStyle = tbbsRaised;
    m_backColor = platform::SysColor::ButtonFace;
    m_highlightColor = platform::SysColor::Highlight3D;
    m_highlightDarkColor = platform::SysColor::Light3D;
    m_hotTrackingColor = platform::SysColor::Highlight;
    m_shadowColor = platform::SysColor::ButtonShadow;
    m_shadowDarkColor = platform::SysColor::DarkShadow3D;
    m_textColor = platform::SysColor::WindowText;
    m_textDisabledColor = platform::SysColor::GrayText;
    m_captionAlignment = ifcaCaptionOnRight;
    surface().setFont(AmbientFont());
    m_toolTipFont = AmbientFont();
    Redraw = true;
    Refresh();
}

namespace {
// The per-button keys: the name followed by the button's number.
QString buttonKey(const char* name, int index)
{
    return QLatin1String(name) + QString::number(index);
}
} // namespace

void advToolbar::UserControl_ReadProperties(const platform::PropertyBag& bag)
{
    using namespace platform::SysColor;
    Redraw = false;
    const StdFont ambient = AmbientFont();
    m_disabledText3D = bag.ReadProperty("DisabledText3D", true).toBool();
    m_fixedSize = float(bag.ReadProperty("FixedSize", 0.0).toDouble());
    m_style = bag.ReadProperty("Style", qint32(0)).toLong();
    m_toolTipFont = bag.ReadFont("ToolTipFont", ambient);
    m_textColor = colourOf(bag.ReadProperty("TextColor", colourValue(WindowText)));
    m_textDisabledColor = colourOf(bag.ReadProperty("TextDisabledColor", colourValue(GrayText)));
    m_solidChecked = bag.ReadProperty("SolidChecked", false).toBool();
    m_buttonGap = bag.ReadProperty("ButtonGap", qint16(0)).toInt();
    m_borderStyle = bag.ReadProperty("BorderStyle", qint32(tbbsRaised)).toLong();
    m_borderLeft = bag.ReadProperty("BorderLeft", true).toBool();
    m_borderTop = bag.ReadProperty("BorderTop", true).toBool();
    m_borderRight = bag.ReadProperty("BorderRight", true).toBool();
    m_borderBottom = bag.ReadProperty("BorderBottom", true).toBool();
    m_doubleTopBorder = bag.ReadProperty("DoubleTopBorder", false).toBool();
    m_doubleBottomBorder = bag.ReadProperty("DoubleBottomBorder", false).toBool();
    m_backColor = colourOf(bag.ReadProperty("BackColor", colourValue(ButtonFace)));
    m_highlightColor = colourOf(bag.ReadProperty("HighlightColor", colourValue(Highlight3D)));
    m_shadowColor = colourOf(bag.ReadProperty("ShadowColor", colourValue(ButtonShadow)));
    m_highlightDarkColor = colourOf(bag.ReadProperty("HighlightDarkColor", colourValue(Light3D)));
    m_shadowDarkColor = colourOf(bag.ReadProperty("ShadowDarkColor", colourValue(DarkShadow3D)));
    m_playSounds = bag.ReadProperty("PlaySounds", true).toBool();
    surface().setFont(bag.ReadFont("Font", ambient));
    m_appearance = bag.ReadProperty("Appearance", qint32(ifcaStandard)).toLong();
    const qint16 count = bag.ReadProperty("ButtonCount", qint16(0)).toInt();
    m_showToolTips = bag.ReadProperty("ShowToolTips", true).toBool();
    m_mousePointer = qint16(bag.ReadProperty("MousePointer", qint32(0)).toLong());
    m_mouseIcon = bag.ReadPicture("MouseIcon");
    applyMousePointer();

    m_buttons.clear();
    m_buttonCount = std::max<qint16>(count, 0);
    m_buttons.resize(size_t(m_buttonCount) + 1);
    for (auto& slot : m_buttons)
        slot = std::make_unique<clsTbrButton>();

    setEnabled(bag.ReadProperty("Enabled", true).toBool());

    m_captionOptions = bag.ReadProperty("CaptionOptionss", qint32(iftoShowLabels)).toLong();
    m_showSeparators = bag.ReadProperty("ShowSeparators", false).toBool();
    m_hotTracking = bag.ReadProperty("HotTracking", false).toBool();
    m_hotTrackingColor = colourOf(bag.ReadProperty("HotTrackingColor", colourValue(Highlight)));
    m_boldOnChecked = bag.ReadProperty("BoldOnChecked", false).toBool();
    m_captionAlignment = bag.ReadProperty("CaptionAlignment", qint32(ifcaCaptionOnRight)).toLong();
    m_autoSize = bag.ReadProperty("AutoSize", false).toBool();
    if (AlignValue() != platform::Align::None)
        m_autoSize = false;
    m_backStyle = bag.ReadProperty("BackStyle", qint32(1)).toLong();

    for (int i = 1; i <= m_buttonCount; ++i) {
        clsTbrButton& b = *m_buttons[size_t(i)];
        b.Enabled = bag.ReadProperty(buttonKey("ButtonEnabled", i), true).toBool();
        b.Checked = bag.ReadProperty(buttonKey("ButtonChecked", i), false).toBool();
        b.Caption = bag.ReadProperty(buttonKey("ButtonCaption", i), "").toString();
        b.Description = bag.ReadProperty(buttonKey("ButtonDescription", i), "").toString();
        b.Key = bag.ReadProperty(buttonKey("ButtonKey", i), "").toString();
        b.UseMaskColor = bag.ReadProperty(buttonKey("ButtonUseMaskColor", i), true).toBool();
        b.MaskColor = colourOf(bag.ReadProperty(buttonKey("ButtonMaskColor", i), colourValue(DefaultMaskColor)));
        b.setAPicture(0, bag.ReadPicture(buttonKey("ButtonPicture", i)));
        b.setAPicture(1, bag.ReadPicture(buttonKey("ButtonPictureOver", i)));
        b.setAPicture(2, bag.ReadPicture(buttonKey("ButtonPictureDown", i)));
        b.PlaceholderSize = float(bag.ReadProperty(buttonKey("ButtonWidth", i), 0.0).toDouble());
        b.Style = bag.ReadProperty(buttonKey("ButtonStyle", i), qint32(tbbsButton)).toLong();
        b.ToolTipText = bag.ReadProperty(buttonKey("ButtonToolTipText", i), "").toString();
        b.Visible = bag.ReadProperty(buttonKey("ButtonVisible", i), true).toBool();
        b.AlwaysShowCaption = bag.ReadProperty(buttonKey("ButtonAlwaysShowCaption", i), false).toBool();
        b.GroupID = bag.ReadProperty(buttonKey("ButtonGroupID", i), qint16(0)).toInt();
    }

    Redraw = true;
    Refresh();
}

void advToolbar::UserControl_WriteProperties(platform::PropertyBag& bag)
{
    using namespace platform::SysColor;
    const StdFont ambient = AmbientFont();
    bag.WriteProperty("DisabledText3D", m_disabledText3D, Variant(true));
    bag.WriteProperty("FixedSize", double(m_fixedSize), Variant(0.0));
    bag.WriteProperty("Style", m_style, Variant(qint32(0)));
    bag.WriteFont("ToolTipFont", m_toolTipFont, ambient);
    bag.WriteProperty("TextColor", colourValue(m_textColor), colourValue(WindowText));
    bag.WriteProperty("TextDisabledColor", colourValue(m_textDisabledColor), colourValue(GrayText));
    bag.WriteProperty("ButtonGap", m_buttonGap, Variant(qint16(0)));
    bag.WriteProperty("BorderStyle", m_borderStyle, Variant(qint32(tbbsRaised)));
    bag.WriteProperty("BorderLeft", m_borderLeft, Variant(true));
    bag.WriteProperty("BorderTop", m_borderTop, Variant(true));
    bag.WriteProperty("BorderRight", m_borderRight, Variant(true));
    bag.WriteProperty("BorderBottom", m_borderBottom, Variant(true));
    bag.WriteProperty("DoubleTopBorder", m_doubleTopBorder, Variant(false));
    bag.WriteProperty("DoubleBottomBorder", m_doubleBottomBorder, Variant(false));
    bag.WriteProperty("BackColor", colourValue(m_backColor), colourValue(ButtonFace));
    bag.WriteProperty("HighlightColor", colourValue(m_highlightColor), colourValue(Highlight3D));
    bag.WriteProperty("ShadowColor", colourValue(m_shadowColor), colourValue(ButtonShadow));
    bag.WriteProperty("HighlightDarkColor", colourValue(m_highlightDarkColor), colourValue(Light3D));
    bag.WriteProperty("ShadowDarkColor", colourValue(m_shadowDarkColor), colourValue(DarkShadow3D));
    bag.WriteFont("Font", Font(), ambient);
    bag.WriteProperty("Appearance", m_appearance, Variant(qint32(ifcaStandard)));
    bag.WriteProperty("Enabled", Enabled(), Variant(true));
    bag.WriteProperty("ButtonCount", m_buttonCount);
    bag.WriteProperty("PlaySounds", m_playSounds, Variant(true));
    bag.WriteProperty("ShowToolTips", m_showToolTips, Variant(true));
    bag.WriteProperty("MousePointer", qint32(m_mousePointer), Variant(qint32(0)));
    bag.WritePicture("MouseIcon", m_mouseIcon);
    bag.WriteProperty("CaptionOptionss", m_captionOptions, Variant(qint32(iftoShowLabels)));
    bag.WriteProperty("SolidChecked", m_solidChecked, Variant(false));
    bag.WriteProperty("ShowSeparators", m_showSeparators, Variant(false));
    bag.WriteProperty("HotTracking", m_hotTracking, Variant(false));
    bag.WriteProperty("HotTrackingColor", colourValue(m_hotTrackingColor), colourValue(Highlight));
    bag.WriteProperty("BoldOnChecked", m_boldOnChecked, Variant(false));
    bag.WriteProperty("CaptionAlignment", m_captionAlignment, Variant(qint32(ifcaCaptionOnRight)));
    bag.WriteProperty("AutoSize", m_autoSize, Variant(false));
    bag.WriteProperty("BackStyle", m_backStyle, Variant(qint32(1)));
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsTbrButton& b = record(i);
        bag.WriteProperty(buttonKey("ButtonEnabled", i), b.Enabled, Variant(true));
        bag.WriteProperty(buttonKey("ButtonChecked", i), b.Checked, Variant(false));
        bag.WriteProperty(buttonKey("ButtonCaption", i), b.Caption, Variant(""));
        bag.WriteProperty(buttonKey("ButtonDescription", i), b.Description, Variant(""));
        bag.WriteProperty(buttonKey("ButtonKey", i), b.Key, Variant(""));
        bag.WriteProperty(buttonKey("ButtonUseMaskColor", i), b.UseMaskColor, Variant(true));
        bag.WriteProperty(buttonKey("ButtonMaskColor", i), colourValue(b.MaskColor), colourValue(DefaultMaskColor));
        bag.WritePicture(buttonKey("ButtonPicture", i), b.APicture(0));
        bag.WritePicture(buttonKey("ButtonPictureOver", i), b.APicture(1));
        bag.WritePicture(buttonKey("ButtonPictureDown", i), b.APicture(2));
        bag.WriteProperty(buttonKey("ButtonWidth", i), double(b.PlaceholderSize), Variant(0.0));
        bag.WriteProperty(buttonKey("ButtonStyle", i), b.Style, Variant(qint32(tbbsButton)));
        bag.WriteProperty(buttonKey("ButtonToolTipText", i), b.ToolTipText, Variant(""));
        bag.WriteProperty(buttonKey("ButtonVisible", i), b.Visible, Variant(true));
        bag.WriteProperty(buttonKey("ButtonAlwaysShowCaption", i), b.AlwaysShowCaption, Variant(false));
        bag.WriteProperty(buttonKey("ButtonGroupID", i), b.GroupID, Variant(qint16(0)));
    }
}

} // namespace controls
