#include "server/pos/ProductRules.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "server/foundation/clsDatabase.h"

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

} // namespace marlbeck
