/*
 * Synthesises short named sounds as the bytes of wave files. A name leads to a recipe in a fixed
 * table, the recipe's voices are mixed into one run of samples and scaled to a common peak, and
 * the result is packed behind a 44-byte header as 16-bit mono. No state passes from one sound to
 * the next, so a name gives the same bytes however often and in whatever order it is asked for. A
 * name added to one of the two name lists needs a recipe too, or its wave comes out empty.
 */
#include "tools/make-sounds/Synth.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

namespace tools::sounds {

namespace {

constexpr int kRate = 22050;

enum class Tone { Sine, Bell, Square, Noise };

// One voice of a sound: a tone gliding from one frequency to another, with a short attack and an
// exponential decay (decay 0: held until a short release at the end).
struct Voice {
    double start;  // seconds
    double length; // seconds
    double from;   // Hz
    double to;     // Hz
    // Counts only against the other voices of the recipe, since render scales the finished mix:
    // doubling every level in a recipe changes nothing.
    double level;  // 0..1
    Tone tone = Tone::Sine;
    // The voice is multiplied by exp(-decay * t): a decay of 6 leaves about 0.27 of it after 0.22
    // seconds.
    double decay = 0; // per second
};

struct Recipe {
    double length; // seconds; a whole number of samples when it matters (the click resource)
    std::vector<Voice> voices;
    // Takes the place of length, which may then be 0.
    int samples = 0; // when set, the exact sample count
};

// A repeatable noise source, so that every build writes the same bytes.
class Noise {
public:
    double next()
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus.
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and maps the other 24
        // to -1 up to, but not including, 1.
        return double(m_state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t m_state = 0x2545F491u;
};

// Equal temperament: 12 semitones double the frequency, so note(12) is 880 Hz and note(3) about
// 523.25 Hz.
double note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Notes by name, for the melodic sounds.
const double C5 = note(3), E5 = note(7), G5 = note(10), A5 = note(12), C6 = note(15), D6 = note(17), E6 = note(19),
             F6 = note(20), G6 = note(22), C7 = note(27);

// The table is built on the first call and reads the note constants above. A call from another
// file's static initialiser could come before they are set.
const std::map<QString, Recipe>& recipes()
{
    using T = Tone;
    // A voice lists start, length, from, to, level, tone and decay. Noise has no pitch, so its
    // frequencies are 0; voices that overlap are added together.
    static const std::map<QString, Recipe> table = {
        {"AutoShutDown",
         {0.75,
          {{0.00, 0.22, 880, 880, 0.8, T::Bell, 6},
           {0.25, 0.22, 660, 660, 0.8, T::Bell, 6},
           {0.50, 0.25, 440, 440, 0.8, T::Bell, 5}}}},
        {"Bill", {0.55, {{0.00, 0.25, C7, C7, 0.7, T::Bell, 9}, {0.15, 0.40, G6, G6, 0.8, T::Bell, 7}}}},
        {"Cancel", {0.20, {{0.00, 0.20, 700, 300, 0.8, T::Square, 8}}}},
        {"Cashier", {0.55, {{0.00, 0.55, G6, G6, 0.9, T::Bell, 6}}}},
        {"CashReg",
         {0.65,
          {{0.00, 0.08, 0, 0, 0.6, T::Noise, 30},
           {0.08, 0.57, C7, C7, 0.9, T::Bell, 5},
           {0.08, 0.57, E6, E6, 0.4, T::Bell, 5}}}},
        {"Chimes",
         {0.95,
          {{0.00, 0.50, C6, C6, 0.7, T::Bell, 4},
           {0.15, 0.50, E6, E6, 0.7, T::Bell, 4},
           {0.30, 0.50, G6, G6, 0.7, T::Bell, 4},
           {0.45, 0.50, C7, C7, 0.7, T::Bell, 4}}}},
        {"Choose", {0.07, {{0.00, 0.07, 1000, 1000, 0.8, T::Sine, 25}}}},
        {"Click", {0.03, {{0.00, 0.03, 0, 0, 0.5, T::Noise, 150}, {0.00, 0.03, 2000, 1800, 0.6, T::Sine, 120}}}},
        {"Combo", {0.13, {{0.00, 0.06, 800, 800, 0.7, T::Sine, 30}, {0.06, 0.07, 1200, 1200, 0.7, T::Sine, 30}}}},
        {"Delete", {0.28, {{0.00, 0.28, 0, 0, 0.6, T::Noise, 10}, {0.00, 0.28, 900, 200, 0.5, T::Sine, 8}}}},
        {"Enter", {0.18, {{0.00, 0.08, 660, 660, 0.8, T::Sine, 20}, {0.08, 0.10, 990, 990, 0.8, T::Sine, 18}}}},
        {"ExitSystem",
         {0.70,
          {{0.00, 0.25, G5, G5, 0.8, T::Bell, 6},
           {0.20, 0.25, E5, E5, 0.8, T::Bell, 6},
           {0.40, 0.30, C5, C5, 0.8, T::Bell, 5}}}},
        {"Maximize", {0.20, {{0.00, 0.20, 300, 1200, 0.7, T::Sine, 5}}}},
        {"Message", {0.50, {{0.00, 0.25, C6, C6, 0.8, T::Bell, 8}, {0.15, 0.35, F6, F6, 0.8, T::Bell, 6}}}},
        {"Minimize", {0.20, {{0.00, 0.20, 1200, 300, 0.7, T::Sine, 5}}}},
        {"StartUp",
         {0.90,
          {{0.00, 0.40, C5, C5, 0.6, T::Bell, 3},
           {0.15, 0.40, E5, E5, 0.6, T::Bell, 3},
           {0.30, 0.40, G5, G5, 0.6, T::Bell, 3},
           {0.45, 0.45, C6, C6, 0.7, T::Bell, 3}}}},
        {"ComputerReady",
         {0.50,
          {{0.00, 0.10, 660, 660, 0.7, T::Sine},
           {0.18, 0.10, 880, 880, 0.7, T::Sine},
           {0.36, 0.14, 1100, 1100, 0.7, T::Sine}}}},
        {"PopUp", {0.11, {{0.00, 0.11, 400, 900, 0.8, T::Sine, 10}}}},
        {"Recovery",
         {0.55,
          {{0.00, 0.12, A5, A5, 0.7, T::Sine},
           {0.14, 0.12, E5, E5, 0.7, T::Sine},
           {0.28, 0.12, A5, A5, 0.7, T::Sine},
           {0.42, 0.13, E5, E5, 0.7, T::Sine}}}},
        {"Reminder", {0.42, {{0.00, 0.14, 1760, 1760, 0.6, T::Square}, {0.22, 0.14, 1760, 1760, 0.6, T::Square}}}},
        {"Sent", {0.30, {{0.00, 0.30, 0, 0, 0.35, T::Noise, 12}, {0.00, 0.30, 500, 1500, 0.6, T::Sine, 6}}}},
        {"ShutDown", {0.75, {{0.00, 0.75, 800, 100, 0.8, T::Sine, 2}}}},
        {"SubMenu", {0.05, {{0.00, 0.05, 1500, 1500, 0.7, T::Sine, 60}}}},
        {"Tabbing", {0.04, {{0.00, 0.04, 1200, 1200, 0.6, T::Sine, 80}}}},
        {"Typing", {0.03, {{0.00, 0.03, 0, 0, 0.7, T::Noise, 160}}}},
        {"Update", {0.26, {{0.00, 0.12, 880, 880, 0.8, T::Sine, 15}, {0.12, 0.14, D6, D6, 0.8, T::Sine, 12}}}},
        // The tool bar's click: 1710 samples, so that the whole image is 3464 bytes.
        {"BUTTON_CLICK",
         {0,
          {{0.00, 1710.0 / kRate, 0, 0, 0.4, T::Noise, 90}, {0.00, 1710.0 / kRate, 1800, 1400, 0.7, T::Sine, 70}},
          1710}},
    };
    return table;
}

// The phase counts cycles, not radians. Noise ignores it and moves the generator on instead.
double sample(Tone tone, double phase, Noise& noise)
{
    const double pi2 = 2 * std::numbers::pi;
    switch (tone) {
    case Tone::Sine:
        return std::sin(pi2 * phase);
    case Tone::Bell: // a few inharmonic partials, as a struck bell has
        // The weights add up to 1, which keeps the sum within -1 to 1 like the plain sine.
        return 0.6 * std::sin(pi2 * phase) + 0.25 * std::sin(pi2 * phase * 2.76) + 0.15 * std::sin(pi2 * phase * 5.4);
    case Tone::Square: // softened, so that it does not buzz
        return std::tanh(4 * std::sin(pi2 * phase)) * 0.8;
    case Tone::Noise:
        return noise.next();
    }
    return 0;
}

std::vector<double> render(const Recipe& r)
{
    const int count = r.samples ? r.samples : int(std::lround(r.length * kRate));
    std::vector<double> mix(std::size_t(count), 0.0);
    // One generator serves all voices of the recipe and starts from the same seed in each call, so
    // changing the order of noise voices changes the bytes.
    Noise noise;
    for (const Voice& v : r.voices) {
        const int first = int(std::lround(v.start * kRate));
        // Start and length are rounded separately and can overshoot the mix by a sample. The last
        // voice of StartUp starts at 9923 and is 9923 long, but the mix has 19845 samples, so it
        // is cut to 9922.
        const int n = std::min(int(std::lround(v.length * kRate)), count - first);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // Glides in a straight line and reaches v.to on the last sample; the max avoids
            // dividing by zero for a voice of one sample.
            const double freq = v.from + (v.to - v.from) * (double(i) / std::max(1, n - 1));
            // Rises from 0 over the first 4 ms, about 88 samples.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, double(n - 1 - i) / (0.006 * kRate)); // no click at the end
            const double body = v.decay > 0 ? std::exp(-v.decay * t) : 1.0;
            mix[std::size_t(first + i)] += v.level * attack * release * body * sample(v.tone, phase, noise);
            // The phase is summed step by step because the frequency may change with each sample;
            // multiplying the current frequency by t would bend the glide.
            phase += freq / kRate;
            phase -= std::floor(phase);
        }
    }
    // Loud but never clipped.
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // A silent mix is left as it is, which avoids dividing by zero. Otherwise the loudest sample
    // becomes 0.7, written as 22937 of 32767.
    if (peak > 0)
        for (double& s : mix)
            s *= 0.7 / peak;
    return mix;
}

// Writes the low byte first whatever the machine's own byte order, as the wave format wants.
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray riff(const std::vector<double>& samples)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // The size leaves out the 8 bytes up to and including itself: 1710 samples make 3420 data
    // bytes, 3456 here and 3464 in all.
    put32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    // The size of the six fields that follow, up to the "data" mark.
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2); // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    out.append("data");
    put32(out, dataBytes);
    // Samples must lie within -1 to 1 or the cast to 16 bits would wrap; the scaling in render
    // sees to that.
    for (double s : samples)
        put16(out, quint16(qint16(std::lround(s * 32767))));
    return out;
}

} // namespace

// The order matters: the name at index n - 1 must be what clsMultiMedia::SoundName gives for n,
// and the tests compare all 26.
QStringList numberedNames()
{
    return {"AutoShutDown", "Bill",    "Cancel",        "Cashier", "CashReg",    "Chimes",   "Choose",
            "Click",        "Combo",   "Delete",        "Enter",   "ExitSystem", "Maximize", "Message",
            "Minimize",     "StartUp", "ComputerReady", "PopUp",   "Recovery",   "Reminder", "Sent",
            "ShutDown",     "SubMenu", "Tabbing",       "Typing",  "Update"};
}

QStringList resourceNames()
{
    return {"BUTTON_CLICK"};
}

// Renders anew on each call. The name must match in case too; an unknown one gives an empty array.
QByteArray wave(const QString& name)
{
    const auto it = recipes().find(name);
    if (it == recipes().end())
        return {};
    return riff(render(it->second));
}

} // namespace tools::sounds
