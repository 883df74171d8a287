/*
 * Turns the text of scheme cells into amounts and back in the current locale, and checks it for
 * storing. Both checks rest on amount(), and they tell the operator themselves, so a caller only
 * has to act on the false.
 */
#include "server/policyeditor/SchemeCells.h"

#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"

namespace marlbeck::scheme_cells {

using namespace platform;

QString followingHours()
{
    return QStringLiteral("Following Hours");
}

QString hourLabel(int row)
{
    switch (row) {
    case 1:
        return QStringLiteral("1st Hour");
    case 2:
        return QStringLiteral("2nd Hour");
    case 3:
        return QStringLiteral("3rd Hour");
    default:
        // Row 4 gives "4th Hour"; rows 0 and 10 give an empty string.
        return row >= 4 && row <= 9 ? QString::number(row) + QStringLiteral("th Hour") : QString();
    }
}

std::optional<Currency> amount(const QString& text)
{
    return Regional::current().parseCurrency(text);
}

QString currencyForm(const QString& text)
{
    const auto a = amount(text);
    return a ? Regional::current().currencyText(*a) : text;
}

QString neutral()
{
    return QStringLiteral("+") + Regional::current().currencyText(Currency());
}

void invalidValue()
{
    MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
}

bool acceptableRate(const QString& text)
{
    // The bar is tested first, so it gets its own message; an empty cell passes.
    if (text.contains(u'|')) {
        MsgBox(QStringLiteral("Invalid symbol use of  '|'"), Msg::OKOnly | Msg::Critical,
               QStringLiteral("Invalid Character"));
        return false;
    }
    if (!text.isEmpty() && !amount(text)) {
        invalidValue();
        return false;
    }
    return true;
}

bool acceptableAdjustment(const QString& text)
{
    // The first character is dropped before reading: "+1.50" is tested as "1.50". On failure
    // acceptableRate only picks the message: "x" is no amount, so it reports an invalid value.
    if (text.contains(u'|') || !(text.contains(u'+') || text.contains(u'-')) || !amount(text.mid(1)))
        return acceptableRate(text.contains(u'|') ? text : QStringLiteral("x"));
    return true;
}

} // namespace marlbeck::scheme_cells
