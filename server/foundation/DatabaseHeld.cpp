/*
 * Recognises the refusal raised while another program holds the database, and words the warning
 * for it, the caller supplying only the sentence on what was left undone.
 */
#include "server/foundation/DatabaseHeld.h"

#include "platform/data/Refusal.h"
#include "platform/runtime/Prompts.h"

namespace marlbeck {

QString DatabaseHeldText(const QString& undone)
{
    return QStringLiteral("The database is busy or locked by another program.\r\n") + undone;
}

void TellDatabaseHeld(const QString& undone)
{
    platform::MsgBox(DatabaseHeldText(undone), platform::Msg::Exclamation, QStringLiteral("Database"));
}

bool DatabaseHeld(const platform::Error& e)
{
    return platform::isHeldByAnother(e);
}

} // namespace marlbeck
