/*
 * Pins down the runtime value types by exact results: money, dates, regional texts, variants,
 * formatting, random numbers, code page text and queued calls. Most cases sit in tables of input
 * and expected outcome, and failures are read through errorOf, which gives the raised error number
 * or 0 when nothing was raised. The regional tests pass a profile explicitly, while Variant and
 * format read the process-wide current one, so those expectations hold only while en-US is
 * current. ProfileScope is the one place here that changes that shared profile.
 */
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Turns.h"
#include "platform/runtime/Variant.h"
#include "tests/support/ErrorOf.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace platform;

namespace {

// Switches the regional profile for one test and puts en-US back.
struct ProfileScope {
    // The destructor sets en-US, not the profile that was current before, so an inner scope that
    // ends leaves the rest of an outer one under en-US.
    explicit ProfileScope(const Regional& r) { Regional::setCurrent(r); }
    ~ProfileScope() { Regional::setCurrent(Regional::enUS()); }
};

using testing_support::errorOf;

} // namespace

TEST(Currency, IsExactAndRoundsTiesToEven)
{
    // Binary doubles give 0.30000000000000004 for this sum; the amounts match because each is
    // first turned into a whole count of ten-thousandths.
    EXPECT_EQ(Currency::fromDouble(0.1) + Currency::fromDouble(0.2), Currency::fromDouble(0.3));
    // 1.00005 scales to 10000.5 steps and goes to the even 10000, while 1.00015 scales to 10001.5
    // and goes to the even 10002.
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10000); // tie -> even
    EXPECT_EQ(Currency::fromDouble(1.00015).raw(), 10002);
    EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
    EXPECT_EQ(errorOf([] { Currency::fromDouble(1e300); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1); }), ErrNo::Overflow);
}

TEST(Currency, EveryOperationRefusesToWrap)
{
    // The division gives 922337203685477 whole units. Scaled back that is 9223372036854770000,
    // just 5807 steps below INT64_MAX, so one more unit (10000 steps) no longer fits.
    constexpr qint64 maxUnits = INT64_MAX / Currency::Scale;
    // Checked while compiling, which also demands that fromUnits, raw and the unary minus stay
    // constexpr.
    static_assert(Currency::fromUnits(3).raw() == 30000 && (-Currency::fromUnits(3)).raw() == -30000);
    const struct {
        const char* what;
        std::function<qint64()> op;
        // Zero can mark the error cases because no operation in the table has a valid result of 0;
        // a case that does would need another marker.
        qint64 raw; // 0: error 6 expected
    } cases[] = {
        {"largest whole units", [] { return Currency::fromUnits(maxUnits).raw(); }, maxUnits * Currency::Scale},
        {"smallest whole units", [] { return Currency::fromUnits(-maxUnits).raw(); }, -maxUnits * Currency::Scale},
        {"one unit beyond", [] { return Currency::fromUnits(maxUnits + 1).raw(); }, 0},
        {"one unit below", [] { return Currency::fromUnits(-maxUnits - 1).raw(); }, 0},
        {"units of the largest count", [] { return Currency::fromUnits(INT64_MAX).raw(); }, 0},
        {"negative of the largest", [] { return (-Currency::fromRaw(INT64_MAX)).raw(); }, -INT64_MAX},
        {"negative of the smallest", [] { return (-Currency::fromRaw(INT64_MIN)).raw(); }, 0},
        {"smallest minus one", [] { return (Currency::fromRaw(INT64_MIN) - Currency::fromRaw(1)).raw(); }, 0},
        {"times minus one", [] { return (Currency::fromRaw(INT64_MIN) * qint64(-1)).raw(); }, 0},
    };
    // The two ends of the range are not symmetric: -INT64_MAX exists, but INT64_MIN has no
    // positive counterpart, so both negating it and multiplying it by -1 must raise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 got = 0;
        const long error = errorOf([&] { got = c.op(); });
        if (c.raw == 0) {
            EXPECT_EQ(error, ErrNo::Overflow);
        } else {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(got, c.raw);
        }
    }
}

TEST(Date, SerialNumbersMatchTheRuntime)
{
    // Day 0 is 30 December 1899 and the fraction is the part of the day gone by, so 46368.75 is
    // day 46368 at 18:00.
    EXPECT_EQ(Date::fromDate(1899, 12, 30).serial(), 0);
    EXPECT_EQ(Date::fromDate(1900, 1, 1).serial(), 2);
    EXPECT_DOUBLE_EQ(Date::fromDate(2026, 12, 12, 18, 0, 0).serial(), 46368.75);
    const Date d(46368.75);
    EXPECT_EQ(d.toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(18, 0)));
    EXPECT_EQ(Date::serial(2026, 13, 1), Date::fromDate(2027, 1, 1)); // months roll over
    // Day 0 of a month is the last day of the month before, here 28 February.
    EXPECT_EQ(Date::serial(2026, 3, 0), Date::fromDate(2026, 2, 28));
    // Weekdays are numbered with Sunday as 1.
    EXPECT_EQ(Date::fromDate(2026, 12, 13).weekday(), 1); // a Sunday
}

// Numbers become dates only within 1 Jan 100 .. 31 Dec 9999; outside it they are no date-time (error 6), and a
// serial that somehow lies outside reads as no date rather than a wrapped one.
TEST(Date, NumbersOutsideTheRangeAreNoDate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Two different failures are told apart. Text such as "1e50" reads as a number and then lies
    // out of range, which is Overflow; "1/1/10000" is neither a number nor a readable date, which
    // is TypeMismatch. The last day counts to its end, so 2958465.5 passes although 2958466 does
    // not.
    struct Case {
        Variant value;
        long error;
    } cases[] = {
        {Variant("1e50"), ErrNo::Overflow},
        {Variant("-1e300"), ErrNo::Overflow},
        {Variant("99999999999999999999"), ErrNo::Overflow},
        {Variant(2958466.0), ErrNo::Overflow}, // 1 Jan 10000
        {Variant(-657435.0), ErrNo::Overflow}, // 31 Dec 99
        {Variant(nan), ErrNo::Overflow},
        {Variant(inf), ErrNo::Overflow},
        {Variant("1/1/10000"), ErrNo::TypeMismatch},
        {Variant(2958465.5), 0}, // 31 Dec 9999 noon
        {Variant(-657434.0), 0}, // 1 Jan 100
        {Variant("12/31/9999 11:59:59 PM"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(errorOf([&] { c.value.toDate(); }), c.error);
    }
    EXPECT_EQ(Variant(2958465.5).toDate().date(), QDate(9999, 12, 31));
    EXPECT_EQ(Variant(-657434.0).toDate().date(), QDate(100, 1, 1));
    // Constructing a Date from a serial raises nothing, so date() has to catch the bad value
    // itself. 1e19 is included because it lies just past the 64-bit integer range, about 9.22e18.
    for (const double serial : {1e50, -1e300, nan, 1e19})
        EXPECT_FALSE(Date(serial).date().isValid());
}

TEST(Date, DateDiffCountsBoundariesCrossed)
{
    const Date start = Date::fromDate(2026, 1, 1, 10, 0, 59);
    // The "n" interval is minutes and "m" is months. What counts is how often the clock passes a
    // boundary, not the time elapsed.
    EXPECT_EQ(dateDiff("n", start, Date::fromDate(2026, 1, 1, 10, 1, 0)), 1); // one second, one boundary
    EXPECT_EQ(dateDiff("n", start, Date::fromDate(2026, 1, 1, 10, 0, 0)), 0);
    // Only 59 minutes 59 seconds pass, yet 60 minute marks are crossed, from 10:01 to 11:00.
    EXPECT_EQ(dateDiff("n", start, Date::fromDate(2026, 1, 1, 11, 0, 58)), 60);
    EXPECT_EQ(dateDiff("d", start, Date::fromDate(2026, 1, 3)), 2);
    EXPECT_EQ(dateDiff("m", start, Date::fromDate(2027, 2, 1)), 13);
    EXPECT_EQ(dateDiff("yyyy", Date::fromDate(2026, 12, 31), Date::fromDate(2027, 1, 1)), 1);
    // February has no 31st, so the day is pulled back to the month's last one instead of running
    // over into March.
    EXPECT_EQ(dateAdd("m", 1, Date::fromDate(2026, 1, 31)), Date::fromDate(2026, 2, 28));
    EXPECT_EQ(dateAdd("yyyy", 1, Date::fromDate(2026, 5, 4)), Date::fromDate(2027, 5, 4));
}

TEST(Regional, EnUsTexts)
{
    const Regional r = Regional::enUS();
    const Date d = Date::fromDate(2026, 3, 7, 14, 5, 9);
    EXPECT_EQ(r.shortDate(d), "3/7/2026");
    EXPECT_EQ(r.longTime(d), "2:05:09 PM");
    EXPECT_EQ(r.generalDate(d), "3/7/2026 2:05:09 PM");
    // A general date leaves out a midnight time, and leaves out the date when the day is 0. When
    // both are zero the time is shown, so the text is not blank.
    EXPECT_EQ(r.generalDate(d.datePart()), "3/7/2026");
    EXPECT_EQ(r.generalDate(Date::timeSerial(0, 30, 0)), "12:30:00 AM");
    EXPECT_EQ(r.generalDate(Date(0)), "12:00:00 AM");
    EXPECT_EQ(r.numberText(1234.5), "1234.5");
    // The sum is 0.30000000000000004; the text keeps fewer than the 17 digits needed to show that
    // tail.
    EXPECT_EQ(r.numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(r.numberText(1e20), "1E+20");
    EXPECT_EQ(r.numberText(Currency::fromDouble(12.5)), "12.5");
    EXPECT_EQ(r.numberText(Currency::fromDouble(-0.0001)), "-0.0001");
    // Ties in the displayed text do not go to even as they do when storing: 1234.565 lies between
    // .56 and .57 and shows .57.
    EXPECT_EQ(r.currencyText(Currency::fromDouble(1234.565)), "$1,234.57");
    EXPECT_EQ(r.currencyText(Currency::fromDouble(-5)), "($5.00)");
}

TEST(Regional, DayMonthCommaTexts)
{
    // The dot groups thousands and the comma marks decimals here, the reverse of en-US, and a
    // negative amount takes a minus sign instead of parentheses.
    const Regional r = Regional::dayMonthComma();
    const Date d = Date::fromDate(2026, 3, 7, 14, 5, 9);
    EXPECT_EQ(r.shortDate(d), "07.03.2026");
    EXPECT_EQ(r.longTime(d), "14:05:09");
    EXPECT_EQ(r.numberText(1234.5), "1234,5");
    EXPECT_EQ(r.currencyText(Currency::fromDouble(1234.5)), "1.234,50 €");
    EXPECT_EQ(r.currencyText(Currency::fromDouble(-1)), "-1,00 €");
}

// A text as an operator types it under a profile, and the number it reads as (none where it is no number).
struct NumberCase {
    Regional profile;
    QString text;
    std::optional<double> number;
};

TEST(Regional, ParsesNumbersAndMoneyByProfile)
{
    const Regional us = Regional::enUS(), eu = Regional::dayMonthComma();
    // A sign may lead, trail or be written as parentheses, and digits may be absent on one side of
    // the decimal sign. An exponent needs digits both before and after the "e". Under the comma
    // profile "12.5" is refused because its dot is a grouping separator without three digits
    // behind it. Arabic-Indic digits are refused too.
    const NumberCase cases[] = {
        {us, "12.5", 12.5},        {us, " -3 ", -3},
        {us, "1,234.5", 1234.5},   {us, "$7.25", 7.25},
        {us, "(2)", -2},           {us, "5-", -5},
        {us, "1e3", 1000},         {us, "", std::nullopt},
        {us, "abc", std::nullopt}, {us, "1.2.3", std::nullopt},
        {us, ".5", 0.5},           {eu, "12,5", 12.5},
        {eu, "1.234,5", 1234.5},   {eu, "12.5", std::nullopt},
        {eu, "3,5 €", 3.5},        {us, "1.5e-2", 0.015},
        {us, "12.", 12},           {us, "1e", std::nullopt},
        {us, "1e+", std::nullopt}, {us, "e5", std::nullopt},
        {us, "1.e5", 100000},      {us, QString::fromUtf8("\u0661\u0662"), std::nullopt},
    };
    for (const NumberCase& c : cases) {
        // Comparing the optionals checks both acceptance and value: no number equals only no
        // number.
        EXPECT_EQ(c.profile.parseNumber(c.text), c.number) << c.text.toStdString();
    }
    EXPECT_EQ(us.parseCurrency("0.12345")->raw(), 1234); // ties to even in the fifth decimal
    EXPECT_EQ(us.parseCurrency("0.12355")->raw(), 1236);
    // Decimals past the fifth still count: 1234.51 steps is above the tie and rounds up to 1235,
    // where 1234.5 went down to 1234.
    EXPECT_EQ(us.parseCurrency("0.123451")->raw(), 1235);
    EXPECT_EQ(us.parseCurrency("-1,000.10")->raw(), -10001000);
    EXPECT_FALSE(us.parseCurrency("").has_value());
    EXPECT_FALSE(us.parseCurrency("-").has_value());
    EXPECT_EQ(us.parseCurrency(".5")->raw(), 5000);
    EXPECT_EQ(us.parseCurrency("1-")->raw(), -10000);
    EXPECT_EQ(eu.parseCurrency("-12,5")->raw(), -125000);
    EXPECT_EQ(eu.parseCurrency("1.234,5")->raw(), 12345000);
    // Money beyond the currency's range is refused, never wrapped round to another amount.
    EXPECT_EQ(us.parseCurrency("922337203685477.5807")->raw(), INT64_MAX);
    // One ten-thousandth more than the largest amount, which is the line above.
    EXPECT_FALSE(us.parseCurrency("922337203685477.5808").has_value());
    EXPECT_FALSE(us.parseCurrency("999999999999999").has_value());
    // The tie 9223372036854775807.5 would go to the even neighbour, ending in 808, and that is
    // past INT64_MAX. The range must therefore be checked after rounding, not just on the digits
    // before it.
    EXPECT_FALSE(Currency::fromDecimal("922337203685477.58075").has_value());
    EXPECT_EQ(Currency::fromDecimal("-0012.34560")->raw(), -123456);
    EXPECT_EQ(Currency::fromDecimal(".5")->raw(), 5000);
    // fromDecimal knows no profile: it takes digits, one dot and a leading minus, and refuses the
    // blanks, plus signs and commas an operator might type.
    for (const char* notAnAmount : {"-", ".", "1.2.3", "+1", "1,5", " 1", "--1"})
        EXPECT_FALSE(Currency::fromDecimal(QString::fromLatin1(notAnAmount)).has_value()) << notAnAmount;
    // Any error satisfies this check; which number is raised is left open.
    EXPECT_NE(errorOf([] { Variant("999999999999999").toCurrency(); }), 0);
}

// The grouping separator is read only where it groups thousands: one to three digits before it and three after each,
// in the whole part. Anywhere else the text is no number, so that a decimal sign typed by habit is refused instead of
// making the amount ten or a hundred times larger.
TEST(Regional, AGroupingSeparatorIsReadOnlyWhereItGroupsThousands)
{
    const Regional us = Regional::enUS(), eu = Regional::dayMonthComma();
    // "1234,567" fails for the four digits before its separator, "12,345,67" for the two after its
    // last one, and "1e1,000" because an exponent is not grouped.
    const NumberCase cases[] = {
        {us, "1,500", 1500},
        {us, "12,345,678.90", 12345678.9},
        {us, "123,456", 123456},
        {us, "0,500", 500},
        {us, "$1,500.25", 1500.25},
        {us, "(1,500)", -1500},
        {us, "-1,500", -1500},
        {us, "1,500-", -1500},
        {us, "1,500e2", 150000},
        {us, "1,5", std::nullopt},
        {us, "1,50", std::nullopt},
        {us, "1,5000", std::nullopt},
        {us, "1234,567", std::nullopt},
        {us, "12,345,67", std::nullopt},
        {us, ",500", std::nullopt},
        {us, "1,,500", std::nullopt},
        {us, "1500,", std::nullopt},
        {us, "1,500,", std::nullopt},
        {us, "1,5.5", std::nullopt},
        {us, "1.5,00", std::nullopt},
        {us, "1e1,000", std::nullopt},
        {us, "$1,5", std::nullopt},
        {eu, "1.500", 1500},
        {eu, "12.345.678,9", 12345678.9},
        {eu, "1,5", 1.5},
        {eu, "1.5", std::nullopt},
        {eu, "1.50 \u20ac", std::nullopt},
        {eu, "1.5000,5", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(c.profile.parseNumber(c.text), c.number) << c.text.toStdString();
        const std::optional<Currency> money = c.profile.parseCurrency(c.text);
        // Both parsers must accept and refuse the same texts, or a field could be a valid number
        // and yet no valid amount.
        EXPECT_EQ(money.has_value(), c.number.has_value()) << c.text.toStdString();
        // EXPECT_EQ does not stop the test, so without this guard a mismatch above would lead to
        // reading an empty optional.
        if (money && c.number) {
            EXPECT_EQ(*money, Currency::fromDouble(*c.number)) << c.text.toStdString();
        }
    }
    // Variant takes no profile argument, so the current one is set for the checks below.
    ProfileScope scope(us);
    EXPECT_FALSE(isNumeric(Variant("1,5")));
    EXPECT_EQ(errorOf([] { Variant("1,5").toCurrency(); }), ErrNo::TypeMismatch);
    EXPECT_EQ(Variant("1,500").toLong(), 1500);
}

TEST(Regional, ParsesDatesByProfile)
{
    struct Case {
        Regional profile;
        QString text;
        std::optional<Date> date;
    };
    const Regional us = Regional::enUS(), eu = Regional::dayMonthComma();
    // The profile decides the order of day and month, unless that is impossible: 13 is no month,
    // so "13/1/2026" reads as 13 January even under en-US. Year-first text reads alike whatever
    // the order. Two-digit years land in either century, 99 as 1999 and 05 as 2005, and a time
    // alone falls on day 0.
    const Case cases[] = {
        {us, "3/7/2026", Date::fromDate(2026, 3, 7)},
        {us, "3/7/2026 2:05:09 PM", Date::fromDate(2026, 3, 7, 14, 5, 9)},
        {us, "12/31/99", Date::fromDate(1999, 12, 31)},
        {us, "1/2/05", Date::fromDate(2005, 1, 2)},
        {us, "2026-03-07", Date::fromDate(2026, 3, 7)},
        {us, "13/1/2026", Date::fromDate(2026, 1, 13)},
        {us, "7 Mar 2026", Date::fromDate(2026, 3, 7)},
        {us, "12:00:00 AM", Date(0)},
        {us, "2/30/2026", std::nullopt},
        {us, "hello", std::nullopt},
        {us, "", std::nullopt},
        {eu, "07.03.2026 14:05:09", Date::fromDate(2026, 3, 7, 14, 5, 9)},
        {eu, "7/3/2026", Date::fromDate(2026, 3, 7)},
        // Runs of separators and blanks count as one; an empty piece of a time is no time.
        {us, " 3 / 7 /\t2026  10:30 pm ", Date::fromDate(2026, 3, 7, 22, 30, 0)},
        {us, "Mar 7, 2026 10:30", Date::fromDate(2026, 3, 7, 10, 30, 0)},
        {us, "3/7/2026 10::30", std::nullopt},
        {us, "3/7/2026 10:", std::nullopt},
        {us, "3//7//2026", Date::fromDate(2026, 3, 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.profile.parseDate(c.text), c.date) << c.text.toStdString();
}

TEST(Variant, EmptyAndNullAreDistinct)
{
    // Empty acts as a blank value, turning into "" or 0 and equal to both. Null converts to no
    // string, raising 94, and does not even equal another Null, so it has to be detected with
    // isNull.
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_FALSE(Variant().isNull());
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_EQ(errorOf([] { Variant::null().toString(); }), 94);
    EXPECT_FALSE(Variant::null() == Variant::null());
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
}

TEST(Variant, ConversionsFollowTheRuntime)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; plain rounding up would
    // change stored results.
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_EQ(Variant(-2.5).toInt(), -2);
    EXPECT_EQ(Variant("12").toLong(), 12);
    EXPECT_EQ(Variant(" 7 ").toInt(), 7);
    // True is -1 as a number, not 1, which matters wherever a converted flag is added or compared.
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant("True").toBool(), true);
    EXPECT_EQ(Variant("0").toBool(), false);
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant(Currency::fromDouble(2.5)).toString(), "2.5");
    EXPECT_EQ(Variant("1.25").toCurrency().raw(), 12500);
    EXPECT_EQ(Variant("3/7/2026").toDate(), Date::fromDate(2026, 3, 7));
    EXPECT_EQ(errorOf([] { Variant("x").toLong(); }), ErrNo::TypeMismatch);
    // Empty text is refused here, although an Empty variant converts to 0.
    EXPECT_EQ(errorOf([] { Variant("").toDouble(); }), ErrNo::TypeMismatch);
    EXPECT_EQ(errorOf([] { Variant("40000").toInt(); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { Variant("maybe").toBool(); }), ErrNo::TypeMismatch);
    EXPECT_TRUE(Variant("10") == Variant(10));
    // Comparing text that is no number with a number gives false instead of raising TypeMismatch.
    EXPECT_FALSE(Variant("abc") == Variant(10));
}

TEST(Variant, ConversionsUnderCommaProfile)
{
    // Both directions follow the current profile: the same 2.5 is written with a comma, and text
    // is read back with the comma as decimal sign.
    ProfileScope scope(Regional::dayMonthComma());
    EXPECT_EQ(Variant(2.5).toString(), "2,5");
    EXPECT_DOUBLE_EQ(Variant("2,5").toDouble(), 2.5);
    EXPECT_EQ(Variant("1.000,25").toCurrency().raw(), 10002500);
    EXPECT_EQ(Variant("07.03.2026").toDate(), Date::fromDate(2026, 3, 7));
}

TEST(Format, DatesAndNumbers)
{
    const Date d = Date::fromDate(2026, 3, 7, 14, 5, 9);
    struct Case {
        Variant value;
        QString pattern;
        QString text;
    };
    // "mm" means minutes after an hour and months elsewhere, so "hh:mm" gives 14:05 while
    // "yyyy-mm-dd" gives month 03. 2.675 is stored slightly below its written value and must still
    // show 2.68, and a result that rounds to zero loses its minus sign. Text is converted if it
    // reads as a number or date to suit the pattern, and otherwise passes through unchanged.
    const Case cases[] = {
        {d, "dd mm yyyy hh:nn:ss", "07 03 2026 14:05:09"},
        {d, "Short Date", "3/7/2026"},
        {d, "General Date", "3/7/2026 2:05:09 PM"},
        {d, "hh:mm", "14:05"},
        {d, "h:mm AM/PM", "2:05 PM"},
        {d, "dddd, mmmm d", "Saturday, March 7"},
        {d, "yyyy-mm-dd", "2026-03-07"},
        {d, "Short Time", "14:05"},
        {1234.5, "#,##0.00", "1,234.50"},
        {2.675, "0.00", "2.68"},
        {-0.004, "0.00", "0.00"},
        {5, "000", "005"},
        {0.25, "0%", "25%"},
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Fixed", "1234.50"},
        {Currency::fromDouble(3.5), "Currency", "$3.50"},
        {"12", "0.0", "12.0"},
        {"2.5", "Currency", "$2.50"},
        {"3/7/2026", "yyyy", "2026"},
        {"abc", "0.0", "abc"},
        {Variant::null(), "0.0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, c.pattern), c.text) << c.pattern.toStdString();
}

TEST(Format, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even between digits, so " 1 2 " is 12. Reading stops at the first
    // character that cannot continue the number, and text without one gives 0 instead of an error.
    EXPECT_EQ(val("12abc"), 12);
    EXPECT_EQ(val(" 1 2 "), 12);
    EXPECT_EQ(val("-3.5e1x"), -35);
    EXPECT_EQ(val("abc"), 0);
    EXPECT_EQ(val(""), 0);
}

TEST(Random, ReproducesTheRuntimeSequence)
{
    // A new generator starts from a fixed seed, so these values depend on the order of the draws.
    Random r;
    EXPECT_FLOAT_EQ(r.rnd(), 0.7055475f);
    EXPECT_FLOAT_EQ(r.rnd(), 0.533424f);
    EXPECT_FLOAT_EQ(r.rnd(), 0.5795186f);
    EXPECT_FLOAT_EQ(r.rnd(0), 0.5795186f); // zero repeats the last value
    Random s;
    const float first = s.rnd(-1);
    EXPECT_FLOAT_EQ(first, 0.224007f);
    Random t;
    t.rnd(-1);
    // Both generators were restarted with -1 and have drawn once since, so their next draws must
    // agree.
    EXPECT_FLOAT_EQ(t.rnd(), s.rnd()); // a negative argument restarts the same sequence
}

TEST(Text, WindowsCodePageRoundTrip)
{
    const QString s = QStringLiteral("Caf\u00e9 \u20ac5 \u2013 ok");
    const QByteArray b = toAnsi(s);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x805"
    // would be read as one escape instead of the euro byte and a 5.
    EXPECT_EQ(b, QByteArray("Caf\xe9 \x80"
                            "5 \x96 ok"));
    EXPECT_EQ(fromAnsi(b), s);
    // A character with no place in the code page becomes a question mark, so such text does not
    // survive the round trip.
    EXPECT_EQ(toAnsi(QStringLiteral("\u4e2d")), QByteArray("?"));
}

// Calls that arrive inside a running one wait their turn, in order; one that raises ends its own turn only, and the
// next burst starts afresh.
TEST(Turns, ACallFromInsideARunningOneWaitsItsTurnAndARaisedErrorEndsOnlyItsOwn)
{
    Turns turns;
    QStringList ran;
    int deepest = 0, depth = 0;
    // Call 1 queues 2 and returns before 2 starts; 2 queues 3 and then raises, yet 3 and 4 still
    // run. The depth counter would reach 2 if a queued call ran inside its caller.
    std::function<void(int)> call = [&](int n) {
        deepest = std::max(deepest, ++depth);
        ran << QString::number(n);
        // n is captured by value because the queued call runs after this one has returned; a
        // reference to it would dangle by then.
        if (n < 4)
            turns.run([&, n] { call(n + 1); }); // as the next close arrives inside this one's events
        // Lowered before the throw, so that the raising call does not leave the depth one too high
        // for those after it.
        --depth;
        if (n == 2)
            throw std::runtime_error("second");
    };
    // The inner run calls only queue, so the error from call 2 comes out of this outermost run.
    EXPECT_THROW(turns.run([&] { call(1); }), std::runtime_error);
    EXPECT_EQ(ran, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(deepest, 1);
    // The raised error must not leave the queue marked as running, or later calls would wait for a
    // turn that does not come.
    EXPECT_FALSE(turns.running());
    EXPECT_EQ(turns.waiting(), 0);

    turns.run([&] { ran << "again"; });
    EXPECT_EQ(ran.last(), "again");
}
