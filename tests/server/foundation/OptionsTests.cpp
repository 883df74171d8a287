/*
 * Checks how clsOptions turns the texts of the settings file into typed values and back. The table
 * from readRows() describes the options once, and the reading tests run over it with no file, an
 * empty file, a sample text, an empty text and texts out of range. The writing tests call a setter
 * and then look at the raw text in the file. Because the fixture sets the error log to trace and
 * go on, a failed conversion shows up as a fallback value plus a log line. The last tests cover
 * the state shared by the whole program: the settings path, the trace mode and the stores created
 * at first use.
 */
#include "server/foundation/clsOptions.h"

#include "tests/server/foundation/OptionsFixture.h"

#include <functional>
#include <optional>

using marlbeck::clsOptions;
using platform::Currency;
using platform::Variant;

namespace {

// Fees are compared as currency variants, and same() also compares types, so a plain double would
// not match.
Variant money(double amount)
{
    return Currency::fromDouble(amount);
}
// The cast gives a colour with its top bit set the negative number that the file holds: 0x8000000F
// becomes -2147483633.
Variant colour(quint32 ole)
{
    return Variant(qint32(ole));
}

// How the option store reads each option: its key, what a missing key gives, what one stored text gives,
// and what a key that is present but empty gives (and whether that is a traced conversion failure).
struct ReadRow {
    // Must be the member name as the error log writes it after "clsOptions.", since the tests
    // search the log for it.
    const char* name;
    const char* section;
    const char* key;
    // Wraps a typed getter so that options of different types fit in one table; enumerations and
    // small integers go through int to get one common variant type.
    std::function<Variant(clsOptions&)> get;
    Variant missing;
    const char* sample;
    Variant sampleValue;
    Variant whenEmpty;
    bool emptyTraced;
};

const char* const WST = "Workstation Options";
const char* const MBS = "Membership Options";

// A new option needs a row here and a higher row count in the first test below.
std::vector<ReadRow> readRows()
{
    // The text options give this both for a missing key and for an empty value; they do not tell
    // the two apart.
    const QString none;
    // An empty text is no boolean and no amount, so those rows expect false or zero with a trace,
    // even where a missing key gives true. Whole numbers and colours take an empty text as 0
    // without a trace, apart from DurationUnit, which gives 1. The menu sizes show the difference
    // well: 1 when the key is missing, 0 when it is empty.
    return {
        {"GNRVersion", "General", "Version", [](clsOptions& o) { return Variant(o.GNRVersion()); }, none, "3.1",
         QStringLiteral("3.1"), none, false},
        {"DBGDebugMode", "Debug", "DebugMode", [](clsOptions& o) { return Variant(int(o.DBGDebugMode())); }, 2, "1", 1,
         0, false},
        {"DBGEnableDebugger", "Debug", "EnableDebugger", [](clsOptions& o) { return Variant(o.DBGEnableDebugger()); },
         false, "True", true, false, true},
        {"MBSActivateMembership", MBS, "Enabled", [](clsOptions& o) { return Variant(o.MBSActivateMembership()); },
         true, "0", false, false, true},
        {"MBSNewMemberFee", MBS, "NewMemberFee", [](clsOptions& o) { return Variant(o.MBSNewMemberFee()); }, money(0),
         "12.5", money(12.5), money(0), true},
        {"MBSRenewalMemberFee", MBS, "RenewalMemberFee", [](clsOptions& o) { return Variant(o.MBSRenewalMemberFee()); },
         money(0), "7", money(7), money(0), true},
        {"MBSDuration", MBS, "Duration", [](clsOptions& o) { return Variant(int(o.MBSDuration())); }, 0, "30", 30, 0,
         false},
        {"MBSDurationUnit", MBS, "DurationUnit", [](clsOptions& o) { return Variant(int(o.MBSDurationUnit())); }, 1,
         "3", 3, 1, false},
        {"WSTPromptBeforeOpenClose", WST, "PromptBeforeOpenClose",
         [](clsOptions& o) { return Variant(o.WSTPromptBeforeOpenClose()); }, true, "False", false, false, true},
        {"WSTMenuSizeCashier", WST, "CashierMenu", [](clsOptions& o) { return Variant(int(o.WSTMenuSizeCashier())); },
         1, "0", 0, 0, false},
        {"WSTMenuSizeMember", WST, "MembershipMenu", [](clsOptions& o) { return Variant(int(o.WSTMenuSizeMember())); },
         1, "0", 0, 0, false},
        {"WSTMenuSizeMessage", WST, "MessagingMenu", [](clsOptions& o) { return Variant(int(o.WSTMenuSizeMessage())); },
         1, "0", 0, 0, false},
        {"WSTMenuSizeChangePC", WST, "ChangePCMenu",
         [](clsOptions& o) { return Variant(int(o.WSTMenuSizeChangePC())); }, 1, "0", 0, 0, false},
        {"WSTSoundEnabled", WST, "SoundEnabled", [](clsOptions& o) { return Variant(o.WSTSoundEnabled()); }, true,
         "False", false, false, true},
        {"WSTMessageAccess", WST, "MessageAccess", [](clsOptions& o) { return Variant(o.WSTMessageAccess()); }, true,
         "False", false, false, true},
        {"WSTBackgroundEnabled", WST, "BackgroundEnabled",
         [](clsOptions& o) { return Variant(o.WSTBackgroundEnabled()); }, true, "False", false, false, true},
        {"WSTBackgroundPicture", WST, "BackgroundPicture",
         [](clsOptions& o) { return Variant(o.WSTBackgroundPicture()); }, none, "C:\\Pictures\\cafe.bmp",
         QStringLiteral("C:\\Pictures\\cafe.bmp"), none, false},
        {"WSTBackgroundDisplay", WST, "BackgroundDisplay",
         [](clsOptions& o) { return Variant(int(o.WSTBackgroundDisplay())); }, 0, "1", 1, 0, false},
        {"WSTTextColorEnabled", WST, "TextColorEnabled", [](clsOptions& o) { return Variant(o.WSTTextColorEnabled()); },
         true, "False", false, false, true},
        {"WSTTextColor", WST, "TextColor", [](clsOptions& o) { return colour(o.WSTTextColor()); }, 0, "255", 255, 0,
         false},
        {"WSTBackgroundColorEnabled", WST, "BackgroundColorEnabled",
         [](clsOptions& o) { return Variant(o.WSTBackgroundColorEnabled()); }, true, "False", false, false, true},
        {"WSTBackgroundColor", WST, "BackgroundColor", [](clsOptions& o) { return colour(o.WSTBackgroundColor()); }, 0,
         "-2147483633", colour(0x8000000F), 0, false},
        {"WSTTextBold", WST, "TextBold", [](clsOptions& o) { return Variant(o.WSTTextBold()); }, false, "1", true,
         false, true},
        {"WSTIconView", WST, "IconView", [](clsOptions& o) { return Variant(int(o.WSTIconView())); }, 0, "3", 3, 0,
         false},
        {"WSTLockIcon", WST, "LockIcon", [](clsOptions& o) { return Variant(o.WSTLockIcon()); }, false, "-1", true,
         false, true},
        {"WSTLockMode", WST, "LockMode", [](clsOptions& o) { return Variant(int(o.WSTLockMode())); }, 0, "2", 2, 0,
         false},
        {"POSReminderAlert", "POS Options", "ReminderAlert",
         [](clsOptions& o) { return Variant(o.POSReminderAlert()); }, false, "True", true, false, true},
        {"STGAutoDetect", "Setting Options", "AutoDetect", [](clsOptions& o) { return Variant(o.STGAutoDetect()); },
         true, "False", false, false, true},
    };
}

// Builds a complete settings file with a single key, so that every other option counts as missing
// while one is tested.
QByteArray oneKey(const char* section, const char* key, const QByteArray& value)
{
    return QByteArray("[") + section + "]\r\n" + key + "=" + value + "\r\n";
}

// The type is part of the expected answer: a 0 where false belongs must fail, even if the two
// would compare as equal.
bool same(const Variant& a, const Variant& b)
{
    return a.type() == b.type() && a == b;
}

// The store is built before SetUp sets the paths, so these tests also depend on clsOptions looking
// up the settings path at each access and not in its constructor.
class OptionStore : public StoreTest {
protected:
    clsOptions options;
};

} // namespace

TEST_F(OptionStore, EveryOptionHasItsDefaultWithoutFileOrKey)
{
    const auto rows = readRows();
    // Guards the table itself: a row dropped by accident would otherwise only make the loops
    // shorter, and they would still pass.
    ASSERT_EQ(rows.size(), 28u);
    // The first array is null and the second is empty but not null. Only the second is written, so
    // the first pass runs without a file and the second with a file of no bytes. The order
    // matters, because the file stays once it is there.
    for (const QByteArray& file : {QByteArray(), QByteArray("")}) {
        if (!file.isNull())
            folder.write("Data/Corda.ini", file);
        for (const ReadRow& r : rows)
            EXPECT_TRUE(same(r.get(options), r.missing))
                << r.name << " gave " << r.get(options).toString().toStdString();
    }
    // Falling back to a default is normal operation and must not leave a trace.
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(OptionStore, EveryOptionReadsItsOwnKey)
{
    // Each sample differs from the value its row gives for a missing key. A getter that looked
    // under a wrong section or key would return its default and fail here.
    for (const ReadRow& r : readRows()) {
        folder.write("Data/Corda.ini", oneKey(r.section, r.key, r.sample));
        EXPECT_TRUE(same(r.get(options), r.sampleValue))
            << r.name << " gave " << r.get(options).toString().toStdString();
    }
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(OptionStore, AnEmptyValueIsNotAMissingOne)
{
    for (const ReadRow& r : readRows()) {
        // The check below only asks whether the log contains a name, so lines left by an earlier
        // row must go first.
        clearErrorLog();
        folder.write("Data/Corda.ini", oneKey(r.section, r.key, ""));
        EXPECT_TRUE(same(r.get(options), r.whenEmpty)) << r.name;
        // The tabs on both sides make it a match on the whole name; without them a line for
        // WSTTextColorEnabled would also count as one for WSTTextColor.
        EXPECT_EQ(errorLog().contains("\tclsOptions." + QByteArray(r.name) + "\t"), r.emptyTraced) << r.name;
    }
}

TEST_F(OptionStore, StoredTextsOutsideTheirRange)
{
    struct Case {
        const char* name;
        QByteArray stored;
        Variant expected;
        bool traced;
    };
    // There are two ways to miss the range. A number that converts but is no valid choice, such as
    // icon view 7 or menu size 2, quietly gives 0, and the text 02 is not accepted as debug mode
    // 2. A text that does not convert gives 0 or false and is traced: 40000 and 70000 are above
    // the 16-bit limit of 32767, and 4294967296 is one more than 32 bits can hold. DurationUnit
    // has no check of its choices, so 9 comes back as 9.
    const Case cases[] = {
        {"DBGDebugMode", "5", 0, false},
        {"DBGDebugMode", "02", 0, false},
        {"WSTIconView", "7", 0, false},
        {"WSTLockMode", "4", 0, false},
        {"WSTMenuSizeCashier", "2", 0, false},
        {"WSTBackgroundDisplay", "  1  ", 1, false},
        {"MBSActivateMembership", "1", true, false},
        {"MBSActivateMembership", "True", true, false},
        {"MBSActivateMembership", "-1", true, false},
        {"MBSActivateMembership", "False", false, false},
        {"MBSActivateMembership", "yes", false, true},
        {"MBSNewMemberFee", "abc", money(0), true},
        {"MBSNewMemberFee", "$1,234.50", money(1234.5), false},
        {"MBSDuration", "40000", 0, true},
        {"MBSDuration", "abc", 0, true},
        {"MBSDurationUnit", "9", 9, false},
        {"MBSDurationUnit", "70000", 0, true},
        {"WSTTextColor", "-2147483633", colour(0x8000000F), false},
        {"WSTTextColor", "4294967296", 0, true},
        {"WSTTextColor", "red", 0, true},
    };
    const auto rows = readRows();
    for (const Case& c : cases) {
        // One side is made a QString so that the texts are compared; two plain char pointers would
        // be compared by address.
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const ReadRow& r) { return c.name == QString(r.name); });
        // Has to stop the test here, because the lines below use the row and a misspelt name would
        // leave the end iterator.
        ASSERT_NE(row, rows.end());
        clearErrorLog();
        folder.write("Data/Corda.ini", oneKey(row->section, row->key, c.stored));
        EXPECT_TRUE(same(row->get(options), c.expected)) << c.name << " " << c.stored.toStdString();
        EXPECT_EQ(errorLog().contains("\tclsOptions." + QByteArray(c.name) + "\t"), c.traced) << c.name;
    }
}

TEST_F(OptionStore, WritesStoreTheTextForms)
{
    struct Case {
        const char* section;
        const char* key;
        std::function<void(clsOptions&)> set;
        std::optional<QString> stored; // nothing: the key was removed
    };
    // Setters differ in what they do with a value out of range. Debug mode, menu sizes and the
    // background display remove the key, so the next read gives the default, while icon view, lock
    // mode and duration unit store the number as it came. Colours are written as signed decimals:
    // 0x8000000F gives -2147483633 and 0x00EFF7F7 gives 15726583.
    const Case cases[] = {
        {"General", "Version", [](clsOptions& o) { o.setGNRVersion("2.0 beta"); }, "2.0 beta"},
        {"Debug", "DebugMode", [](clsOptions& o) { o.setDBGDebugMode(1); }, "1"},
        {"Debug", "DebugMode", [](clsOptions& o) { o.setDBGDebugMode(5); }, std::nullopt},
        {"Debug", "EnableDebugger", [](clsOptions& o) { o.setDBGEnableDebugger(true); }, "True"},
        {MBS, "Enabled", [](clsOptions& o) { o.setMBSActivateMembership(false); }, "False"},
        {MBS, "NewMemberFee", [](clsOptions& o) { o.setMBSNewMemberFee(Currency::fromDouble(12.5)); }, "12.5"},
        {MBS, "RenewalMemberFee", [](clsOptions& o) { o.setMBSRenewalMemberFee(Currency::fromDouble(-3)); }, "-3"},
        {MBS, "Duration", [](clsOptions& o) { o.setMBSDuration(30); }, "30"},
        {MBS, "DurationUnit", [](clsOptions& o) { o.setMBSDurationUnit(9); }, "9"},
        {WST, "PromptBeforeOpenClose", [](clsOptions& o) { o.setWSTPromptBeforeOpenClose(false); }, "False"},
        {WST, "CashierMenu", [](clsOptions& o) { o.setWSTMenuSizeCashier(0); }, "0"},
        {WST, "CashierMenu", [](clsOptions& o) { o.setWSTMenuSizeCashier(2); }, std::nullopt},
        {WST, "MembershipMenu", [](clsOptions& o) { o.setWSTMenuSizeMember(1); }, "1"},
        {WST, "MessagingMenu", [](clsOptions& o) { o.setWSTMenuSizeMessage(-1); }, std::nullopt},
        {WST, "ChangePCMenu", [](clsOptions& o) { o.setWSTMenuSizeChangePC(0); }, "0"},
        {WST, "SoundEnabled", [](clsOptions& o) { o.setWSTSoundEnabled(false); }, "False"},
        {WST, "MessageAccess", [](clsOptions& o) { o.setWSTMessageAccess(true); }, "True"},
        {WST, "BackgroundEnabled", [](clsOptions& o) { o.setWSTBackgroundEnabled(false); }, "False"},
        {WST, "BackgroundPicture", [](clsOptions& o) { o.setWSTBackgroundPicture("C:\\a b.bmp"); }, "C:\\a b.bmp"},
        {WST, "BackgroundDisplay", [](clsOptions& o) { o.setWSTBackgroundDisplay(1); }, "1"},
        {WST, "BackgroundDisplay", [](clsOptions& o) { o.setWSTBackgroundDisplay(2); }, std::nullopt},
        {WST, "TextColorEnabled", [](clsOptions& o) { o.setWSTTextColorEnabled(false); }, "False"},
        {WST, "TextColor", [](clsOptions& o) { o.setWSTTextColor(0x8000000F); }, "-2147483633"},
        {WST, "BackgroundColorEnabled", [](clsOptions& o) { o.setWSTBackgroundColorEnabled(true); }, "True"},
        {WST, "BackgroundColor", [](clsOptions& o) { o.setWSTBackgroundColor(0x00EFF7F7); }, "15726583"},
        {WST, "TextBold", [](clsOptions& o) { o.setWSTTextBold(true); }, "True"},
        {WST, "IconView", [](clsOptions& o) { o.setWSTIconView(7); }, "7"},
        {WST, "LockIcon", [](clsOptions& o) { o.setWSTLockIcon(true); }, "True"},
        {WST, "LockMode", [](clsOptions& o) { o.setWSTLockMode(9); }, "9"},
        {"POS Options", "ReminderAlert", [](clsOptions& o) { o.setPOSReminderAlert(true); }, "True"},
        {"Setting Options", "AutoDetect", [](clsOptions& o) { o.setSTGAutoDetect(false); }, "False"},
    };
    for (const Case& c : cases) {
        // The key starts with a text that no setter writes. A setter that did nothing would leave
        // "before" behind, and a removal is seen as a real change.
        folder.write("Data/Corda.ini", oneKey(c.section, c.key, "before"));
        c.set(options);
        EXPECT_EQ(settings(c.section, c.key), c.stored.value_or("<missing>")) << c.key;
    }
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(OptionStore, RemovedOrOutOfRangeValuesReadBack)
{
    // The invalid mode removes the key, so the getter falls back to the default for a missing one.
    options.setDBGDebugMode(5);
    EXPECT_EQ(options.DBGDebugMode(), common::LogOnly);
    // Here the 7 does reach the file, and it is the getter that turns it into the first icon view.
    options.setWSTIconView(7);
    EXPECT_EQ(options.WSTIconView(), marlbeck::ivLargeIcons);
    // Both options are in the same section; writing the second must leave the first as it was set.
    options.setWSTPromptBeforeOpenClose(false);
    options.setWSTBackgroundEnabled(true);
    EXPECT_FALSE(options.WSTPromptBeforeOpenClose());
}

TEST_F(OptionStore, MoneyFollowsTheRegionalNumberFormat)
{
    // Amounts are written with the decimal mark of the current profile, so the writes and reads
    // here all run under the same one. TearDown puts the U.S. profile back.
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    options.setMBSNewMemberFee(Currency::fromDouble(12.5));
    EXPECT_EQ(settings(MBS, "NewMemberFee"), "12,5");
    EXPECT_EQ(options.MBSNewMemberFee(), Currency::fromDouble(12.5));
    // All four decimals of a currency value must survive, and no thousands separator may get into
    // the text.
    options.setMBSRenewalMemberFee(Currency::fromDouble(1234.5678));
    EXPECT_EQ(settings(MBS, "RenewalMemberFee"), "1234,5678");
    EXPECT_EQ(options.MBSRenewalMemberFee(), Currency::fromDouble(1234.5678));
}

TEST_F(OptionStore, INIPathMovesEveryOptionAndThePolicyList)
{
    const QString other = folder.file("Data/Other.ini");
    // Sets the path for the whole program, not just for this instance: the global options and a
    // new clsPolicy, neither of which is told about it, write to the new file below.
    options.setINIPath(other);
    EXPECT_EQ(marlbeck::SettingsFilePath(), other);
    EXPECT_EQ(options.INIPath(), other);

    marlbeck::AppOptions().setWSTLockMode(marlbeck::lmLogOff);
    marlbeck::clsPolicy().AddPolicy("Evening");
    EXPECT_EQ(stored("Data/Other.ini", WST, "LockMode"), "2");
    EXPECT_EQ(stored("Data/Other.ini", "Policies", "List"), "|Evening|");
    // A single write that still used the old path would have created this file.
    EXPECT_FALSE(QFile::exists(folder.file("Data/Corda.ini")));
}

TEST_F(OptionStore, TraceModeZeroPassesAFailureOn)
{
    folder.write("Data/Corda.ini", oneKey(MBS, "NewMemberFee", "abc"));
    // Under the fixture's LogOnly mode the same text gives a zero fee and a log line; in this mode
    // the error must come out of the getter instead.
    common::ErrorHandler().setTraceMode(common::ReRaise);
    try {
        options.MBSNewMemberFee();
        // Without this line the test would also pass when nothing is thrown.
        FAIL() << "no error reached the caller";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrNo::TypeMismatch);
    }
}

TEST_F(OptionStore, ProgramWideStoresAreCreatedAtFirstUseAndReleased)
{
    clsOptions* first = &marlbeck::AppOptions();
    EXPECT_EQ(first, &marlbeck::AppOptions());
    first->setWSTSoundEnabled(false);
    EXPECT_FALSE(options.WSTSoundEnabled()); // a second store sees the first one's write at once

    // Membership and scheme are held in the object and not in a file. After the release a new
    // object therefore starts with 0 for both, while the sound option, which is in the settings
    // file, is still off.
    marlbeck::CurrentPolicy().setMembership(marlbeck::mbMember);
    marlbeck::CurrentPolicy().setScheme(marlbeck::scWeekly);
    marlbeck::ReleaseAppOptions();
    marlbeck::ReleaseCurrentPolicy();
    EXPECT_FALSE(marlbeck::AppOptions().WSTSoundEnabled());
    EXPECT_EQ(marlbeck::CurrentPolicy().Membership(), 0);
    EXPECT_EQ(marlbeck::CurrentPolicy().Scheme(), 0);
}
