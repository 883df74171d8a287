// The echo console: the back-quote in the main window slides it down, typed lines are echoed into its list, the
// back-quote in its input line slides it up and hides it.
#include "tests/server/shell/ShellFixture.h"

#include "platform/ui/ListView.h"
#include "server/monitor/frmAnalyst.h"
#include "tests/support/Screenshots.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <vector>

using namespace marlbeck;
using platform::TwipsPerPixelY;

namespace {

// The tops (twips) the console is moved to, in order; with keepOnScreen it plays a desktop that puts back on the
// screen a window placed above its top edge.
class Moves : public QObject {
public:
    explicit Moves(QWidget* window) { window->installEventFilter(this); }
    QList<int> tops;
    bool keepOnScreen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            auto* window = static_cast<QWidget*>(watched);
            if (keepOnScreen && window->y() < 0)
                window->move(window->x(), 0);
            else
                tops << window->y() * TwipsPerPixelY;
        }
        return false;
    }
};

class EchoConsole : public shell_tests::ShellFixture {
protected:
    frmAnalyst& console() const { return forms::frmAnalyst(); }
    QStringList lines() const
    {
        QStringList t;
        for (const auto& item : console().lvShow->ListItems())
            t << item->Text();
        return t;
    }
    void type(const QString& text) const { QTest::keyClicks(console().txtCode, text); }
    void enter() const { QTest::keyClick(console().txtCode, Qt::Key_Return); }
    // The back-quote pressed in the main window. Each key is an event of its own, kept for the test's length: the
    // windows tell a key passed up to a parent by the event's address, which keys made on the stack can share.
    void backQuote(frmContainer& main)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            keys.push_back(std::make_unique<QKeyEvent>(type, Qt::Key_QuoteLeft, Qt::NoModifier, QStringLiteral("`")));
            QCoreApplication::sendEvent(&main, keys.back().get());
        }
    }
    std::vector<std::unique_ptr<QKeyEvent>> keys;
};

} // namespace

TEST_F(EchoConsole, TheBackQuoteSlidesItDownAndUpAndItKeepsItsLines)
{
    frmContainer& main = startAndLogIn();
    EXPECT_EQ(forms::Loaded<frmAnalyst>(), nullptr);
    frmAnalyst& c = console(); // created, not yet loaded: its moves are watched from the first
    EXPECT_EQ(c.Height(), 4560);
    auto moves = std::make_unique<Moves>(&c);
    backQuote(main);
    ASSERT_EQ(forms::Loaded<frmAnalyst>(), &c);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.owner(), &main);
    EXPECT_EQ(c.Left(), 60);
    QList<int> down;
    for (int top = -4560; top <= 0; top += 30)
        down << top;
    EXPECT_EQ(moves->tops, down); // placed above the screen, then 152 steps of 30 twips
    moves->tops.clear();

    type("hello");
    enter();
    EXPECT_EQ(c.txtCode->text(), "");
    enter(); // an empty line is an empty item
    type("dir c:\\");
    enter();
    EXPECT_EQ(lines(), QStringList({"hello", "", "dir c:\\"}));
    c.grab().save(testing_support::screenshotFolder() + "/EchoConsole.png");

    type("a`");
    EXPECT_EQ(c.txtCode->text(), "a"); // the back-quote is never typed: it hides the console
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(c.isLoaded());
    QList<int> up; // 50 twips a step, each as near as a pixel allows, until the whole height is above the screen
    for (int top = -50; top > -4560 - 50; top -= 50)
        up << platform::pixelsToTwips(platform::twipsToPixels(top));
    EXPECT_EQ(up.size(), 92);
    EXPECT_EQ(moves->tops, up);
    EXPECT_NEAR(c.Top(), -4600, TwipsPerPixelY);

    // Shown again, with its lines; on a desktop that keeps windows on the screen both slides end and it hides.
    moves->keepOnScreen = true;
    backQuote(main);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.Top(), 0);
    EXPECT_EQ(lines(), QStringList({"hello", "", "dir c:\\"}));
    EXPECT_EQ(c.txtCode->text(), "a");
    QTest::keyClick(c.txtCode, '`');
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(forms::Loaded<frmAnalyst>(), &c);
}

TEST_F(EchoConsole, ResizingLaysOutTheListAndTheInputLine)
{
    frmContainer& main = startAndLogIn();
    backQuote(main);
    frmAnalyst& c = console();
    const int listWidth = platform::widthTwips(c.lvShow);
    for (const QSize& size : {QSize(600, 200), QSize(900, 500)}) {
        c.resize(size);
        EXPECT_EQ(platform::heightTwips(c.lvShow), c.Height()) << size.height();
        EXPECT_EQ(platform::widthTwips(c.lvShow), listWidth);
        EXPECT_EQ(platform::topTwips(c.txtCode),
                  platform::pixelsToTwips(platform::twipsToPixels(c.Height() - 330 - 50)))
            << size.height();
    }
}
