// The synthesiser's building blocks: a fixed noise generator, tones, resonant filters and the finishing touches
// (a peak level, fades at the ends) that every sound of the game is made from.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

inline Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0); }

// A small fixed generator, so every build writes the same files on every platform.
class Noise {
public:
    explicit Noise(std::uint64_t seed = 0x5eed5eedULL) : state(seed) {}
    /// Uniform in -1..1.
    double Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }
    /// Uniform in lo..hi.
    double Between(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

private:
    std::uint64_t state;
};

inline double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A resonant two-pole filter (the usual audio cookbook forms), run one sample at a time.
class Biquad {
public:
    static Biquad BandPass(double freq, double q) { return Make(freq, q, 0); }
    static Biquad LowPass(double freq, double q = 0.707) { return Make(freq, q, 1); }
    static Biquad HighPass(double freq, double q = 0.707) { return Make(freq, q, 2); }

    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    static Biquad Make(double freq, double q, int kind) {
        double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        Biquad f;
        double a0 = 1 + alpha;
        if (kind == 0) f.b0 = alpha, f.b1 = 0, f.b2 = -alpha;  // peak gain 1 at the centre
        if (kind == 1) f.b0 = (1 - c) / 2, f.b1 = 1 - c, f.b2 = (1 - c) / 2;
        if (kind == 2) f.b0 = (1 + c) / 2, f.b1 = -(1 + c), f.b2 = (1 + c) / 2;
        f.b0 /= a0, f.b1 /= a0, f.b2 /= a0, f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
        return f;
    }
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Adds a tone with an attack and an exponential decay, starting at `start` seconds. The buffer is a ring: a note
// that rings past the end continues at the start, so a loop's seam is as smooth as any other moment.
inline void Note(Buffer& ring, double start, double length, double freq, double gain, double attack, double decay,
                 int harmonics = 3) {
    const auto n = static_cast<std::size_t>(length * kRate);
    const auto offset = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        // A short fade at the note's end, so cutting its tail never clicks.
        env *= std::min(1.0, (length - t) / 0.05);
        double s = 0;
        for (int h = 1; h <= harmonics; ++h) s += std::sin(2 * kPi * freq * h * t) / (h * h);
        ring[(offset + i) % ring.size()] += gain * env * s;
    }
}

// A struck piece of metal or wood: a few inharmonic partials (the modes of a small bar) that die away, over a
// breath of noise for the moment of contact. `bright` shifts the weight to the upper modes.
inline void Strike(Buffer& ring, double start, double freq, double gain, double decay, double bright, Noise& noise) {
    static constexpr double kModes[] = {1.0, 2.76, 5.40, 8.93};
    const double length = decay * 7 + 0.01;
    const auto n = static_cast<std::size_t>(length * kRate);
    const auto offset = static_cast<std::size_t>(start * kRate);
    Biquad contact = Biquad::HighPass(freq * 0.8);
    double phase[4] = {noise.Next(), noise.Next(), noise.Next(), noise.Next()};
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double s = 0;
        for (int m = 0; m < 4; ++m) {
            double weight = std::pow(bright, m) / (1 + m);
            s += weight * std::sin(2 * kPi * freq * kModes[m] * t + phase[m]) * std::exp(-t * (1 + m * 0.8) / decay);
        }
        s += contact.Run(noise.Next()) * std::exp(-t / 0.0015) * 0.8;
        double env = std::min(1.0, t / 0.0004) * std::min(1.0, (length - t) / 0.005);
        ring[(offset + i) % ring.size()] += gain * env * s;
    }
}

// Filtered noise shaped by a rise and a fall: a scrape, a rustle or a breath.
inline void Burst(Buffer& ring, double start, double length, Biquad filter, double gain, double rise, Noise& noise) {
    const auto n = static_cast<std::size_t>(length * kRate);
    const auto offset = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / rise) * std::min(1.0, (length - t) / std::max(0.002, length - rise));
        ring[(offset + i) % ring.size()] += gain * env * filter.Run(noise.Next());
    }
}

// A low thump: a sine falling in pitch, as a fist on a door or a foot on stone.
inline void Thump(Buffer& ring, double start, double from, double to, double gain, double decay) {
    const double length = decay * 6;
    const auto n = static_cast<std::size_t>(length * kRate);
    const auto offset = static_cast<std::size_t>(start * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (to + (from - to) * std::exp(-t / (decay * 0.5))) / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.01);
        ring[(offset + i) % ring.size()] += gain * env * std::sin(phase);
    }
}

// Noise for a loop: rendered past the loop's end, and the overhang cross-faded into its start so the
// filtered noise runs on across the seam. `sample(t)` is called once per sample, in order of time.
template <class Sample>
void AddLoopedNoise(Buffer& ring, Sample sample) {
    const std::size_t fade = kRate / 2;
    Buffer rendered(ring.size() + fade);
    for (std::size_t i = 0; i < rendered.size(); ++i) rendered[i] = sample(static_cast<double>(i) / kRate);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i >= fade) { ring[i] += rendered[i]; continue; }
        double w = std::sin(0.5 * kPi * static_cast<double>(i) / fade);
        ring[i] += rendered[i] * w + rendered[ring.size() + i] * std::sqrt(1 - w * w);
    }
}

inline double Peak(const Buffer& b) {
    double m = 0;
    for (double s : b) m = std::max(m, std::abs(s));
    return m;
}

inline void Normalise(Buffer& b, double peak) {
    double m = Peak(b);
    if (m > 0)
        for (double& s : b) s *= peak / m;
}

// Fades a one-shot in over `in` seconds and out over its last `out` seconds, so neither end can click.
inline void FadeEnds(Buffer& b, double in, double out) {
    const double n = static_cast<double>(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i);
        b[i] *= std::min({1.0, t / (in * kRate), (n - 1 - t) / (out * kRate)});
    }
}

}  // namespace synth
