#include "platform/ui/PromptOwner.h"

#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Seen {
    QWidget* owner = nullptr;
    QPoint centre;
};

// Opens a real message box and notes, once it shows, whom it belongs to and where it stands; then answers No.
Seen askWithARealBox()
{
    DialogPrompts dialogs;
    Prompts::install(&dialogs);
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.owner = box->parentWidget();
        seen.centre = box->frameGeometry().center();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Delete ?"), Msg::YesNo | Msg::Question, QStringLiteral("Delete")), Msg::No);
    Prompts::install(nullptr);
    return seen;
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A box asked just after a dialog closed, before any window is active again, belongs to the window activated last
// that still shows (not an older one, not the closed dialog) and stands centred over it; with a window active, to
// that one.
TEST(PromptOwner, ABoxBelongsToTheWindowThatAskedAlsoWithNoActiveWindow)
{
    DialogPrompts following; // follows the activations from here on, as the programs do from their start
    QWidget older;
    older.setGeometry(0, 0, 300, 200);
    QWidget asking;
    asking.setGeometry(300, 200, 440, 360);
    ASSERT_NO_FATAL_FAILURE(showActive(older));
    ASSERT_NO_FATAL_FAILURE(showActive(asking));

    Seen seen = askWithARealBox();
    EXPECT_EQ(seen.owner, &asking);

    QDialog entry(&asking);
    entry.setGeometry(100, 100, 200, 100);
    ASSERT_NO_FATAL_FAILURE(showActive(entry));
    entry.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }));

    seen = askWithARealBox();
    EXPECT_EQ(seen.owner, &asking) << (seen.owner ? seen.owner->objectName().toStdString() : "no owner");
    EXPECT_LE((seen.centre - asking.frameGeometry().center()).manhattanLength(), 4)
        << seen.centre.x() << "," << seen.centre.y();

    // With every window of the program gone from the screen, a box belongs to none.
    asking.hide();
    older.hide();
    EXPECT_EQ(PromptOwner::window(), nullptr);
}

} // namespace

// The file chooser lists each type of file once by its description, with the patterns it matches by: a description
// that names its patterns already does not name them twice, and "*.*" matches a name without a dot as well.
TEST(PromptOwner, TheFileChooserNamesEachTypeWithItsPatternsOnce)
{
    const struct {
        const char* filter;
        QStringList listed;
    } cases[] = {
        {"PDF Files (*.pdf)|*.pdf", {"PDF Files (*.pdf)"}},
        {"All Files (*.*)|*.*|HTML Files (*.htm;*.html)|*.htm;*.html", {"All Files (*)", "HTML Files (*.htm *.html)"}},
        {"All Picture Files|*.bmp;*.gif|Bitmaps (*.bmp)|*.bmp", {"All Picture Files (*.bmp *.gif)", "Bitmaps (*.bmp)"}},
        {"Reports (old)|*.rpt", {"Reports (old) (*.rpt)"}},
    };
    DialogPrompts dialogs;
    Prompts::install(&dialogs);
    for (const auto& c : cases) {
        QStringList listed;
        QTimer::singleShot(0, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                listed = chooser->nameFilters();
                chooser->reject();
            }
        });
        FileRequest request;
        request.title = QStringLiteral("Open");
        request.filter = QString::fromUtf8(c.filter);
        EXPECT_FALSE(Prompts::current().fileDialog(request));
        EXPECT_EQ(listed, c.listed) << c.filter;
    }
    Prompts::install(nullptr);
}
