/*
 * Shows a small borderless notice about PCs and addresses that meet under one name, either a
 * second PC or a hand-over from one address to another. Both public calls first record their event
 * in m_names and then go through rtnShow, which rewrites the whole message from the lines m_names
 * returns. The window is fitted to that text on each call, so one notice serves repeated events.
 */
#include "server/monitor/frmDuplicateName.h"

#include "common/Trap.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/Twips.h"

#include "platform/runtime/Clock.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace marlbeck {

using namespace platform;

namespace {

constexpr int FormWidth = 5400, FormHeight = 1320, MessageTop = 510;
constexpr OleColor PanelColor = RGB(198, 190, 181);
constexpr OleColor TitleColor = RGB(255, 255, 192);

} // namespace

frmDuplicateName::frmDuplicateName()
{
    setObjectName(QStringLiteral("frmDuplicateName"));
    setCaption(QStringLiteral("Network"));
    setBorderless(true);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());

    // This panel covers the whole form and is the parent of both labels, so it has to be resized
    // whenever the form is.
    ctlControlBox1 = new controls::ctlControlBox(this);
    ctlControlBox1->setObjectName(QStringLiteral("ctlControlBox1"));
    ctlControlBox1->setBackColor(PanelColor);
    ctlControlBox1->setCloseBox(true);
    placeTwips(ctlControlBox1, 0, 0, FormWidth, FormHeight);

    lblTitle = new QLabel(QStringLiteral("Network"), ctlControlBox1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblTitle->setStyleSheet(QStringLiteral("color: black; background: %1;").arg(toQColor(TitleColor).name()));
    placeTwips(lblTitle, 15, 15, FormWidth - 45, 390);
    dragBy(lblTitle);
    ctlControlBox1->cmdClose->raise(); // over the title strip

    lblMessage = new QLabel(ctlControlBox1);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
    lblMessage->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label starts at 5160 by 720 twips: 1320 less the 510 above it and the 90 below. rtnShow
    // uses the same 90, so the two must change together.
    placeTwips(lblMessage, 120, MessageTop, FormWidth - 240, FormHeight - MessageTop - 90);

    connect(ctlControlBox1, &controls::ctlControlBox::CloseBox, this, &frmDuplicateName::ctlControlBox1_CloseBox);
}

frmDuplicateName::~frmDuplicateName() = default;

void frmDuplicateName::TellSecondPC(const QString& Caption, const QString& MachineName, const QString& MachineIP,
                                    const QString& HolderIP, QWidget* owner)
{
    m_names.SecondPC(Caption, MachineName, MachineIP, HolderIP);
    rtnShow(owner);
}

void frmDuplicateName::TellHandOver(const QString& Caption, const QString& MachineName, const QString& FromIP,
                                    const QString& ToIP, QWidget* owner)
{
    // The time is read at this call and recorded with the event; a second PC is recorded without
    // one.
    m_names.HandedOver(Caption, MachineName, FromIP, ToIP, Clock::current().now());
    rtnShow(owner);
}

void frmDuplicateName::rtnShow(QWidget* owner)
{
    const QStringList lines = m_names.Lines();
    lblMessage->setText(lines.join(u'\n'));
    // The notice grows to the rows its lines wrap to, and is never smaller than at first.
    const QRect needed =
        QFontMetrics(lblMessage->font())
            .boundingRect(QRect(0, 0, lblMessage->width(), 100000), Qt::TextWordWrap, lblMessage->text());
    // With 15 twips to the pixel, the minimum is 88 pixels and the margins take 40, so text 70
    // pixels high gives 110. Fewer lines later shrink the notice again.
    const int height = std::max(twipsToPixels(FormHeight), twipsToPixels(MessageTop + 90) + needed.height());
    // The constructor fixed the size, so a plain resize could not change the height.
    setFixedHeight(height);
    ctlControlBox1->resize(width(), height);
    // The width stays as measured, so the wrapping computed above still holds.
    lblMessage->resize(lblMessage->width(), height - twipsToPixels(MessageTop + 90));
    // The owner counts only when the notice is hidden; one already showing keeps the owner it has.
    if (!isVisible()) {
        ShowUnfocused(owner);
        return;
    }
    // Standing already, perhaps under the windows clicked since: the new line is brought to sight, never over a box.
    if (!QApplication::activeModalWidget())
        raise();
}

void frmDuplicateName::ctlControlBox1_CloseBox()
{
    common::trap(QStringLiteral("frmDuplicateName.ctlControlBox1_CloseBox"), [&] { Unload(); });
}

} // namespace marlbeck
