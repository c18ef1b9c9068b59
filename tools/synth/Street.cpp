// What the shot does out on the street: the three impacts, and the crowd once the shot is heard.
#include "tools/synth/Sounds.h"

namespace synth {

namespace {

// Grit and chips falling back after a hit: tiny bright strikes, close together at first, then fewer.
void AddDebris(Buffer& b, double at, int pieces, double gain, Noise& noise) {
    double t = at;
    for (int i = 0; i < pieces; ++i) {
        t += noise.Between(0.003, 0.012) * (1 + i * 0.35);
        Strike(b, t, noise.Between(2500, 5500), gain * std::exp(-i * 0.18) * noise.Between(0.5, 1.0), 0.004, 0.4, noise);
    }
}

// A voice crying out: a buzzing source of many harmonics whose pitch rises, then falls as breath runs out,
// shaped by three formants (the vowel). Added into a ring, so a cry may run across a loop's seam.
struct Cry {
    double start, length, pitch, fall, gain;
    double f1, f2, f3;  ///< Formants: the vowel ("ah" is about 850, 1250, 2800).
};

void AddCry(Buffer& ring, const Cry& c, Noise& noise) {
    const auto n = static_cast<std::size_t>(c.length * kRate);
    const auto offset = static_cast<std::size_t>(c.start * kRate);
    Biquad b1 = Biquad::BandPass(c.f1, 2.5), b2 = Biquad::BandPass(c.f2, 3.5), b3 = Biquad::BandPass(c.f3, 4.5);
    Biquad soften = Biquad::LowPass(3200);
    const double vibrato = noise.Between(5.0, 7.0);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate, u = t / c.length;
        double contour = 1 + 0.12 * std::sin(kPi * std::min(1.0, u * 3)) - c.fall * u * u;
        double f0 = c.pitch * contour * (1 + 0.02 * std::sin(2 * kPi * vibrato * t));
        phase += 2 * kPi * f0 / kRate;
        double source = 0;
        for (int h = 1; h * f0 < 6000; ++h) source += std::sin(h * phase) / h;
        source *= 1 + 0.3 * std::sin(phase * 0.5);  // the rasp of a strained throat: a note under the note
        source += noise.Next() * 0.15;              // breath
        double voiced = b1.Run(source) + 0.8 * b2.Run(source) + 0.5 * b3.Run(source) + 0.1 * source;
        double env = std::min(1.0, t / 0.06) * std::min(1.0, (c.length - t) / (c.length * 0.45));
        ring[(offset + i) % ring.size()] += c.gain * env * soften.Run(voiced);
    }
}

}  // namespace

Buffer ImpactBody() {
    Buffer b = Silence(0.4);
    Noise noise(0xb0d1);
    Thump(b, 0.001, 160, 70, 0.9, 0.05);
    Burst(b, 0.001, 0.06, Biquad::LowPass(900), 0.6, 0.003, noise);  // the wet slap of it
    Burst(b, 0.001, 0.015, Biquad::BandPass(1800, 1.0), 0.25, 0.001, noise);
    Normalise(b, 0.55);
    FadeEnds(b, 0.0005, 0.05);
    return b;
}

Buffer ImpactGround() {
    Buffer b = Silence(0.6);
    Noise noise(0x6a0d);
    Burst(b, 0.001, 0.03, Biquad::BandPass(2500, 0.8), 0.9, 0.001, noise);  // the crack on stone
    Thump(b, 0.001, 120, 60, 0.5, 0.04);
    Burst(b, 0.01, 0.35, Biquad::HighPass(3000), 0.06, 0.01, noise);  // dust
    AddDebris(b, 0.02, 12, 0.25, noise);
    Normalise(b, 0.5);
    FadeEnds(b, 0.0005, 0.05);
    return b;
}

Buffer ImpactWall() {
    Buffer b = Silence(0.8);
    Noise noise(0x3a11);
    Burst(b, 0.001, 0.025, Biquad::BandPass(3200, 0.8), 0.9, 0.001, noise);
    Thump(b, 0.001, 150, 80, 0.35, 0.03);
    AddDebris(b, 0.015, 8, 0.22, noise);
    // The ricochet: a thin whine falling away as the bullet leaves, with the wobble of a tumbling slug.
    const double start = 0.02, length = 0.5;
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        double t = static_cast<double>(i) / kRate, u = t / length;
        double f = 3300 - 1900 * u + 60 * std::sin(2 * kPi * 31 * t);
        phase += 2 * kPi * f / kRate;
        double env = std::min(1.0, t / 0.03) * std::pow(1 - u, 1.6);
        b[static_cast<std::size_t>(start * kRate) + i] += 0.22 * env * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
    Normalise(b, 0.5);
    FadeEnds(b, 0.0005, 0.05);
    return b;
}

Buffer Panic() {
    const double loop = 9.6;
    Buffer ring = Silence(loop);
    Noise noise(0x9a41c);
    // The murmur of many frightened people: noise through the formants of open vowels, rising and falling
    // syllable by syllable.
    Biquad m1 = Biquad::BandPass(620, 3), m2 = Biquad::BandPass(1150, 4), m3 = Biquad::BandPass(2500, 5);
    Biquad rumble = Biquad::LowPass(300);
    double syllable = 0.5, target = 0.5, next = 0;
    AddLoopedNoise(ring, [&](double t) {
        if (t >= next) target = noise.Between(0.25, 1.0), next = t + noise.Between(0.08, 0.22);
        syllable += (target - syllable) * 0.0015;
        double x = noise.Next();
        return syllable * (m1.Run(x) + 0.7 * m2.Run(x) + 0.35 * m3.Run(x)) * 0.5 + rumble.Run(noise.Next()) * 0.25;
    });
    // Screams and shouts, near and far, spread over the loop.
    for (int i = 0; i < 9; ++i) {
        double at = i * loop / 9 + noise.Between(0.0, 0.7);
        bool high = i % 3 != 1;
        Cry c{at, noise.Between(0.7, 1.4), high ? noise.Between(520, 880) : noise.Between(190, 260), noise.Between(0.2, 0.4),
              noise.Between(0.10, 0.28), high ? 850.0 : 700.0, high ? 1250.0 : 1200.0, high ? 2900.0 : 2600.0};
        AddCry(ring, c, noise);
    }
    for (int i = 0; i < 6; ++i) {  // short shouts ("hey!", "run!")
        Cry c{noise.Between(0, loop), noise.Between(0.25, 0.4), noise.Between(170, 240), 0.3, noise.Between(0.08, 0.16),
              600, 1700, 2500};
        AddCry(ring, c, noise);
    }
    // Feet running on stone, a few people at a time.
    for (double t = 0; t < loop; t += noise.Between(0.06, 0.16)) {
        double g = noise.Between(0.03, 0.08);
        Thump(ring, t, 210, 90, g, 0.014);
        Burst(ring, t, 0.012, Biquad::BandPass(1200, 1.0), g * 0.6, 0.001, noise);
    }
    Normalise(ring, 0.45);
    return ring;
}

}  // namespace synth
