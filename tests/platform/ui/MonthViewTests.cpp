// The month calendar: dates from a click and a double click, Enter and Escape left to the window, the focus that
// a borrowing dialog gives back, the place beside its box and one calendar open at a time.
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "tests/support/Screenshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window with a date box and a calendar for it, and a second box to take the focus.
class MonthViewTest : public ::testing::Test {
protected:
    MonthViewTest()
    {
        window.resize(500, 500);
        txtRegDate = new QLineEdit(&window);
        txtRegDate->setGeometry(300, 300, 120, 22);
        txtOther = new QLineEdit(&window);
        txtOther->setGeometry(10, 10, 120, 22);
        Calendar = new MonthView(&window);
        Calendar->resize(twipsToPixels(2670), twipsToPixels(2460));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The cell of a day of the shown month, in the calendar's view.
    QPoint cellOf(int day)
    {
        auto* view = Calendar->findChild<QAbstractItemView*>();
        const QAbstractItemModel* model = view->model();
        for (int r = 2; r < model->rowCount(); ++r) // past the first week, which may show the month before
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toInt() == day)
                    return view->visualRect(model->index(r, c)).center();
        return {};
    }
    QWidget* calendarView() { return Calendar->findChild<QAbstractItemView*>()->viewport(); }

    QWidget window;
    QLineEdit* txtRegDate;
    QLineEdit* txtOther;
    MonthView* Calendar;
};

} // namespace

TEST_F(MonthViewTest, AClickAndADoubleClickCarryTheDateEnterAndEscapeGoToTheWindow)
{
    Calendar->setValue(Date::fromDate(2026, 3, 2));
    Calendar->ShowBy(txtRegDate, MonthViewPlace::Above);
    ASSERT_TRUE(Calendar->isVisible());
    QList<double> clicked, doubled;
    QList<int> keys;
    QObject::connect(Calendar, &MonthView::DateClick, [&](const Date& d) { clicked << d.serial(); });
    QObject::connect(Calendar, &MonthView::DateDblClick, [&](const Date& d) { doubled << d.serial(); });
    QObject::connect(Calendar, &MonthView::KeyPress, [&](int& ascii) { keys << ascii; });

    QTest::mouseClick(calendarView(), Qt::LeftButton, Qt::NoModifier, cellOf(17));
    EXPECT_EQ(clicked, QList<double>({Date::fromDate(2026, 3, 17).serial()}));
    EXPECT_EQ(Calendar->Value().serial(), Date::fromDate(2026, 3, 17).serial());
    // A double click is a click, then the second press.
    QTest::mouseClick(calendarView(), Qt::LeftButton, Qt::NoModifier, cellOf(20));
    QTest::mouseDClick(calendarView(), Qt::LeftButton, Qt::NoModifier, cellOf(20));
    EXPECT_EQ(doubled, QList<double>({Date::fromDate(2026, 3, 20).serial()}));

    // The calendar moves its date by the arrows itself; Enter and Escape reach the window's KeyPress only.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && Calendar->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(Calendar->Value().serial(), Date::fromDate(2026, 3, 21).serial());
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Escape);
    QTest::keyClick(focus, Qt::Key_A);
    EXPECT_EQ(keys, QList<int>({13, 27, 'a'}));
    EXPECT_EQ(doubled.size(), 1); // Enter is no double click
    EXPECT_TRUE(Calendar->isVisible());
    EXPECT_TRUE(window.grab().save(testing_support::screenshotFolder() + "/month-view-above-its-box.png"));
}

TEST_F(MonthViewTest, LosesTheFocusToAnotherControlButNotToADialogThatGivesItBack)
{
    QSignalSpy lost(Calendar, &MonthView::LostFocus);
    QSignalSpy got(Calendar, &MonthView::GotFocus);
    Calendar->ShowBy(txtRegDate, MonthViewPlace::Below);
    EXPECT_EQ(got.size(), 1);

    QDialog box(&window);
    box.setModal(true);
    auto* answer = new QLineEdit(&box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    answer->setFocus();
    box.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Calendar->setFocus();
    EXPECT_EQ(lost.size(), 0);
    EXPECT_EQ(got.size(), 1);

    txtOther->setFocus();
    EXPECT_EQ(lost.size(), 1);
}

TEST_F(MonthViewTest, OpensBesideItsBoxAndOneAtATime)
{
    Calendar->ShowBy(txtRegDate, MonthViewPlace::Above);
    EXPECT_EQ(Calendar->geometry().bottom() + 1, txtRegDate->geometry().top());
    EXPECT_EQ(Calendar->geometry().right(), txtRegDate->geometry().right());
    EXPECT_TRUE(Calendar->hasFocus() || Calendar->isAncestorOf(QApplication::focusWidget()));

    MonthView second(&window);
    EXPECT_FALSE(second.isVisible()); // hidden at start
    second.ShowBy(txtOther, MonthViewPlace::Below);
    EXPECT_EQ(second.geometry().top(), txtOther->geometry().bottom() + 1);
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(Calendar->isVisible());
    Calendar->ShowAt(1500, 300);
    EXPECT_EQ(Calendar->pos(), QPoint(100, 20));
    EXPECT_FALSE(second.isVisible());
}
