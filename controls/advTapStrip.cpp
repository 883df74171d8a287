#include "controls/advTapStrip.h"

#include "common/clsMultiMedia.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
constexpr OleColor StripColor = 0xDEE7EF;
constexpr OleColor ChosenColor = 0xEFF7F7; // the panel's colour: the chosen tab opens into it
constexpr OleColor OtherColor = 0xCEDBDE;
constexpr int TabCount = 5;

const QString CaptionNames[TabCount] = {QStringLiteral("TabCaption1"), QStringLiteral("TabCaption2"),
                                        QStringLiteral("TabCaption3"), QStringLiteral("TabCaption4"),
                                        QStringLiteral("TabCaption5")};
const QString CaptionDefaults[TabCount] = {QStringLiteral("TabStrip1"), QStringLiteral("TabStrip2"),
                                           QStringLiteral("TabStrip3"), QString(), QString()};
} // namespace

advTapStrip::advTapStrip(QWidget* parent)
    : UserControl(parent), cmdButton(QStringLiteral("cmdButton"), [](int) -> advCommandButton* { return nullptr; })
{
    surface().setBackColor(StripColor);

    for (int i = 0; i < TabCount; ++i) {
        auto* tab = new advCommandButton(this);
        PropertyBag design;
        design.WriteProperty(QStringLiteral("Caption"), CaptionDefaults[i]);
        design.WriteProperty(QStringLiteral("BackColor"), qint32(i == 0 ? ChosenColor : OtherColor));
        design.WriteProperty(QStringLiteral("HighlightColor"), qint32(0));
        design.WriteProperty(QStringLiteral("Alignment"), qint16(2));
        design.WriteProperty(QStringLiteral("PlaySound"), false);
        design.WriteProperty(QStringLiteral("SelectBox"), !ClientBuild);
        design.WriteFont(QStringLiteral("Font"), StdFont(QStringLiteral("Arial"), 8.25));
        tab->Load(design);
        placeTwips(tab, 55 + i * 1385, 15, 1335, 300);
        tab->hide();
        cmdButton.Add(i, tab);
        connect(tab, &advCommandButton::Click, this, [this, i] { cmdButton_Click(i); });
        if constexpr (!ClientBuild) {
            // The strip's keys reach it from its tab, which holds its focus.
            connect(tab, &advCommandButton::KeyDown, this, [this](int keyCode, int shift) {
                int code = keyCode;
                UserControl_KeyDown(code, shift);
            });
        }
    }
    // The strip holds the focus through its chosen tab, whose focus box shows it: one stop of the Tab key.
    if constexpr (!ClientBuild)
        setFocusProxy(&cmdButton(0));

    // The strip line crosses the lowest 15 twips of the tabs: it hides the bottom frame of the chosen tab.
    m_stripLine = new QWidget(this);
    m_stripLine->setObjectName(QStringLiteral("picStripLine"));
    QPalette pal = m_stripLine->palette();
    pal.setColor(QPalette::Window, toQColor(ChosenColor));
    m_stripLine->setPalette(pal);
    m_stripLine->setAutoFillBackground(true);
    placeTwips(m_stripLine, 15, 300, 9280, 15);

    // Tab 0 starts as the chosen one: beneath the strip line, the others above it.
    for (int i = 1; i < TabCount; ++i)
        cmdButton(i).raise();
    placeTwips(this, 0, 0, 9310, 1500);
    layoutTabs();
}

QString advTapStrip::tabCaption(int index) const
{
    return cmdButton(index).Caption();
}

void advTapStrip::setTabCaption(int index, const QString& value)
{
    cmdButton(index).setCaption(value);
    PropertyChanged(CaptionNames[index]);
    CountTabs();
}

void advTapStrip::CountTabs()
{
    int count = 0;
    for (int i = 0; i < TabCount; ++i)
        if (!cmdButton(i).Caption().isEmpty())
            ++count;
    m_buttonCount = count;
    PropertyChanged(QStringLiteral("ButtonCount"));
}

void advTapStrip::UserControl_InitProperties()
{
    m_buttonCount = TabCount;
}

void advTapStrip::UserControl_ReadProperties(const PropertyBag& bag)
{
    for (int i = 0; i < TabCount; ++i)
        cmdButton(i).setCaption(bag.ReadProperty(CaptionNames[i], CaptionDefaults[i]).toString());
    // The strip has five tabs: a stored count outside 0 to 5 would name tabs that do not exist.
    const int stored = bag.ReadProperty(QStringLiteral("ButtonCount"), qint16(TabCount)).toInt();
    m_buttonCount = std::clamp(stored, 0, TabCount);
}

void advTapStrip::UserControl_WriteProperties(PropertyBag& bag)
{
    for (int i = 0; i < TabCount; ++i)
        bag.WriteProperty(CaptionNames[i], cmdButton(i).Caption(), CaptionDefaults[i]);
    bag.WriteProperty(QStringLiteral("ButtonCount"), qint16(m_buttonCount), qint16(TabCount));
}

void advTapStrip::UserControl_Paint()
{
    Surface& s = surface();
    s.Cls();
    const double right = m_shapeLeft + m_shapeWidth, bottom = m_shapeTop + m_shapeHeight;
    s.BoxFilled(m_shapeLeft, m_shapeTop, right, bottom, ChosenColor);
    const int fillStyle = s.FillStyle();
    const int drawWidth = s.DrawWidth();
    s.setFillStyle(Fill::Transparent);
    s.setDrawWidth(1);
    s.Box(m_shapeLeft, m_shapeTop, right, bottom, SysColor::WindowText);
    s.setFillStyle(fillStyle);
    s.setDrawWidth(drawWidth);
}

void advTapStrip::layoutTabs()
{
    m_shapeLeft = 5;
    m_shapeTop = heightTwips(&cmdButton(0)) - 10;
    m_shapeWidth = widthTwips(this);
    m_shapeHeight = heightTwips(this) - 300;
    const int tabWidth = widthTwips(&cmdButton(0));
    for (int i = 0; i < m_buttonCount; ++i)
        setLeftTwips(&cmdButton(i), int(m_shapeLeft) + 50 * (i + 1) + i * tabWidth);
    update();
}

void advTapStrip::UserControl_Resize()
{
    layoutTabs();
}

void advTapStrip::UserControl_Show()
{
    layoutTabs();
    // A tab once shown stays shown.
    for (int i = 0; i < m_buttonCount; ++i)
        cmdButton(i).show();
}

void advTapStrip::cmdButton_Click(int index)
{
    for (int i = 0; i < TabCount; ++i) {
        if (i == index)
            cmdButton(i).lower();
        else
            cmdButton(i).raise();
    }
    for (int i = 0; i < TabCount; ++i)
        cmdButton(i).setBackColor(i == index ? ChosenColor : OtherColor);
    common::SoundPlayer().PlaySound(common::SoundEnum::Tabbing, QString());
    if constexpr (!ClientBuild) {
        m_chosen = index;
        // The focus follows to the chosen tab where it shows (a page without a tab keeps it where it was).
        if (index >= 0 && index < m_buttonCount) {
            const bool focused = isAncestorOf(QApplication::focusWidget());
            setFocusProxy(&cmdButton(index));
            if (focused)
                cmdButton(index).setFocus(Qt::OtherFocusReason);
        }
    }
    Q_EMIT Click(index);
}

void advTapStrip::UserControl_KeyDown(int& keyCode, int shift)
{
    if constexpr (ClientBuild)
        return;
    // Without a tab there is nothing to move to.
    if (m_buttonCount <= 0)
        return;
    const int last = m_buttonCount - 1;
    if (keyCode == Key::Left)
        cmdButton_Click(m_chosen <= 0 || m_chosen > last ? last : m_chosen - 1);
    else if (keyCode == Key::Right)
        cmdButton_Click(m_chosen >= last ? 0 : m_chosen + 1);
}

} // namespace CAFE_BUILD_NS
} // namespace controls
