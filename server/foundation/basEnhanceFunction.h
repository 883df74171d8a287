#pragma once

#include "platform/runtime/Variant.h"

namespace marlbeck {

// Two small helpers of the server: proposing the value that follows another, and rounding an amount by a
// signed count of places. Neither traps an error: every error passes to the caller.
namespace basEnhanceFunction {

// The value that follows: a code text advances the stretch from its first to its last digit by one, keeping
// its width with leading zeros; numbers and currency add Step, a date moves Step days, a Boolean flips; a
// null gives Step. No value or the empty text gives the empty text; a text without digits gives no value.
platform::Variant NextValue(const platform::Variant& Value, const qint16& Step);

// Rounds Value (a number, or a text that reads as one) by Places: n < 0 to |n| decimals with ties to the
// even digit, 0 up to a whole number, n > 0 half up to a multiple of 10^n. Places at or beyond the count of
// characters of Value's whole part is first lowered to one less than that count, which the caller sees.
double RoundOff(const platform::Variant& Value, qint32& Places);
double RoundOff(const platform::Variant& Value, const qint32& Places);

} // namespace basEnhanceFunction

} // namespace marlbeck
