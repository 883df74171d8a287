/*
 * Checks a product's typed texts and its code before a save, and dates the rows that save will
 * write. Numbers are read through the current regional profile, so the separators follow the
 * locale. Stamping works on the recordset's pending rows, so it has to run before the batch is
 * written.
 */
#include "server/pos/ProductRules.h"

#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/CodeIndexes.h"

#include <cmath>

namespace marlbeck {

using namespace platform;

bool ProductCodeTaken(const QString& code, const Variant& ownCode)
{
    // Null or Empty means the product had no code when it was read, so no code is passed on as its
    // own.
    const bool renamed = !ownCode.isNull() && !ownCode.isEmpty();
    return CodeTaken(QStringLiteral("POS"), code, renamed ? ownCode.toString() : QString());
}

void StampSavedProducts(clsDatabase& source, const Date& today)
{
    const RecordsetPtr rs = source.primaryRecordset();
    if (!rs || rs->isBOF() || rs->isEOF())
        return;
    const Variant current = rs->Bookmark();
    const auto stamp = [&] {
        if (rs->Status() == adRecNew)
            rs->Fields(Variant(QStringLiteral("Created Date"))).setValue(Variant(today));
        rs->Fields(Variant(QStringLiteral("Updated Date"))).setValue(Variant(today));
    };
    stamp();
    // Stamping has just changed the current row, so a list of one holds nothing further to date.
    const QList<Variant> pending = rs->pendingBookmarks();
    if (pending.size() < 2)
        return;
    for (const Variant& mark : pending)
        if (mark != current) {
            rs->setBookmark(mark);
            stamp();
        }
    rs->setBookmark(current);
}

bool ProductTextFits(ProductText kind, const QString& text)
{
    const Regional& profile = Regional::current();
    switch (kind) {
    case ProductText::Code:
        return text.size() <= 20;
    case ProductText::Description:
        return text.size() <= 100;
    case ProductText::Count: {
        const std::optional<double> number = profile.parseNumber(text);
        return !number || *number == std::trunc(*number);
    }
    case ProductText::Money: {
        const std::optional<Currency> money = profile.parseCurrency(text);
        if (!money)
            return true;
        // A price below nothing would pay the customer.
        if (*money < Currency())
            return false;
        // With an exponent the digits after the separator say little: 1.5e-3 shows one but needs
        // four decimals. The parsed double is compared with the Currency instead.
        if (text.contains(u'e', Qt::CaseInsensitive)) {
            const std::optional<double> number = profile.parseNumber(text);
            return !number || std::fabs(*number - money->toDouble()) < 0.00005;
        }
        // The digits after the decimal separator, less the zeros that end them.
        const qsizetype separator = text.lastIndexOf(profile.decimalSeparator);
        if (separator < 0)
            return true;
        QString decimals;
        for (qsizetype i = separator + profile.decimalSeparator.size(); i < text.size() && text.at(i).isDigit(); ++i)
            decimals += text.at(i);
        // Zeros at the end carry no value: 1.25000 leaves 25 and passes, while 1.00001 keeps five
        // digits and is refused.
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        return decimals.size() <= 4;
    }
    }
    return true;
}

} // namespace marlbeck
