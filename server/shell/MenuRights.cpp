/*
 * Puts each question to OperatorSecurity, where Allowed gets either a main menu or a sub-menu and
 * 0 in the other place.
 */
#include "server/shell/MenuRights.h"

#include "server/shell/clsPassword.h"

namespace marlbeck::MenuRights {

bool MayOpen(qint32 menu)
{
    if (menu == 0)
        return true;
    return OperatorSecurity().Allowed(0, menu);
}

bool MayChoose(qint32 mainMenu)
{
    return OperatorSecurity().Allowed(mainMenu, 0);
}

qint32 FirstOpenable(qint32 mainMenu, int buttons)
{
    if (mainMenu <= 0 || !MayChoose(mainMenu))
        return 0;
    // With mainMenu 3 and 4 buttons this tries 31 to 34 in order.
    for (int i = 0; i < buttons; ++i)
        if (MayOpen(mainMenu * 10 + i + 1))
            return mainMenu * 10 + i + 1;
    return 0;
}

QString RefusalText(const QString& caption)
{
    return QStringLiteral("Your security level does not allow the ") + caption + QStringLiteral(" !");
}

} // namespace marlbeck::MenuRights
