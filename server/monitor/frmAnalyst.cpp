#include "server/monitor/frmAnalyst.h"

#include "common/Trap.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QPointer>
#include <QSizeGrip>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 11880, FormHeight = 4560, FormLeft = 60;
constexpr int InputGap = 50; // twips between the input line's bottom and the window's
constexpr int SlideUpStep = 50;
} // namespace

frmAnalyst::frmAnalyst()
{
    setObjectName(QStringLiteral("frmAnalyst"));
    setCaption(QString());
    // Neither title bar nor control box; the grip in the corner resizes it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setBackColor(RGB(0, 0, 0));
    setStyleSheet(QStringLiteral("color: white;"));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setLeft(FormLeft);

    const StdFont inputFont(QStringLiteral("Times New Roman"), 9.75);
    lvShow = new ListView(this);
    lvShow->setObjectName(QStringLiteral("lvShow"));
    lvShow->setView(ListViewStyle::List);
    lvShow->setLabelEdit(ListLabelEdit::Manual);
    lvShow->setBackColor(RGB(0, 0, 0));
    lvShow->setForeColor(RGB(255, 255, 255));
    lvShow->setFont(inputFont);
    lvShow->setFocusPolicy(Qt::ClickFocus); // the input line takes the typing as the console comes down
    placeTwips(lvShow, 0, 0, 12000, 4545);

    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setFont(inputFont.toQFont());
    txtCode->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: white; border: 1px solid #404040; }"));
    placeTwips(txtCode, -30, 4230, 12000, 330);

    grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("grip"));
    grip->resize(grip->sizeHint());
    placeGrip();

    connect(KeyEvents::of(txtCode), &KeyEvents::KeyPress, this, &frmAnalyst::txtCode_KeyPress);
}

frmAnalyst::~frmAnalyst() = default;

void frmAnalyst::txtCode_KeyPress(int& KeyAscii)
{
    const int typed = KeyAscii;
    common::trap(QStringLiteral("frmAnalyst.txtCode_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 96) { // the back-quote
                         KeyAscii = 0;
                         rtnSlideUp();
                     } else if (KeyAscii == 13) {
                         KeyAscii = 0;
                         lvShow->ListItems().Add(0, QString(), txtCode->text());
                         txtCode->clear();
                     }
                 },
                 {typed});
}

// The slide keeps its own count of the top in twips and ends after the steps the height needs, so a desktop that
// will not place the window above the screen's top edge cannot hold it in the loop.
void frmAnalyst::rtnSlideUp()
{
    QPointer<frmAnalyst> self(this);
    const int height = Height();
    int top = Top();
    while (top > -height) {
        top -= SlideUpStep;
        setTop(top);
        Clock::current().doEvents();
        if (!self)
            return;
    }
    Hide();
}

void frmAnalyst::Form_Resize()
{
    common::trap(QStringLiteral("frmAnalyst.Form_Resize"), [&] {
        setHeightTwips(lvShow, Height());
        setTopTwips(txtCode, Height() - heightTwips(txtCode) - InputGap);
        placeGrip();
    });
}

void frmAnalyst::placeGrip()
{
    grip->move(width() - grip->width(), height() - grip->height());
    grip->raise();
}

} // namespace marlbeck
