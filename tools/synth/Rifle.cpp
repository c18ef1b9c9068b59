// The rifle's mechanical sounds and the kill shot's slow motion.
#include "tools/synth/Sounds.h"

namespace synth {

namespace {

// One working of the bolt from `at` seconds: lifted, drawn back to its stop, pushed home and turned down.
void AddBolt(Buffer& b, double at, Noise& noise) {
    Strike(b, at, 2400, 0.35, 0.012, 0.6, noise);                              // the handle lifts
    Burst(b, at + 0.03, 0.09, Biquad::BandPass(3000, 1.5), 0.22, 0.08, noise);  // sliding back
    Strike(b, at + 0.12, 1500, 0.8, 0.02, 0.7, noise);                         // against the stop
    Thump(b, at + 0.12, 300, 180, 0.25, 0.015);
    Burst(b, at + 0.22, 0.08, Biquad::BandPass(2600, 1.5), 0.22, 0.02, noise);  // pushed forward
    Strike(b, at + 0.30, 1700, 0.9, 0.022, 0.7, noise);                        // home
    Thump(b, at + 0.30, 350, 200, 0.3, 0.015);
    Strike(b, at + 0.38, 2800, 0.5, 0.01, 0.5, noise);                         // turned down and locked
}

}  // namespace

Buffer Bolt() {
    Buffer b = Silence(0.5);
    Noise noise(0xb017);
    AddBolt(b, 0.002, noise);
    Normalise(b, 0.6);
    FadeEnds(b, 0.001, 0.03);
    return b;
}

Buffer Reload() {
    Buffer b = Silence(2.0);
    Noise noise(0x4e10ad);
    Strike(b, 0.002, 2200, 0.5, 0.012, 0.6, noise);                            // the catch pressed
    Burst(b, 0.05, 0.16, Biquad::BandPass(1800, 1.2), 0.3, 0.03, noise);        // the magazine slides out
    Strike(b, 0.21, 900, 0.4, 0.03, 0.4, noise);                               // and comes free
    Burst(b, 0.75, 0.16, Biquad::BandPass(2000, 1.2), 0.3, 0.12, noise);        // the new one slides in
    Strike(b, 0.91, 1300, 0.9, 0.025, 0.7, noise);                             // seated
    Thump(b, 0.91, 220, 120, 0.5, 0.02);                                       // under the palm
    AddBolt(b, 1.3, noise);
    Normalise(b, 0.6);
    FadeEnds(b, 0.001, 0.05);
    return b;
}

Buffer SlowMotion() {
    const double loop = 4.8;  // four heartbeats at 50 a minute
    Buffer ring = Silence(loop);
    Noise noise(0x510e);
    // Every steady tone completes whole cycles in the loop, so the seam is not heard.
    auto cycles = [&](double hz) { return std::round(hz * loop) / loop; };
    const double swell = 1 / loop;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double breathe = 0.75 + 0.25 * std::sin(2 * kPi * swell * t);
        // A deep drone, its overtones there so that a phone's small speaker still carries it.
        double drone = 0;
        for (int h = 1; h <= 5; ++h) drone += std::sin(2 * kPi * cycles(41.0 * h) * t) / (h * 1.6);
        ring[i] += breathe * (0.16 * drone + 0.08 * std::sin(2 * kPi * cycles(61.5) * t));
    }
    for (int beat = 0; beat < 4; ++beat) {
        Thump(ring, beat * 1.2, 75, 42, 0.55, 0.09);          // lub
        Thump(ring, beat * 1.2, 170, 95, 0.26, 0.05);
        Thump(ring, beat * 1.2 + 0.26, 70, 40, 0.35, 0.08);   // dub
        Thump(ring, beat * 1.2 + 0.26, 160, 90, 0.18, 0.045);
    }
    // The air rushing past the bullet, slowed down: a low band of noise that swells twice a loop.
    Biquad air = Biquad::BandPass(420, 0.9), low = Biquad::LowPass(900);
    AddLoopedNoise(ring, [&](double t) {
        double gust = 0.6 + 0.4 * std::sin(2 * kPi * 2 / loop * t + 1.0);
        return low.Run(air.Run(noise.Next())) * 0.8 * gust;
    });
    Normalise(ring, 0.6);
    return ring;
}

}  // namespace synth
