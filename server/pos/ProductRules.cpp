#include "server/pos/ProductRules.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/clsDatabase.h"

#include <cmath>

namespace marlbeck {

using namespace platform;

bool ProductCodeTaken(const QString& code, const Variant& ownCode)
{
    auto connection = std::make_shared<Connection>();
    connection->Open(DatabaseConnectionString());
    Recordset found;
    const bool renamed = !ownCode.isNull() && !ownCode.isEmpty();
    if (renamed && ownCode.toString().compare(code, Qt::CaseInsensitive) == 0)
        return false;
    found.Open(QStringLiteral("Select Code from POS where Code = ?"), connection, adOpenForwardOnly, adLockReadOnly,
               {Variant(code)});
    return !(found.isBOF() && found.isEOF());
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
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        return decimals.size() <= 4;
    }
    }
    return true;
}

} // namespace marlbeck
