/*
 * Turns each typed option of the settings file into a text lookup and back, driven by one table
 * that gives its section, key, default text and kind. A getter in the header passes its Opt to a
 * read method, which takes the row at that index, reads the text and converts it by kind; a setter
 * goes the other way. Conversions and writes run inside common::trap, with the result declared
 * outside it, so a failed one still gives the caller a value. The single-option writes end in
 * toldIfRefused, which shares one flag across the program, while the membership fees, duration and
 * switch can also be saved together in one write.
 */
#include "server/foundation/clsOptions.h"

#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Prompts.h"
#include "common/Trap.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/ProgramPaths.h"

#include <memory>

namespace marlbeck {

namespace {

// Whether the operator was told this run that the settings file refuses writes: told once, not at every switch.
struct SettingsRefusal {
    bool told = false;
};
constinit platform::ProgramObject<SettingsRefusal> settingsRefusal{"SettingsRefusal"};

// A write of a setting the file refused: the setting stays as it was, and the operator learns it once.
bool toldIfRefused(bool written)
{
    // The flag is set before the box opens, so another write refused while the box is still
    // showing does not open a second one.
    if (!written && !settingsRefusal().told) {
        settingsRefusal().told = true;
        platform::MsgBox(QStringLiteral("The settings file Corda.ini cannot be written, so the setting changed was "
                                        "not kept. Further settings that cannot be written are not told again."),
                         platform::Msg::Exclamation | platform::Msg::OKOnly, QStringLiteral("Update"));
    }
    return written;
}

// The kind decides how readNumber converts a text. Of the writers only writeNumber looks at it,
// and only for Digits, so each property has to call the read and write methods that suit its row.
enum class Kind {
    Text,     // as read, written unchanged
    Boolean,  // "True"/"False", or a number; written "True" or "False"
    Digits,   // the whole text compared with "0".."top"; no match reads 0
    Integer,  // 16-bit decimal text; an empty text reads as the entry's value for it
    Colour,   // 32-bit decimal text; an empty text reads 0
    Currency, // the amount's plain regional number text
};

// Rows are filled by position, so a new field belongs at the end with a default, or every row has
// to be revised. The name serves only as the label given to the trap; the file is searched by
// section and key.
struct OptionEntry {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultText;
    Kind kind;
    int top = 0;             // Digits: the highest digit read
    bool digitWrite = false; // Digits: a write outside 0..top removes the key (else any decimal text)
    int whenEmpty = 0;       // Integer: the value of an empty text
};

constexpr const char* WST = "Workstation Options";
constexpr const char* MBS = "Membership Options";

// The options in the order of the class's properties (clsOptions::Opt).
const OptionEntry kOptions[] = {
    {"GNRVersion", "General", "Version", "", Kind::Text},
    {"DBGDebugMode", "Debug", "DebugMode", "2", Kind::Digits, 2, true},
    {"DBGEnableDebugger", "Debug", "EnableDebugger", "False", Kind::Boolean},
    {"MBSActivateMembership", MBS, "Enabled", "1", Kind::Boolean},
    {"MBSNewMemberFee", MBS, "NewMemberFee", "0", Kind::Currency},
    {"MBSRenewalMemberFee", MBS, "RenewalMemberFee", "0", Kind::Currency},
    {"MBSDuration", MBS, "Duration", "0", Kind::Integer, 0, false, 0},
    {"MBSDurationUnit", MBS, "DurationUnit", "1", Kind::Integer, 0, false, 1},
    {"WSTPromptBeforeOpenClose", WST, "PromptBeforeOpenClose", "1", Kind::Boolean},
    {"WSTMenuSizeCashier", WST, "CashierMenu", "1", Kind::Digits, 1, true},
    {"WSTMenuSizeMember", WST, "MembershipMenu", "1", Kind::Digits, 1, true},
    {"WSTMenuSizeMessage", WST, "MessagingMenu", "1", Kind::Digits, 1, true},
    {"WSTMenuSizeChangePC", WST, "ChangePCMenu", "1", Kind::Digits, 1, true},
    {"WSTSoundEnabled", WST, "SoundEnabled", "True", Kind::Boolean},
    {"WSTMessageAccess", WST, "MessageAccess", "True", Kind::Boolean},
    {"WSTBackgroundEnabled", WST, "BackgroundEnabled", "True", Kind::Boolean},
    {"WSTBackgroundPicture", WST, "BackgroundPicture", "", Kind::Text},
    {"WSTBackgroundDisplay", WST, "BackgroundDisplay", "", Kind::Digits, 1, true},
    {"WSTTextColorEnabled", WST, "TextColorEnabled", "True", Kind::Boolean},
    {"WSTTextColor", WST, "TextColor", "", Kind::Colour},
    {"WSTBackgroundColorEnabled", WST, "BackgroundColorEnabled", "True", Kind::Boolean},
    {"WSTBackgroundColor", WST, "BackgroundColor", "", Kind::Colour},
    {"WSTTextBold", WST, "TextBold", "0", Kind::Boolean},
    {"WSTIconView", WST, "IconView", "0", Kind::Digits, 3, false},
    {"WSTLockIcon", WST, "LockIcon", "False", Kind::Boolean},
    {"WSTLockMode", WST, "LockMode", "0", Kind::Digits, 3, false},
    {"POSReminderAlert", "POS Options", "ReminderAlert", "False", Kind::Boolean},
    {"STGAutoDetect", "Setting Options", "AutoDetect", "True", Kind::Boolean},
    {"POSLastSearchText", "LastValue", "SearchText", "", Kind::Text},
};

// One instance for the whole program. It caches no option, so ending it loses no setting.
constinit platform::ProgramObject<clsOptions> optionsObject{"AppOptions"};

} // namespace

clsOptions& AppOptions()
{
    return optionsObject();
}

void ReleaseAppOptions()
{
    optionsObject.release();
}

QString clsOptions::INIPath() const
{
    return SettingsFilePath();
}
// No option is carried over to the new file: the next read looks there and falls back to the
// table's default for a key it lacks.
void clsOptions::setINIPath(const QString& vData)
{
    setSettingsFilePath(vData);
}

QString clsOptions::readStored(Opt o)
{
    // The Opt value is the row index, with no check that they agree. An option added to the enum
    // but not at the same place in the table would shift every later option to another one's key.
    const OptionEntry& e = kOptions[int(o)];
    return m_ini.ReadINI(SettingsFilePath(), e.section, e.key, e.defaultText);
}

QString clsOptions::readText(Opt o)
{
    return readStored(o);
}

bool clsOptions::readBoolean(Opt o)
{
    // A text that cannot be converted reads False, even for an option whose default is "True": the
    // default stands in for a missing key, not for a bad value.
    bool result = false;
    common::trap(QStringLiteral("clsOptions.") + kOptions[int(o)].name,
                 [&] { result = platform::Variant(readStored(o)).toBool(); });
    return result;
}

qint32 clsOptions::readNumber(Opt o)
{
    const OptionEntry& e = kOptions[int(o)];
    qint32 result = 0;
    common::trap(QStringLiteral("clsOptions.") + e.name, [&] {
        const QString text = readStored(o);
        switch (e.kind) {
        case Kind::Digits:
            // The whole text has to match, so with top 3 a stored "2" reads 2, while "02", "7" and
            // an empty text read 0. That 0 applies even where the default is "1", as for the menu
            // sizes.
            for (int digit = 0; digit <= e.top; ++digit)
                if (text == QString::number(digit))
                    result = digit;
            break;
        case Kind::Integer:
            result = text.isEmpty() ? e.whenEmpty : platform::Variant(text).toInt();
            break;
        case Kind::Colour:
            // Colours go through a signed 32-bit number: the setter's &H80000005 is stored as
            // "-2147483643", and the getter's cast to quint32 restores the same bits.
            result = text.isEmpty() ? 0 : platform::Variant(text).toLong();
            break;
        default:
            break;
        }
    });
    return result;
}

platform::Currency clsOptions::readCurrency(Opt o)
{
    platform::Currency result;
    common::trap(QStringLiteral("clsOptions.") + kOptions[int(o)].name,
                 [&] { result = platform::Variant(readStored(o)).toCurrency(); });
    return result;
}

bool clsOptions::writeText(Opt o, const QString& vData)
{
    const OptionEntry& e = kOptions[int(o)];
    bool written = false;
    common::trap(QStringLiteral("clsOptions.%1(vData)").arg(e.name),
                 [&] { written = m_ini.WriteINI(SettingsFilePath(), e.section, e.key, vData); }, {vData});
    return toldIfRefused(written);
}

// Both line-break characters become spaces before the comparison, one for one: "a\r\nb" is
// compared as "a" and "b" with two spaces between. Without this a text with line breaks would
// never equal its stored form and would be written each time.
bool clsOptions::setPOSLastSearchText(const QString& vData)
{
    // The file keeps a text on one line.
    if (readStored(Opt::POSLastSearchText) == QString(vData).replace(u'\r', u' ').replace(u'\n', u' '))
        return true;
    return writeText(Opt::POSLastSearchText, vData);
}

bool clsOptions::writeBoolean(Opt o, bool vData)
{
    return writeText(o, vData ? QStringLiteral("True") : QStringLiteral("False"));
}

bool clsOptions::writeNumber(Opt o, qint32 vData)
{
    const OptionEntry& e = kOptions[int(o)];
    bool written = false;
    common::trap(QStringLiteral("clsOptions.%1(vData)").arg(e.name),
                 [&] {
                     // A digit option takes only its listed digits; anything else removes the key, so the default
                     // returns.
                     const bool removes = e.kind == Kind::Digits && e.digitWrite && (vData < 0 || vData > e.top);
                     // With top 1, writing 5 to WSTMenuSizeCashier removes the key and the next
                     // read gives its default, 1. WSTLockMode has digitWrite false, so 9 is stored
                     // as "9" and then reads as 0.
                     written = m_ini.WriteINI(SettingsFilePath(), e.section, e.key,
                                              removes ? platform::Variant::null()
                                                      : platform::Variant(QString::number(vData)));
                 },
                 {vData});
    return toldIfRefused(written);
}

bool clsOptions::writeCurrency(Opt o, platform::Currency vData)
{
    const OptionEntry& e = kOptions[int(o)];
    bool written = false;
    common::trap(QStringLiteral("clsOptions.%1(vData)").arg(e.name),
                 [&] {
                     // The amount is written in the regional number format, as
                     // writeMembershipOptions does too, so readCurrency meets one form whichever
                     // method saved the fee.
                     written = m_ini.WriteINI(SettingsFilePath(), e.section, e.key,
                                              platform::Regional::current().numberText(vData));
                 },
                 {vData});
    return toldIfRefused(written);
}

bool clsOptions::writeMembershipOptions(bool enabled, platform::Currency newFee, platform::Currency renewalFee,
                                        qint16 duration, std::optional<qint32> unit)
{
    bool written = false;
    common::trap(QStringLiteral("clsOptions.writeMembershipOptions"), [&] {
        const QString section = QString::fromLatin1(MBS);
        const platform::Regional& locale = platform::Regional::current();
        // The changes are gathered first and handed over in a single call. The keys are spelled
        // out here rather than taken from the table, so renaming one there means renaming it here
        // as well.
        platform::Profile::KeyChanges changes;
        changes.set(section, QStringLiteral("NewMemberFee"), locale.numberText(newFee));
        changes.set(section, QStringLiteral("RenewalMemberFee"), locale.numberText(renewalFee));
        changes.set(section, QStringLiteral("Duration"), QString::number(duration));
        if (unit)
            changes.set(section, QStringLiteral("DurationUnit"), QString::number(*unit));
        changes.set(section, QStringLiteral("Enabled"), enabled ? QStringLiteral("True") : QStringLiteral("False"));
        const platform::Profile::WriteResult result = platform::Profile::writeKeys(SettingsFilePath(), changes);
        // A refusal comes back as a result, not as an error, so it is raised here to reach the
        // trap. The raise also skips the line that sets written, leaving false for the caller.
        if (!result)
            platform::Error::raise(result.error);
        written = true;
    });
    // The options window tells each refusal itself: the operator pressed OK there and waits for an answer.
    return written;
}

} // namespace marlbeck
