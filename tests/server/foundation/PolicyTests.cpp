/*
 * Checks clsPolicy against the two files it works on: the settings file, which holds the list of
 * policy names and the policy in force, and the policy file, which holds rates, periods and
 * schemes as records split by "|". Most tests write a file as raw text, call the store and then
 * compare the raw text again, so the stored form is fixed as well as the values. A refusal by rule
 * is expected as a message box, and a damaged record or a failed file operation as a line in the
 * error log. In both cases the stored data must stay as it was. The last tests group several
 * writes into one change that is stored whole or not at all.
 */
#include "server/foundation/clsPolicy.h"

#include "platform/runtime/Prompts.h"
#include "tests/server/foundation/OptionsFixture.h"

#include <functional>

using marlbeck::clsPolicy;
using namespace marlbeck;
using platform::Currency;
using platform::Variant;

namespace {

const QString kDuplicate = QStringLiteral("Duplicated Policy Name in current system.");
const int kCriticalOK = platform::Msg::OKOnly | platform::Msg::Critical;

class PolicyStore : public StoreTest {
protected:
    clsPolicy store;

    // Writes the whole settings file, so a Default key from an earlier step is gone after this
    // call.
    void setList(const QByteArray& list) { folder.write("Data/Corda.ini", "[Policies]\r\nList=" + list + "\r\n"); }
    QString list() const { return settings("Policies", "List"); }
    void writePolicyFile(const QByteArray& text) const { folder.write("Data/Default.chr", text); }

    // The one message box shown since the last call, as "title: text".
    QString lastMessage()
    {
        const auto shown = prompts.messages();
        prompts.clear();
        // Any other number of boxes gives a text such as "0 boxes", so a comparison with the
        // expected message fails and shows the count.
        return shown.size() == 1 ? shown[0].title + ": " + shown[0].prompt : QString::number(shown.size()) + " boxes";
    }
};

} // namespace

// ---- the policy list ----

TEST_F(PolicyStore, WithoutPoliciesTheDefaultIsNamedDefault)
{
    // The file exists but has no policy section, so the name Default below comes from the store
    // and not from the file.
    folder.write("Data/Corda.ini", "[General]\r\nVersion=1\r\n");
    EXPECT_EQ(store.PolicyDefault(), "Default");
    EXPECT_EQ(store.PolicyList(1), "");
    store.setPolicyDefault("Evening");
    EXPECT_EQ(settings("Policies", "Default"), "Evening");
    EXPECT_EQ(store.PolicyDefault(), "Evening");
}

TEST_F(PolicyStore, ListIndexesCountFromOne)
{
    setList("|A|B|");
    // Cut at its separators, "|A|B|" has an empty piece before A and another after B. Indexes 0
    // and 3 therefore give an empty name, as do those beyond either end.
    const std::pair<int, const char*> cases[] = {{1, "A"}, {2, "B"}, {3, ""}, {4, ""}, {0, ""}, {-1, ""}, {32767, ""}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(store.PolicyList(index), name) << index;
}

TEST_F(PolicyStore, AddingAppendsOrRefuses)
{
    const QString invalid = QStringLiteral("Policy: Invalid Policy Name.");
    struct Case {
        QByteArray before; // empty: no list at all
        QString name;
        QString after;
        QString message; // the title and the start of the text; empty when none is shown
    };
    // Names are compared with regard to case, so "a" may stand beside "A". The refused names hold
    // the list separator, parts of a path or a control character, since a name is used both as a
    // list entry and as a file name.
    const Case cases[] = {
        {"", "A", "|A|", ""},
        {"|A|B|", "C", "|A|B|C|", ""},
        {"|A|B|", "a", "|A|B|a|", ""},
        {"|A|B|", "A", "|A|B|", "Policy: " + kDuplicate},
        {"|A|B", "C", "|A|B|C|", ""}, // a list edited by hand keeps its last name
        {"|A|B|", "x|y", "|A|B|", invalid},
        {"|A|B|", "../Corda", "|A|B|", invalid},
        {"|A|B|", "a\\b", "|A|B|", invalid},
        {"|A|B|", "C:x", "|A|B|", invalid},
        {"|A|B|", "a..b", "|A|B|", invalid},
        {"|A|B|", "tab\there", "|A|B|", invalid},
    };
    for (const Case& c : cases) {
        // Without a settings file the first policy must create both the file and the list.
        if (c.before.isEmpty())
            QFile::remove(folder.file("Data/Corda.ini"));
        else
            setList(c.before);
        store.AddPolicy(c.name);
        EXPECT_EQ(list(), c.after) << c.name.toStdString();
        const auto shown = prompts.messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << c.name.toStdString();
        } else {
            // Stops the test when there is no box, because the next line reads the first one.
            ASSERT_EQ(shown.size(), 1) << c.name.toStdString();
            EXPECT_TRUE((shown[0].title + ": " + shown[0].prompt).startsWith(c.message))
                << shown[0].prompt.toStdString();
            EXPECT_EQ(shown[0].style, kCriticalOK);
        }
        // Shown boxes pile up, and one left here would be counted for the next row.
        prompts.clear();
    }
    EXPECT_FALSE(QFile::exists(folder.file("Data/C.chr"))); // adding creates no policy file
}

// What each call on the list shows: the box the store's own rules give (the empty name meets the empty piece
// after the closing separator), a silence where they change nothing, and the invalid-name box only for names
// that would break the list or a file name.
TEST_F(PolicyStore, EachListCallShowsItsBox)
{
    const QString duplicate = "Policy: " + kDuplicate;
    const QString invalid = QStringLiteral("Policy: Invalid Policy Name.");
    struct Case {
        const char* call;
        std::function<bool(clsPolicy&)> run;
        QString after;
        QString box; // the title and the start of the text; empty when none is shown
        // The expected return value. Deleting a name that is not listed also gives true, although
        // the list does not change, while a refusal gives false.
        bool stored;
    };
    const Case cases[] = {
        {"AddPolicy(\"\")", [](clsPolicy& p) { return p.AddPolicy(""); }, "|A|B|", duplicate, false},
        {"AddPolicy(A)", [](clsPolicy& p) { return p.AddPolicy("A"); }, "|A|B|", duplicate, false},
        {"AddPolicy(C)", [](clsPolicy& p) { return p.AddPolicy("C"); }, "|A|B|C|", "", true},
        {"AddPolicy(x|y)", [](clsPolicy& p) { return p.AddPolicy("x|y"); }, "|A|B|", invalid, false},
        {"RenamePolicy(A, \"\")", [](clsPolicy& p) { return p.RenamePolicy("A", ""); }, "|A|B|", duplicate, false},
        {"RenamePolicy(A, B)", [](clsPolicy& p) { return p.RenamePolicy("A", "B"); }, "|A|B|", duplicate, false},
        {"RenamePolicy(A, ../X)", [](clsPolicy& p) { return p.RenamePolicy("A", "../X"); }, "|A|B|", invalid, false},
        {"DeletePolicy(\"\")", [](clsPolicy& p) { return p.DeletePolicy(""); }, "|A|B|", "", true},
        {"DeletePolicy(D)", [](clsPolicy& p) { return p.DeletePolicy("D"); }, "|A|B|", "", true},
        {"DeletePolicy(B)", [](clsPolicy& p) { return p.DeletePolicy("B"); }, "|A|", "", true},
        {"DeletePolicy(A|B)", [](clsPolicy& p) { return p.DeletePolicy("A|B"); }, "|A|B|", invalid, false},
    };
    // Gives policy A a real file, so a rename that wrongly got past the checks would move it and
    // be noticed at the end of the loop.
    folder.write("Data/A.chr", "[Normal]\r\nMinimum=1\r\n");
    for (const Case& c : cases) {
        // Successful rows change the list, so each row starts again from the same two names.
        setList("|A|B|");
        EXPECT_EQ(c.run(store), c.stored) << c.call;
        EXPECT_EQ(list(), c.after) << c.call;
        const auto shown = prompts.messages();
        if (c.box.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << c.call;
        } else {
            ASSERT_EQ(shown.size(), 1) << c.call;
            EXPECT_TRUE((shown[0].title + ": " + shown[0].prompt).startsWith(c.box)) << c.call;
            EXPECT_EQ(shown[0].style, kCriticalOK) << c.call;
        }
        prompts.clear();
        EXPECT_TRUE(QFile::exists(folder.file("Data/A.chr"))) << c.call; // no refused rename moved a file
    }
    // An empty old name has no file to move: traced, nothing shown, the list as it was.
    EXPECT_FALSE(store.RenamePolicy("", "X"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(errorLog().contains("\t53\t"));
    EXPECT_EQ(list(), "|A|B|");
}

TEST_F(PolicyStore, TheListNeverGrowsPastWhatCanBeReadBack)
{
    // One separator, 248 letters and another separator make 250. Adding "abc|" gives 254, which
    // still fits. Adding "d|" would give 256, and renaming abc to abcd would give 255; both are
    // refused, so 254 is the longest list allowed.
    const QByteArray full = "|" + QByteArray(248, 'x') + "|"; // 250 characters
    setList(full);
    store.AddPolicy("abc");
    EXPECT_EQ(list().size(), 254);
    EXPECT_EQ(store.PolicyList(2), "abc");

    store.AddPolicy("d");
    EXPECT_TRUE(lastMessage().startsWith("Policy: The policy list is full."));
    EXPECT_EQ(list(), full + "abc|");

    // The policy has a file here, which shows that the length is checked before the file is moved:
    // after the refusal it must still have its old name.
    folder.write("Data/abc.chr", "[Normal]\r\nNormal=|$1.00|$2.00|\r\n");
    store.RenamePolicy("abc", "abcd");
    EXPECT_TRUE(lastMessage().startsWith("Policy: The policy list is full."));
    EXPECT_EQ(list(), full + "abc|");
    EXPECT_TRUE(QFile::exists(folder.file("Data/abc.chr")));
    EXPECT_FALSE(QFile::exists(folder.file("Data/abcd.chr")));
}

TEST_F(PolicyStore, DeletingLeavesTheFileAndTheDefault)
{
    // B is both listed and the policy in force. Deleting it only takes the name off the list; its
    // rates stay on disk and Default goes on naming it.
    folder.write("Data/Corda.ini", "[Policies]\r\nDefault=B\r\nList=|A|B|C|\r\n");
    folder.write("Data/B.chr", "[Normal]\r\nMinimum=1\r\n");
    store.DeletePolicy("B");
    EXPECT_EQ(list(), "|A|C|");
    store.DeletePolicy("D");
    EXPECT_EQ(list(), "|A|C|");
    EXPECT_TRUE(QFile::exists(folder.file("Data/B.chr")));
    EXPECT_EQ(store.PolicyDefault(), "B");
}

TEST_F(PolicyStore, RenamingMovesTheFileThenTheEntry)
{
    // AB stands next to A and B to catch a replacement of plain text: renaming A to X must not
    // turn AB into XB.
    setList("|A|AB|B|");
    folder.write("Data/A.chr", "[Normal]\r\nNormal=|$1.00|$2.00|\r\n");
    store.RenamePolicy("A", "X");
    EXPECT_EQ(list(), "|X|AB|B|");
    EXPECT_FALSE(QFile::exists(folder.file("Data/A.chr")));
    EXPECT_EQ(folder.read("Data/X.chr"), "[Normal]\r\nNormal=|$1.00|$2.00|\r\n");
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The duplicate has to be found before the file moves, otherwise the rates would end up under
    // a name that the list does not give them.
    store.RenamePolicy("X", "B");
    EXPECT_EQ(lastMessage(), "Policy: " + kDuplicate);
    EXPECT_EQ(list(), "|X|AB|B|");
    EXPECT_TRUE(QFile::exists(folder.file("Data/X.chr")));

    store.RenamePolicy("X", "../X");
    EXPECT_TRUE(lastMessage().startsWith("Policy: Invalid Policy Name."));
    EXPECT_TRUE(QFile::exists(folder.file("Data/X.chr")));
    // A refused name is an answer to the user and not a failure, so it leaves no trace.
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(PolicyStore, ARenameThatCannotMoveTheFileKeepsTheList)
{
    setList("|A|B|");
    folder.write("Data/B.chr", "[Normal]\r\nMinimum=2\r\n");
    store.RenamePolicy("A", "X"); // A has no file yet
    // The file is moved first and the list changed only after that, so a failed move leaves the
    // list untouched.
    EXPECT_EQ(list(), "|A|B|");
    EXPECT_TRUE(errorLog().contains("\t53\t"));
    EXPECT_TRUE(errorLog().contains("\tclsPolicy.RenamePolicy(Policy,NewName)\t"));

    clearErrorLog();
    folder.write("Data/A.chr", "[Normal]\r\nMinimum=1\r\n");
    // The rename must not overwrite this file, because its rates could not be recovered. The
    // different Minimum values show afterwards which file is which.
    folder.write("Data/X.chr", "[Normal]\r\nMinimum=9\r\n"); // a file of that name is already there
    store.RenamePolicy("A", "X");
    EXPECT_EQ(list(), "|A|B|");
    EXPECT_TRUE(errorLog().contains("\t58\t"));
    EXPECT_TRUE(errorLog().contains("\tclsPolicy.RenamePolicy(Policy,NewName)\t"));
    EXPECT_EQ(folder.read("Data/X.chr"), "[Normal]\r\nMinimum=9\r\n");
    EXPECT_TRUE(QFile::exists(folder.file("Data/A.chr")));

    // A list the settings file will not take: the rates go back to the file the list still names.
    clearErrorLog();
    QFile::remove(folder.file("Data/X.chr"));
    const QString settingsFile = folder.file("Data/Corda.ini");
    // Makes the list write fail after the file has already moved, which is the only point where
    // the store has to undo a step. The test needs a user bound by file permissions; for root the
    // write would succeed.
    QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(store.RenamePolicy("A", "X"));
    // Permissions come back before the checks, so a failed expectation does not leave a read-only
    // file behind.
    QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(list(), "|A|B|");
    // The contents are compared as well, since the file has been moved away and back.
    EXPECT_EQ(folder.read("Data/A.chr"), "[Normal]\r\nMinimum=1\r\n");
    EXPECT_FALSE(QFile::exists(folder.file("Data/X.chr")));
    EXPECT_TRUE(errorLog().contains("\t70\t"));
}

TEST_F(PolicyStore, ThePolicyInForceMustBeAUsableFileName)
{
    folder.write("Data/Corda.ini", "[Policies]\r\nDefault=Day\r\n");
    // The name becomes part of the policy file's path, so one that climbs out of the folder is
    // refused and Day stays in force.
    store.setPolicyDefault("../../Night");
    EXPECT_TRUE(lastMessage().startsWith("Policy: Invalid Policy Name."));
    EXPECT_EQ(store.PolicyDefault(), "Day");
    store.setPolicyDefault(""); // the editor's "Open" with nothing selected
    EXPECT_EQ(settings("Policies", "Default"), "");
    // An empty stored value is returned as it is; the name Default stands in only when the key is
    // missing.
    EXPECT_EQ(store.PolicyDefault(), "");
}

// ---- the policy file ----

TEST_F(PolicyStore, AMissingPolicyFileReadsAsDefaults)
{
    // A missing rate reads as Empty, but a missing period time reads as Null, so a caller has to
    // test each in its own way.
    EXPECT_TRUE(store.ChargeRate(1, 1, 2).isEmpty());
    EXPECT_TRUE(store.PeriodStart(1).isNull());
    EXPECT_TRUE(store.PeriodEnd(1).isNull());
    EXPECT_FALSE(store.UseDailyScheme());
    EXPECT_FALSE(store.UseWeeklyScheme());
    EXPECT_FALSE(store.UseTotalDiscount());
    EXPECT_EQ(store.DailySchemeType(), marlbeck::dsByHour);
    EXPECT_EQ(store.PayMethod(), marlbeck::pmPlayAndPay);
    EXPECT_EQ(store.MinimumCharge(), Currency());
    EXPECT_EQ(store.RoundUp().toString(), "-1");
    EXPECT_EQ(store.TotalDiscountPercent(), 0.0);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(folder.file("Data/Default.chr")));
    EXPECT_TRUE(errorLog().isEmpty());
}

namespace {

// Holds the texts expected under one profile. The test makes the same calls for each case and
// takes from here whatever depends on the currency, decimal or time format.
struct RegionalCase {
    const char* name;
    platform::Regional regional;
    const char* nonMember;  // 2 in currency text
    const char* member;     // 2.5
    const char* plus;       // +1.5
    const char* minus;      // -0.5
    const char* unsignedUp; // 15 written without a sign
    // A period record has seven separators: after the first come the non-member rate, the member
    // rate, the start and the end, and the fields behind them stay empty.
    const char* period;     // the period record after start 9:00, end 17:30 and the non-member rate 3
    const char* start;
    const char* minimum;  // 1.555 as stored
    const char* discount; // 10.5 as stored
};

// The case's name stands for it in test output.
void PrintTo(const RegionalCase& c, std::ostream* os)
{
    *os << c.name;
}

// PolicyStore already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class PolicyFileRoundTrip : public PolicyStore, public ::testing::WithParamInterface<RegionalCase> {};

} // namespace

TEST_P(PolicyFileRoundTrip, EveryValueReadsBackAsWritten)
{
    const RegionalCase& p = GetParam();
    // SetUp has just chosen the U.S. profile, so the case's own must be set before the first call
    // that formats or reads a value.
    platform::Regional::setCurrent(p.regional);
    const platform::Regional& r = platform::Regional::current();

    // The normal scheme does not use the index: this rate is written with 0 and read below with 1.
    // Writing the member rate first leaves the non-member field empty but in its place.
    store.setChargeRate(0, 1, 2, 2.5);
    EXPECT_EQ(policy("Normal", "Normal"), QStringLiteral("||%1|").arg(p.member));
    // Writing one field has to keep the other, so the member rate from the step before must still
    // be in the record.
    store.setChargeRate(0, 1, 1, QStringLiteral("2"));
    EXPECT_EQ(policy("Normal", "Normal"), QStringLiteral("|%1|%2|").arg(p.nonMember, p.member));
    EXPECT_EQ(store.ChargeRate(1, 1, 1).toString(), p.nonMember);
    EXPECT_EQ(store.ChargeRate(1, 1, 2).toString(), p.member);

    // A rate that already carries the currency sign must be read as a number first, or it would
    // get a second sign.
    store.setChargeRate(3, 2, 2, r.currencyText(Currency::fromDouble(2.5))); // a rate already in currency form
    EXPECT_EQ(store.ChargeRate(3, 2, 2).toString(), p.member);
    EXPECT_EQ(policy("DailySchemeByHour", "Hour3"), QStringLiteral("||%1|").arg(p.member));

    // Scheme 4 holds adjustments, which keep their sign. The third one is given as a bare 15 and
    // gets a plus when it is written.
    store.setChargeRate(1, 4, 2, "+" + r.numberText(1.5));
    store.setChargeRate(2, 4, 2, "-" + r.numberText(0.5));
    store.setChargeRate(3, 4, 2, QStringLiteral("15"));
    EXPECT_EQ(store.ChargeRate(1, 4, 2).toString(), p.plus);
    EXPECT_EQ(store.ChargeRate(2, 4, 2).toString(), p.minus);
    EXPECT_EQ(store.ChargeRate(3, 4, 2).toString(), p.unsignedUp);
    EXPECT_EQ(policy("WeeklyScheme", "Day1"), QStringLiteral("||%1|").arg(p.plus));

    // The short 9:00 is stored in the profile's long time format. With no record there yet, a
    // complete one is created around the single field.
    store.setPeriodStart(4, QStringLiteral("9:00"));
    EXPECT_EQ(policy("DailySchemeByPeriod", "Period4"), QStringLiteral("|||%1||||").arg(p.start));
    // The end is passed as a date value, not as text, and must be stored in the same long time
    // format.
    store.setPeriodEnd(4, Variant(platform::Date::timeSerial(17, 30, 0)));
    // The rate comes last and must not disturb the two times already in the record.
    store.setChargeRate(4, 3, 1, 3);
    EXPECT_EQ(policy("DailySchemeByPeriod", "Period4"), p.period);
    EXPECT_EQ(store.PeriodStart(4).toString(), p.start);
    EXPECT_EQ(store.PeriodEnd(4).toString(), r.longTime(platform::Date::timeSerial(17, 30, 0)));

    // The charge is stored with two decimals, so the third is lost: 1.555 reads back as 1.56.
    store.setMinimumCharge(Currency::fromDouble(1.555));
    EXPECT_EQ(policy("Normal", "Minimum"), p.minimum);
    EXPECT_EQ(store.MinimumCharge(), Currency::fromDouble(1.56));
    store.setTotalDiscountPercent(10.5);
    EXPECT_EQ(policy("TotalDiscount", "Discount"), p.discount);
    EXPECT_EQ(store.TotalDiscountPercent(), 10.5);

    store.setUseDailyScheme(true);
    store.setUseWeeklyScheme(true);
    store.setUseTotalDiscount(false);
    store.setDailySchemeType(marlbeck::dsByPeriod);
    store.setPayMethod(marlbeck::pmPrepaid);
    // The rounding setting is kept as text, so its plus sign has to come back too.
    store.setRoundUp(QStringLiteral("+2"));
    EXPECT_TRUE(store.UseDailyScheme());
    EXPECT_TRUE(store.UseWeeklyScheme());
    EXPECT_FALSE(store.UseTotalDiscount());
    EXPECT_EQ(policy("DailyScheme", "Activated"), "True");
    EXPECT_EQ(policy("TotalDiscount", "Activated"), "False");
    EXPECT_EQ(store.DailySchemeType(), marlbeck::dsByPeriod);
    EXPECT_EQ(policy("Pay Method", "Pay Method"), "2");
    EXPECT_EQ(store.PayMethod(), marlbeck::pmPrepaid);
    EXPECT_EQ(store.RoundUp().toString(), "+2");

    EXPECT_TRUE(errorLog().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Runs the round trip under a profile with a decimal point and a 12-hour clock and under one with
// a decimal comma, the currency sign at the end and a 24-hour clock. The case names become part of
// the test names, so they must be unique and may not contain blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Profiles, PolicyFileRoundTrip,
    ::testing::Values(RegionalCase{"EnUS", platform::Regional::enUS(), "$2.00", "$2.50", "+$1.50", "-$0.50", "+$15.00",
                                   "|$3.00||9:00:00 AM|5:30:00 PM|||", "9:00:00 AM", "1.56", "10.5"},
                      RegionalCase{"DecimalComma", platform::Regional::dayMonthComma(), "2,00 €", "2,50 €", "+1,50 €",
                                   "-0,50 €", "+15,00 €", "|3,00 €||09:00:00|17:30:00|||", "09:00:00", "1,56", "10,5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolicyStore, RatesWithoutARecordOrAField)
{
    // Three kinds of nothing: a text without a separator is no record, "|||" is a record with
    // empty fields, and Hour2 has a key but no text. Only the second gives an empty string; the
    // others give Empty.
    writePolicyFile("[Normal]\r\nNormal=3.00\r\n[DailySchemeByHour]\r\nHour1=|||\r\nHour2=\r\n");
    EXPECT_TRUE(store.ChargeRate(1, 1, 1).isEmpty()); // no separator: no rate
    EXPECT_TRUE(store.ChargeRate(1, 1, 2).isEmpty());
    const Variant emptyField = store.ChargeRate(1, 2, 2);
    EXPECT_TRUE(emptyField.isString()); // a record with an empty field is not a missing one
    EXPECT_EQ(emptyField.toString(), "");
    EXPECT_TRUE(store.ChargeRate(2, 2, 2).isEmpty());

    // As "3.00" was no record, the write starts a new one and the old text is lost.
    store.setChargeRate(1, 1, 1, 1);
    EXPECT_EQ(policy("Normal", "Normal"), "|$1.00||");
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(PolicyStore, SchemeAndMembershipZeroStandForTheInstancesOwn)
{
    writePolicyFile("[Normal]\r\nNormal=|$1.00|$2.00|\r\n");
    EXPECT_TRUE(store.ChargeRate(1, 0, 2).isEmpty()); // a new instance holds scheme 0
    // From here on a membership of 0 in a call means the member rate, which is the second field.
    store.setMembership(marlbeck::mbMember);
    EXPECT_EQ(store.ChargeRate(1, 1, 0).toString(), "$2.00");

    store.setScheme(marlbeck::scNormalRate);
    // These two go in by reference. The zeros are replaced by the instance's own values, and the
    // caller sees the replacements afterwards.
    int scheme = 0, membership = 0;
    EXPECT_EQ(store.ChargeRate(1, scheme, membership).toString(), "$2.00");
    EXPECT_EQ(scheme, 1);
    EXPECT_EQ(membership, 2);

    // Memberships above 2 and schemes above 4 have no record. Reading them gives Empty and writing
    // them does nothing, without a box or an error.
    EXPECT_TRUE(store.ChargeRate(1, 1, 3).isEmpty());
    EXPECT_TRUE(store.ChargeRate(1, 5, 2).isEmpty());
    store.setChargeRate(1, 1, 3, 9);
    store.setChargeRate(1, 5, 2, 9);
    EXPECT_EQ(policy("Normal", "Normal"), "|$1.00|$2.00|");
}

TEST_F(PolicyStore, WeeklyAdjustments)
{
    // The sign is added when a value is written and not when it is read, so a bare 2 put into the
    // file by hand comes back as it stands.
    writePolicyFile("[WeeklyScheme]\r\nDay6=|2|+$1.00|\r\n");
    EXPECT_EQ(store.ChargeRate(6, 4, 1).toString(), "2"); // written by hand without a sign
    EXPECT_EQ(store.ChargeRate(6, 4, 2).toString(), "+$1.00");
    store.setChargeRate(6, 4, 2, QStringLiteral("-$0.25"));
    EXPECT_EQ(store.ChargeRate(6, 4, 2).toString(), "-$0.25");
    store.setChargeRate(6, 4, 1, QString()); // an emptied cell stays empty
    EXPECT_EQ(policy("WeeklyScheme", "Day6"), "||-$0.25|");
    // A text that is not a number is not refused here; it is stored as typed, with the plus that
    // unsigned adjustments get.
    store.setChargeRate(7, 4, 1, QStringLiteral("free"));
    EXPECT_EQ(store.ChargeRate(7, 4, 1).toString(), "+free");
}

TEST_F(PolicyStore, TheSeparatorAndBadTimesAreRefused)
{
    writePolicyFile("[Normal]\r\nNormal=|$1.00|$2.00|\r\n");
    // A separator inside a rate would shift the fields after it, so the value is refused and the
    // record keeps its old rate.
    store.setChargeRate(1, 1, 2, QStringLiteral("1|2"));
    EXPECT_EQ(lastMessage(), "Invalid Character: Invalid symbol use of  '|'");
    EXPECT_EQ(policy("Normal", "Normal"), "|$1.00|$2.00|");

    const QString badTime = "Invalid Data: The Time format are different with your Regional Setting Time Format";
    store.setPeriodStart(4, QStringLiteral("abc"));
    EXPECT_EQ(lastMessage(), badTime);
    // This text fails two checks, one after the other: first the separator is reported, then the
    // time that cannot be read. That is why two boxes are expected, in this order.
    store.setPeriodEnd(4, QStringLiteral("9:00|10:00"));
    const auto shown = prompts.messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, "Invalid Character");
    EXPECT_EQ(shown[0].style, kCriticalOK);
    EXPECT_EQ(shown[1].title + ": " + shown[1].prompt, badTime);
    EXPECT_EQ(shown[1].style, platform::Msg::OKOnly | platform::Msg::Information);
    // Neither refused time may leave a half-filled record behind.
    EXPECT_EQ(policy("DailySchemeByPeriod", "Period4"), "<missing>");
}

TEST_F(PolicyStore, DamagedRecordsAndTextsAreTracedAndReadAsNothing)
{
    // The records here are cut short: the normal rates lack the closing field, Period1 has no
    // separator at all and Period2 stops after its start time. The remaining keys hold words where
    // numbers belong.
    writePolicyFile("[Normal]\r\nNormal=|5\r\nMinimum=abc\r\n"
                    "[DailySchemeByPeriod]\r\nPeriod1=9:00\r\nPeriod2=|1|2|9:00:00 AM\r\n"
                    "[DailyScheme]\r\nActivated=true\r\nDailySchemeType=x\r\n[WeeklyScheme]\r\nActivated=1\r\n"
                    "[TotalDiscount]\r\nDiscount=ten\r\n[Pay Method]\r\nPay Method=cash\r\n");
    // Kept to show later that failed writes did not change a single byte.
    const QByteArray before = folder.read("Data/Default.chr");

    EXPECT_TRUE(store.ChargeRate(1, 1, 2).isEmpty());
    EXPECT_TRUE(store.PeriodStart(1).isEmpty());
    // A record that is too short still gives the fields it has: the start is there, and only the
    // end is missing.
    EXPECT_EQ(store.PeriodStart(2).toString(), "9:00:00 AM");
    EXPECT_TRUE(store.PeriodEnd(2).isEmpty());
    EXPECT_EQ(store.MinimumCharge(), Currency());
    EXPECT_EQ(store.DailySchemeType(), 0);
    EXPECT_EQ(store.PayMethod(), 0);
    EXPECT_EQ(store.TotalDiscountPercent(), 0.0);
    // The lower-case true and the 1 are read as false without a trace, unlike the booleans in the
    // options store, where 1 counts as true.
    EXPECT_FALSE(store.UseDailyScheme()); // only "True" itself counts
    EXPECT_FALSE(store.UseWeeklyScheme());
    // Filling in a cut-off record would mean guessing its missing fields, so the write is given
    // up, traced, and the file left alone.
    store.setChargeRate(1, 1, 2, 3);
    store.setPeriodEnd(1, QStringLiteral("10:00"));
    EXPECT_EQ(folder.read("Data/Default.chr"), before);

    const QByteArray log = errorLog();
    // The log names reading and writing separately: the entries with vData come from the two
    // failed writes, the others from the reads.
    for (const char* name : {"ChargeRate(Index,Scheme,Membership)", "PeriodStart(Index)", "PeriodEnd(Index)",
                             "MinimumCharge", "DailySchemeType", "PayMethod", "TotalDiscountPercent",
                             "ChargeRate(Index,Scheme,Membership,vData)", "PeriodEnd(Index,vData)"})
        EXPECT_TRUE(log.contains("\tclsPolicy." + QByteArray(name) + "\t")) << name;
    EXPECT_FALSE(log.contains("UseDailyScheme"));
}

TEST_F(PolicyStore, EveryInstanceReadsTheFileInForceAtThatMoment)
{
    folder.write("Data/Day.chr", "[Normal]\r\nNormal=|$1.00|$2.00|\r\n[Pay Method]\r\nPay Method=1\r\n");
    folder.write("Data/Night.chr", "[Normal]\r\nNormal=|$3.00|$4.00|\r\n");
    // Both instances exist before the path is set, so neither can have taken it over when it was
    // built.
    clsPolicy other;
    marlbeck::setPolicyFilePath(folder.file("Data/Day.chr"));
    EXPECT_EQ(store.ChargeRate(1, 1, 2).toString(), "$2.00");
    EXPECT_EQ(other.PayMethod(), marlbeck::pmDeposit);
    // The same store now has to give the rate from the other file, so neither the path nor a rate
    // may be remembered between calls.
    marlbeck::setPolicyFilePath(folder.file("Data/Night.chr"));
    EXPECT_EQ(store.ChargeRate(1, 1, 2).toString(), "$4.00");
    // Written through one instance and read through the program-wide one: they share the file and
    // need no notice of each other's changes.
    other.setChargeRate(1, 1, 1, 3.5);
    EXPECT_EQ(marlbeck::CurrentPolicy().ChargeRate(1, 1, 1).toString(), "$3.50");
}

// ---- the name rule and several writes as one ----

TEST_F(PolicyStore, NamesWithBlanksAtTheirEndsAreRefusedLikeOtherBadNames)
{
    // The empty name passes here, because it can stand for no policy being chosen; CheckNewName
    // below refuses it for a new policy.
    const std::pair<const char*, bool> cases[] = {{"Evening", true},   {"Late Evening", true}, {"Evening ", false},
                                                  {" Evening", false}, {"   ", false},         {"\tEvening", false},
                                                  {"a|b", false},      {"..", false},          {"", true}};
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(clsPolicy::SafeName(name), safe) << name;
    // The name and ".chr" make a file name of at most 255 bytes, counted as the file name is written.
    const std::pair<QString, bool> lengths[] = {{QString(125, QChar(0xE9)), true},
                                                {QString(126, QChar(0xE9)), false},
                                                {QString(251, u'x'), true},
                                                {QString(252, u'x'), false}};
    for (const auto& [name, safe] : lengths)
        EXPECT_EQ(clsPolicy::SafeName(name), safe) << name.size();

    // A control character is told as such; the empty name only when a new name is checked.
    EXPECT_FALSE(store.CheckNewName("Eve\tning"));
    EXPECT_EQ(lastMessage(), "Policy: Invalid Policy Name. A policy name can not contain control characters.");
    EXPECT_FALSE(store.CheckNewName(""));
    EXPECT_EQ(lastMessage(), "Policy: Invalid Policy Name. A policy name can not be empty.");

    // The checks are repeated with a list in place, so that at the end it can be seen that
    // checking a name never adds it.
    setList("|Default|");
    EXPECT_FALSE(store.CheckNewName("Evening "));
    EXPECT_TRUE(lastMessage().startsWith("Policy: Invalid Policy Name."));
    EXPECT_FALSE(store.CheckNewName(""));
    EXPECT_TRUE(lastMessage().startsWith("Policy: Invalid Policy Name."));
    // A listed name passes the check (adding it then gives the duplicate message); a long one does not.
    EXPECT_TRUE(store.CheckNewName("Default"));
    // As a file name this would fit, with 254 bytes. The list would not: its 9 characters, the 250
    // new ones and a separator make 260.
    EXPECT_FALSE(store.CheckNewName(QString(250, u'x')));
    EXPECT_TRUE(lastMessage().startsWith("Policy: The policy list is full."));
    EXPECT_EQ(list(), "|Default|");
}

TEST_F(PolicyStore, ChangesAreStoredTogetherOrNotAtAll)
{
    writePolicyFile("[Normal]\r\nNormal=|$3.00|$2.00|\r\n");
    // From here the writes of this instance are held back until CommitChanges. The second one must
    // build on the first and not on the file, or the pending member rate would be lost.
    store.BeginChanges();
    store.setChargeRate(0, 1, 2, "4");
    store.setChargeRate(0, 1, 1, "5");
    // Reads see the pending writes, the file does not yet.
    EXPECT_EQ(store.ChargeRate(1, 1, 2).toString(), "$4.00");
    // A new instance knows nothing of the pending changes and shows what is really in the file.
    EXPECT_EQ(clsPolicy().ChargeRate(1, 1, 2).toString(), "$2.00");
    EXPECT_TRUE(store.CommitChanges());
    EXPECT_EQ(clsPolicy().ChargeRate(1, 1, 1).toString(), "$5.00");
    EXPECT_EQ(clsPolicy().ChargeRate(1, 1, 2).toString(), "$4.00");

    const QString file = folder.file("Data/Default.chr");
    // With the file read-only, the changes can be collected but not stored, so the failure comes
    // at the commit.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    store.BeginChanges();
    store.setChargeRate(0, 1, 2, "6");
    store.setRoundUp("+2");
    EXPECT_FALSE(store.CommitChanges());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // A failed commit must also drop the pending values; otherwise this instance would go on
    // showing rates that the file does not have.
    EXPECT_EQ(store.ChargeRate(1, 1, 2).toString(), "$4.00");
    EXPECT_EQ(store.RoundUp().toString(), "-1");
}

TEST_F(PolicyStore, EachOfTheEditorsSavesIsStoredWholeOrNotAtAll)
{
    // Nine hours and seven days fill their schemes, and the checks below read the last entry of
    // each to see that the whole list was stored.
    const QList<RatePair> nine(9, RatePair{"7", "8"});
    const QList<RatePair> week(7, RatePair{"+1", "-1"});
    // Pairs each save with a check of its result. The checks read through a new clsPolicy, so they
    // see the file and not something the saving instance still holds.
    const struct {
        const char* name;
        std::function<bool(clsPolicy&)> save;
        std::function<bool()> stored;
    } saves[] = {
        {"normal rates",
         [](clsPolicy& p) {
             // The order in the pair is member first, the reverse of the stored record: the second
             // value, 5, comes back as the non-member rate.
             return p.SaveNormalRates({"4", "5"});
         },
         [] { return clsPolicy().ChargeRate(1, scNormalRate, mbNonMember).toString() == "$5.00"; }},
        {"rounding", [](clsPolicy& p) { return p.SaveRounding(*platform::Currency::fromDecimal("1.5"), "+2"); },
         [] { return clsPolicy().RoundUp().toString() == "+2"; }},
        {"daily choice", [](clsPolicy& p) { return p.SaveDailyChoice(true, dsByPeriod); },
         [] { return clsPolicy().DailySchemeType() == dsByPeriod && clsPolicy().UseDailyScheme(); }},
        {"discount", [](clsPolicy& p) { return p.SaveDiscount(true, 12.5); },
         [] { return clsPolicy().TotalDiscountPercent() == 12.5; }},
        {"by hour",
         [&](clsPolicy& p) {
             // The last argument is one more pair besides the nine in the list.
             return p.SaveDailyByHour(true, nine, RatePair{"9", "9"});
         },
         [] { return !clsPolicy().ChargeRate(9, scDailyByHour, mbMember).toString().isEmpty(); }},
        {"by period",
         [](clsPolicy& p) {
             // The first number is the period the entry belongs to, so a single period can be
             // saved without those before it.
             return p.SaveDailyByPeriod(true, {{2, "8:00:00 AM", "9:00:00 AM", {"1", "2"}}});
         },
         [] { return !clsPolicy().PeriodStart(2).isNull(); }},
        {"weekly", [&](clsPolicy& p) { return p.SaveWeekly(true, week); },
         [] { return !clsPolicy().ChargeRate(7, scWeekly, mbNonMember).toString().isEmpty(); }},
    };
    const QString file = folder.file("Data/Default.chr");
    for (const auto& s : saves) {
        SCOPED_TRACE(s.name);
        // Each save starts from the same file with just the normal rates, so schemes switched on
        // by an earlier save cannot hide a failure.
        writePolicyFile("[Normal]\r\nNormal=|$3.00|$2.00|\r\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The file can be read but not written at this point, so the save must report the failure.
        EXPECT_FALSE(s.save(store));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // None of what the saves change may have reached the file: the old rate stands, the
        // rounding is still the default and no scheme is on.
        EXPECT_EQ(clsPolicy().ChargeRate(1, scNormalRate, mbMember).toString(), "$2.00");
        EXPECT_EQ(clsPolicy().RoundUp().toString(), "-1");
        EXPECT_FALSE(clsPolicy().UseDailyScheme() || clsPolicy().UseWeeklyScheme() || clsPolicy().UseTotalDiscount());
        // The same save on the same instance now works, which shows that the failed attempt left
        // no open change behind.
        EXPECT_TRUE(s.save(store));
        EXPECT_TRUE(s.stored());
    }
}
