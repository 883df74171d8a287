#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

namespace testing_support {

// An amount written as the tests write it: "4.15".
inline platform::Currency money(const char* text)
{
    return *platform::Currency::fromDecimal(QString::fromLatin1(text));
}

} // namespace testing_support
