#include "server/monitor/frmDuplicateName.h"

#include "common/Trap.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {

constexpr int FormWidth = 5400, FormHeight = 1320, LineHeight = 480;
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
    placeTwips(lblMessage, 120, 510, FormWidth - 240, FormHeight - 600);

    connect(ctlControlBox1, &controls::ctlControlBox::CloseBox, this, &frmDuplicateName::ctlControlBox1_CloseBox);
}

frmDuplicateName::~frmDuplicateName() = default;

QString frmDuplicateName::Text(const QString& Caption, const QString& MachineName, const QString& MachineIP)
{
    return QStringLiteral("Two PCs use the name ") + MachineName + QStringLiteral(": ") + Caption +
           QStringLiteral(" stays with the one connected first, and the one at ") + MachineIP +
           QStringLiteral(" gets none of its commands.");
}

void frmDuplicateName::Tell(const QString& Caption, const QString& MachineName, const QString& MachineIP,
                            QWidget* owner)
{
    const QString line = Text(Caption, MachineName, MachineIP);
    QString shown = lblMessage->text();
    if (!shown.split(u'\n').contains(line))
        shown = shown.isEmpty() ? line : shown + u'\n' + line;
    lblMessage->setText(shown);
    // Each further line makes room for itself.
    const int lines = int(shown.count(u'\n')) + 1;
    setFixedHeight(twipsToPixels(FormHeight + (lines - 1) * LineHeight));
    ctlControlBox1->resize(width(), height());
    lblMessage->resize(lblMessage->width(), height() - twipsToPixels(600));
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
