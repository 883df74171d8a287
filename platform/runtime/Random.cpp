/*
 * Keeps a 24-bit seed, steps it and returns it as a fraction, so equal seeds and calls repeat the
 * same values.
 */
#include "platform/runtime/Random.h"

#include "platform/runtime/ProgramWide.h"

#include <cstring>

namespace platform {

float Random::rnd(float x)
{
    if (x < 0) {
        quint32 bits;
        std::memcpy(&bits, &x, sizeof bits);
        // For -1.0f the bits are 0xBF800000, which gives 0x8000BF.
        m_seed = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    if (x != 0)
        m_seed = (m_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    return float(m_seed) / 16777216.0f;
}

void Random::randomize(double number)
{
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    quint32 high = quint32(bits >> 32);
    high = ((high >> 16) ^ high) & 0xFFFF;
    // The seed's low byte stays, so the same number need not restart the same sequence.
    m_seed = (m_seed & 0xFF) | (high << 8);
}

namespace {
constinit ProgramObject<Random> programRandom{"Random"};
}

Random& Random::instance()
{
    return programRandom();
}

} // namespace platform
