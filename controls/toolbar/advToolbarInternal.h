#pragma once
// What the source files of advToolbar share, and nothing else includes: the error traps of its members and
// the stored default of a button's mask colour.

#include "controls/toolbar/advToolbar.h"

#include <QtDebug>

#include <exception>

namespace controls {

// The mask colour a new button gets and the stored property sets leave out.
inline constexpr platform::OleColor DefaultMaskColor = 0xFF00FF;

template <typename Step> bool advToolbar::trapped(const QString& procedure, Step&& step)
{
    try {
        step();
        return true;
    } catch (const platform::Error& e) {
        ReportTrappedError(procedure, e);
    } catch (const std::exception& e) {
        ReportTrappedError(procedure, platform::Error(51, QString(), QString::fromLocal8Bit(e.what())));
    }
    return false;
}

template <typename Handler> void advToolbar::handled(Handler&& handler)
{
    try {
        handler();
    } catch (const platform::Error& e) {
        qWarning() << "advToolbar:" << e.number() << e.source() << e.description();
    } catch (const std::exception& e) {
        qWarning() << "advToolbar:" << e.what();
    }
}

} // namespace controls
