/*
 * Checks NextValue, which gives the value that follows another, and RoundOff, which rounds an
 * amount by a signed number of places. Texts have their own NextValue test because they advance by
 * one and not by the step. RoundOff can also change its places argument, so its table holds both
 * the rounded amount and the places left afterwards. The last test reads number texts under
 * another regional profile.
 */
#include "server/foundation/basEnhanceFunction.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace marlbeck::basEnhanceFunction;
using platform::Currency;
using platform::Date;
using platform::Variant;

namespace {

using testing_support::errorOf;

} // namespace

TEST(NextValue, CodesAdvanceTheirDigitStretchByOne)
{
    struct Case {
        const char* code;
        qint16 step;
        const char* next;
    };
    // The stretch keeps its width and grows only when it is all nines: 0099 gives 0100, but 9999
    // gives 10000. A step of 5 still moves M0001 to M0002.
    const Case cases[] = {
        {"M0001", 1, "M0002"}, {"M0099", 1, "M0100"}, {"M9999", 1, "M10000"}, {"A7", 1, "A8"},
        {"0009X", 1, "0010X"}, {"A12B", 1, "A13B"},   {"M0001", 5, "M0002"},  {"X-09-Y", 1, "X-10-Y"},
    };
    for (const Case& c : cases) {
        const Variant next = NextValue(QString::fromLatin1(c.code), c.step);
        EXPECT_TRUE(next.isString()) << c.code;
        EXPECT_EQ(next.toString(), c.next) << c.code;
    }

    const Variant none = NextValue(QStringLiteral("ABC"), 1);
    EXPECT_TRUE(none.isEmpty());
    // Empty input gives an empty string, while ABC, a text without digits, gives an Empty variant.
    for (const Variant& empty : {Variant(), Variant(QString())}) {
        const Variant next = NextValue(empty, 1);
        EXPECT_TRUE(next.isString());
        EXPECT_EQ(next.toString(), "");
    }
    // With two digit stretches it is open which one counts, so the call raises an error.
    EXPECT_EQ(errorOf([] { NextValue(QStringLiteral("A1B2"), 1); }), platform::ErrNo::TypeMismatch);
}

TEST(NextValue, OtherKindsAdvanceByTheStep)
{
    const Variant fortyThree = NextValue(41, 2);
    EXPECT_EQ(fortyThree.type(), Variant::Type::Long);
    EXPECT_EQ(fortyThree.toLong(), 43);
    EXPECT_EQ(NextValue(qint16(32767), 1).toLong(), 32768); // 16-bit values widen
    EXPECT_EQ(NextValue(0, 1).toLong(), 1);                 // zero is a number like any other
    EXPECT_EQ(errorOf([] { NextValue(2147483647, 1); }), platform::ErrNo::Overflow);
    EXPECT_EQ(NextValue(1.25, 2).toDouble(), 3.25);
    EXPECT_EQ(NextValue(Currency::fromDouble(2.5), 1).toCurrency(), Currency::fromDouble(3.5));
    // True counts as -1, so adding 1 gives 0, which is false.
    EXPECT_EQ(NextValue(true, 1).toBool(), false);
    EXPECT_EQ(NextValue(false, 1).toBool(), true);

    const Variant fromNull = NextValue(Variant::null(), 3);
    EXPECT_EQ(fromNull.type(), Variant::Type::Integer);
    EXPECT_EQ(fromNull.toLong(), 3);

    EXPECT_EQ(NextValue(Date::fromDate(2026, 1, 31, 10, 30, 0), 1).toDate(), Date::fromDate(2026, 2, 1, 10, 30, 0));
    // Before day zero the time of day counts backwards from the date; the time must still be kept.
    EXPECT_EQ(NextValue(Date::fromDate(1899, 12, 29, 6, 0, 0), 1).toDate(), Date::fromDate(1899, 12, 30, 6, 0, 0));
    // Plain arithmetic would take 0.25 to -0.75, which reads as 18:00 on the 30th; 06:00 on the
    // 29th is -1.25.
    EXPECT_EQ(NextValue(Date::fromDate(1899, 12, 30, 6, 0, 0), -1).toDate(), Date::fromDate(1899, 12, 29, 6, 0, 0));
}

TEST(RoundOff, RoundsBySignedPlaces)
{
    struct Case {
        Variant amount;
        qint32 places;
        double rounded;
        qint32 placesAfter;
    };
    // 0.15 lies just below the tie in binary, yet must round as the decimal it shows. At zero
    // places -2.5 goes up to -2. For 75 the places drop from 2 to 1, as it has no hundreds digit,
    // and the result is 80.
    const Case cases[] = {
        // decimals, ties to the even digit
        {2.25, -1, 2.2, -1},
        {2.75, -1, 2.8, -1},
        {3.25, -1, 3.2, -1},
        {0.15, -1, 0.2, -1},
        {12, -1, 12, -1},
        {1234.56, -1, 1234.6, -1},
        {-2.25, -1, -2.2, -1},
        {1.005, -400, 1.005, -400},
        // up to a whole number
        {7.3, 0, 8, 0},
        {7, 0, 7, 0},
        {-2.5, 0, -2, 0},
        {0.4, 0, 1, 0},
        {1234.56, 0, 1235, 0},
        // half up to tens, hundreds...: the first dropped digit alone decides
        {1234.56, 2, 1200, 2},
        {1250, 2, 1300, 2},
        {1249.99, 2, 1200, 2},
        {75, 2, 80, 1},
        {999, 1, 1000, 1},
        {7.3, 1, 8, 0},
        {Variant(QStringLiteral("1234.56")), 2, 1200, 2},
        {-1250, 2, -1300, 2},
    };
    for (const Case& c : cases) {
        // The call writes through this argument, so each row needs its own copy.
        qint32 places = c.places;
        EXPECT_DOUBLE_EQ(RoundOff(c.amount, places), c.rounded) << c.amount.toString().toStdString() << " " << c.places;
        EXPECT_EQ(places, c.placesAfter) << c.amount.toString().toStdString() << " " << c.places;
    }
    EXPECT_DOUBLE_EQ(RoundOff(3.75, -1), 3.8); // a constant places count is taken as it is
    EXPECT_EQ(errorOf([] { RoundOff(QStringLiteral("abc"), -1); }), platform::ErrNo::TypeMismatch);
}

TEST(RoundOff, ReadsAmountTextsByTheRegionalProfile)
{
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    EXPECT_DOUBLE_EQ(RoundOff(QStringLiteral("1234,56"), -1), 1234.6);
    EXPECT_EQ(NextValue(QStringLiteral("M0099"), 1).toString(), "M0100");
    // The profile is program-wide, and no fixture resets it after this test.
    platform::Regional::setCurrent(platform::Regional::enUS());
}
