/*
 * Keeps the three menu numbers in step: choosing a sub-menu also derives the main menu and the
 * first tab, while a tab chosen on its own changes nothing else.
 */
#include "server/shell/clsCore.h"

#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/runtime/Error.h"

#include <QString>

#include <limits>
#include <memory>

namespace marlbeck {

namespace {
constinit platform::ProgramObject<clsCore> coreObject{"MenuState"};
} // namespace

void clsCore::setSubMenuSelected(qint32 vData)
{
    common::trap(QStringLiteral("clsCore.SubMenuSelected(vData)"),
                 [&] {
                     m_subMenu = vData;
                     // The main menu is the number its first character makes: a "-" makes none.
                     const QChar first = QString::number(vData).at(0);
                     // The sub-menu is already stored here, so an error leaves it beside the main
                     // menu and tab of the earlier choice.
                     if (!first.isDigit())
                         platform::Error::raise(platform::ErrNo::TypeMismatch);
                     m_mainMenu = first.digitValue();
                     // Sub-menu 21 gives main menu 2 and tab 211. The product is formed in 64
                     // bits, so 214748365 makes 2147483651 and meets the range test instead of
                     // wrapping.
                     const qint64 tab = qint64(vData) * 10 + 1;
                     if (tab > std::numeric_limits<qint32>::max())
                         platform::Error::raise(platform::ErrNo::Overflow);
                     m_childMenu = qint32(tab);
                 },
                 {vData});
}

void clsCore::setChildMenuSelected(qint32 vData)
{
    common::trap(QStringLiteral("clsCore.ChildMenuSelected(vData)"), [&] { m_childMenu = vData; }, {vData});
}

clsCore& MenuState()
{
    return coreObject();
}

void ReleaseMenuState()
{
    coreObject.release();
}

} // namespace marlbeck
