#pragma once

#include <QtGlobal>

namespace platform {

// The runtime's pseudo-random generator, reproduced exactly: a 24-bit linear congruential sequence.
// Stored scrambled passwords depend on its precise values.
class Random {
public:
    // Rnd: a negative argument reseeds from the argument's bits and draws; zero repeats the last value;
    // a positive argument (or none) draws the next value. Values lie in [0, 1).
    float rnd(float x = 1.0f);
    // Randomize with a number: mixes the number's bits into the seed.
    void randomize(double number);

    quint32 seed() const { return m_seed; }
    void setSeed(quint32 seed) { m_seed = seed & 0xFFFFFF; }

    static Random& instance();

private:
    quint32 m_seed = 0x50000;
};

} // namespace platform
