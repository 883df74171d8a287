// The monitor's status legend and find dialog, and pictures of the three small windows over a dressed monitor.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/ctlControlBox.h"
#include "platform/ui/ImageList.h"
#include "server/monitor/frmWorkstationOptions.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

class LegendFind : public MonitorFixture {
protected:
    using MonitorFixture::click;
    using shell_tests::ShellFixture::click;

    frmWorkstationFind& openFind()
    {
        key(Qt::Key_F, Qt::ControlModifier);
        frmWorkstationFind* find = forms::Loaded<frmWorkstationFind>();
        EXPECT_NE(find, nullptr);
        return *find;
    }
    // Types the text into the find box and presses "Find Now".
    void findNow(frmWorkstationFind& find, const QString& text)
    {
        find.txtFind->clear();
        QTest::keyClicks(find.txtFind, text);
        click(find.cmdFind);
    }
    QStringList selectedCaptions() const
    {
        QStringList t;
        for (const auto& i : list().ListItems())
            if (i->Selected())
                t << i->Text();
        return t;
    }
    static bool holdsColour(QWidget* w, QRgb colour)
    {
        const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    }
    // The window over the monitor, as the operator sees the two on the screen.
    QImage overMonitor(QWidget& window) const
    {
        const QRect area = monitor().geometry().united(window.geometry());
        QImage canvas(area.size(), QImage::Format_RGB32);
        canvas.fill(QColor(60, 60, 60));
        QPainter p(&canvas);
        p.drawPixmap(monitor().geometry().topLeft() - area.topLeft(), monitor().grab());
        p.drawPixmap(window.geometry().topLeft() - area.topLeft(), window.grab());
        return canvas;
    }
    // A picture of the window over the dressed monitor shows, in the list around the window, the background's tile
    // repeated (two of its colours, each over more than four tiles' worth) and captions in the list's text colour.
    void expectDressedMonitorAround(const QImage& picture, const QWidget& window, QRgb light, QRgb dark,
                                    QRgb text) const
    {
        const QPoint origin = monitor().geometry().united(window.geometry()).topLeft();
        const QRect covered = window.geometry().translated(-origin);
        const QRect shown = QRect(monitor().geometry().topLeft() + list().mapTo(&monitor(), QPoint()), list().size())
                                .translated(-origin);
        int lights = 0, darks = 0, texts = 0;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x) {
                if (covered.contains(x, y) || !picture.rect().contains(x, y))
                    continue;
                const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
                lights += pixel == light;
                darks += pixel == dark;
                texts += pixel == text;
            }
        EXPECT_GT(lights, 4 * 32 * 32 * 3) << "the tile does not repeat around the window";
        EXPECT_GT(darks, 4 * 32 * 32) << "the tile does not repeat around the window";
        EXPECT_GT(texts, 20) << "no caption in the list's text colour";
    }
};

} // namespace

TEST_F(LegendFind, TheLegendShowsTheFourStatesWithTheMonitorsOwnPictures)
{
    rows(1);
    start();
    QTest::mouseClick(monitor().cmdLegend, Qt::LeftButton);
    frmWorkstationLegend* legend = forms::Loaded<frmWorkstationLegend>();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->Left(), 0);
    EXPECT_EQ(legend->lblAction->text(), "LEGEND");

    const struct {
        int status;
        const char* caption;
        QRgb colour;
        const char* brief;
    } entries[] = {
        {0, "Available", qRgb(128, 128, 128), "System is not currently adopted & free to be used."},
        {2, "Used by Member", qRgb(0, 128, 0), "System is under using by a Member"},
        {3, "Used by Non-Member", qRgb(0, 128, 0), "System is under using by Non-Member"},
        {1, "Damaged", qRgb(192, 0, 0), "System is manually marked as damaged due to technical faulty."},
    };
    int above = -1;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.caption);
        QLabel& picture = legend->imgLegend(e.status);
        EXPECT_GT(picture.y(), above); // top to bottom in this order
        above = picture.y();
        EXPECT_EQ(picture.pixmap().toImage(), monitor().imgLarge->pixmap(e.status + 1).toImage());
        EXPECT_EQ(legend->lblLegend(e.status).text(), e.caption);
        EXPECT_TRUE(holdsColour(&legend->lblLegend(e.status), e.colour));
        EXPECT_EQ(legend->lblBrief(e.status).text(), e.brief);
    }
    QTest::mouseClick(legend->ctlControlBox1->cmdClose, Qt::LeftButton);
    EXPECT_EQ(forms::Loaded<frmWorkstationLegend>(), nullptr);
}

// The first caption by PC number that begins with the text, letter case aside; a miss says so and stays open
// with the text selected, so the next text replaces it.
TEST_F(LegendFind, FindSelectsTheFirstCaptionThatBeginsWithTheText)
{
    row(1, "PC01");
    row(2, "PC02");
    row(3, "Bar");
    start();
    click(2);
    const QList<qint16> recorded = selection();

    const struct {
        const char* text;
        const char* found;
    } cases[] = {{"pc", "PC01"}, {"bar", "Bar"}, {"PC02", "PC02"}, {"", "PC01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        click(2);
        findNow(openFind(), c.text);
        EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
        EXPECT_EQ(list().SelectedItem()->Text(), c.found);
        EXPECT_EQ(selectedCaptions(), QStringList({c.found}));
        EXPECT_EQ(selection(), recorded); // SelectedPC is the monitor's, not the find's
    }

    click(2);
    frmWorkstationFind& find = openFind();
    findNow(find, "C01");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().last().prompt, "No Match Found !");
    EXPECT_EQ(prompts.messages().last().title, "Find...");
    EXPECT_EQ(prompts.messages().last().style, platform::Msg::Information);
    ASSERT_EQ(forms::Loaded<frmWorkstationFind>(), &find);
    EXPECT_EQ(find.txtFind->selectedText(), "C01");
    EXPECT_EQ(list().SelectedItem(), icon(2));

    // Typing replaces the selected text; Enter searches as "Find Now" does.
    QTest::keyClicks(find.txtFind, "b");
    QTest::keyClick(find.txtFind, Qt::Key_Return);
    EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
    EXPECT_EQ(list().SelectedItem(), icon(3));
}

TEST_F(LegendFind, EscapeCancelAndTheCloseButtonCloseTheFindDialog)
{
    rows(2);
    start();
    click(1);
    QTest::keyClick(openFind().txtFind, Qt::Key_Escape);
    EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
    click(openFind().cmdCancel);
    EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
    click(openFind().cmdExit);
    EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
    EXPECT_EQ(list().SelectedItem(), icon(1));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(LegendFind, InAListOf500IconsTheFoundIconIsSelectedAndScrolledIntoView)
{
    rows(500);
    start();
    click(1);
    findNow(openFind(), "pc487");
    EXPECT_EQ(list().SelectedItem(), icon(487));
    EXPECT_TRUE(icon(487)->Selected());
    EXPECT_FALSE(icon(1)->Selected());
    EXPECT_TRUE(list().viewport()->rect().contains(list().itemRect(icon(487))));
}

// A sorted list finds by PC number, not by the order the icons stand in.
TEST_F(LegendFind, AfterASortFindStillTakesTheLowestPCNumber)
{
    row(1, "B1");
    row(2, "A1");
    row(3, "B2");
    start();
    monitor().mnuViewDetail_Click();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, list().headerRect(1).center());
    ASSERT_EQ(captions(), QStringList({"B2", "B1", "A1"}));
    click(2);
    findNow(openFind(), "b");
    EXPECT_EQ(list().SelectedItem(), icon(1));
}

// Pictures for a person to look at (<build>/screenshots): each window over a monitor with a background picture,
// tiled, and its colours and bold text set; each shows the window where it stands and that monitor around it.
TEST_F(LegendFind, Pictures)
{
    for (int n = 1; n <= 12; ++n)
        row(n, n == 12 ? QString("Bar & Grill") : QString());
    QImage back(64, 64, QImage::Format_RGB32);
    back.fill(QColor(250, 236, 200));
    QPainter(&back).fillRect(0, 0, 32, 32, QColor(236, 214, 170));
    ASSERT_TRUE(back.save(data.dataPath() + "tile.bmp"));
    option("BackgroundPicture", data.dataPath() + "tile.bmp");
    option("BackgroundDisplay", "1");
    option("TextColor", QString::number(platform::RGB(0, 0, 128)));
    option("BackgroundColor", QString::number(platform::RGB(255, 250, 235)));
    option("TextBold", "True");
    recovery("[Status]\r\n2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n"
             "3=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    start();
    const QString folder = testing_support::screenshotFolder();

    clickToolbar(main(), 3);
    click(&main().cmdSubMenu(2));
    frmWorkstationOptions* options = forms::Loaded<frmWorkstationOptions>();
    ASSERT_NE(options, nullptr);
    options->cboLockMode->setCurrentIndex(2);
    const auto picture = [&](QWidget& window, const char* name) {
        SCOPED_TRACE(name);
        const QImage shown = overMonitor(window);
        EXPECT_TRUE(shown.save(folder + "/" + name));
        expectDressedMonitorAround(shown, window, qRgb(250, 236, 200), qRgb(236, 214, 170), qRgb(0, 0, 128));
    };
    picture(*options, "monitor-view-options.png");
    click(options->cmdCancel);

    QTest::mouseClick(monitor().cmdLegend, Qt::LeftButton);
    picture(*forms::Loaded<frmWorkstationLegend>(), "monitor-legend.png");

    frmWorkstationFind& find = openFind();
    QTest::keyClicks(find.txtFind, "PC1");
    picture(find, "monitor-find.png");
}
