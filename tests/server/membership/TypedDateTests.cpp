// What the operator types in a date box is what the register stores: a whole date as typed, or nothing, whatever
// the text read as while it was being typed and whatever is typed in another box afterwards.
#include "tests/server/membership/RegisterFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QTest>

#include <optional>

using namespace marlbeck;
using namespace member_tests;
using platform::RecordEditing;

namespace {

class TypedDates : public RegisterFixture {};

TEST_F(TypedDates, EveryDateBoxStoresTheTypedDateOrNothing)
{
    struct Case {
        const char* typed;
        std::optional<Date> stored; // nothing: refused
    };
    const Case cases[] = {
        {"4/31/2027", std::nullopt},  // passes through 4/3
        {"2/29/2027", std::nullopt},  // passes through 2/29/20, a leap day
        {"31/13/2026", std::nullopt}, // passes through 31/1, read as the 31st of January
        {"4/31", std::nullopt},       // passes through 4/3, a date of this year
        {"2/29/2028", Date::fromDate(2028, 2, 29)},
        {"4/30/2027", Date::fromDate(2027, 4, 30)},
        {"7/4", Date::fromDate(2026, 7, 4)}, // a date of this year, shown whole once the box is left
    };
    setLastValue("M0003");
    frmMembership& w = openRegister();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int added = 0;
    for (platform::BoundTextBox* box : {w.txtRegDate, w.txtExpiredDate}) {
        const bool registration = box == w.txtRegDate;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(box->objectName(), QLatin1String(c.typed)).toStdString());
            prompts.clear();
            click(w.cmdNew);
            const QString id = w.txtMemberID->text();
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            w.txtName->setFocus();
            QTest::keyClicks(w.txtName, "Dee");
            QTest::keyClick(w.txtName, Qt::Key_Return);
            if (!c.stored) {
                EXPECT_EQ(messages(), QStringList{"Invalid: Invalid date format."});
                EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
                EXPECT_TRUE(RecordEditing().AddingRecord());
                const QString field = registration ? "Registered Date" : "Expired Date";
                EXPECT_TRUE(w.CoreCLS->Fields(Variant(field)).Value().isNull());
                EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 3 + added);
                click(w.cmdCancel);
                continue;
            }
            ++added;
            EXPECT_EQ(messages(), QStringList{});
            EXPECT_FALSE(RecordEditing().pending());
            EXPECT_EQ(stored(id, registration ? "RegisteredDate" : "ExpiredDate").toDate(), *c.stored);
            // The joining fee is dated by the registration.
            const Date feeDay = data.scalar("SELECT Date FROM [Profit Member] WHERE Membercode = ?", {id}).toDate();
            EXPECT_EQ(feeDay, registration ? *c.stored : Date::fromDate(2026, 12, 12));
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), added);
}

} // namespace
