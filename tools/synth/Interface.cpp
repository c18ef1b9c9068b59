// The screens' sounds: a tap for every button and the two stings of a mission's outcome.
#include "tools/synth/Sounds.h"

namespace synth {

Buffer Tap() {
    Buffer b = Silence(0.08);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] = std::sin(2 * kPi * 1250 * t) * std::exp(-t / 0.012) + 0.3 * std::sin(2 * kPi * 2500 * t) * std::exp(-t / 0.005);
    }
    Normalise(b, 0.35);
    FadeEnds(b, 0.0008, 0.02);
    return b;
}

Buffer Success() {
    Buffer b = Silence(2.0);
    const int rising[] = {72, 76, 79, 84};  // C E G C, up into the light
    for (int i = 0; i < 4; ++i) {
        double at = 0.01 + i * 0.09;
        Note(b, at, 1.9 - at, Midi(rising[i]), i == 3 ? 0.5 : 0.35, 0.004, i == 3 ? 0.6 : 0.25, 4);
        Note(b, at, 1.0, Midi(rising[i] + 12), 0.06, 0.002, 0.12, 2);  // a bell's bright edge
    }
    for (int note : {60, 64, 67}) Note(b, 0.28, 1.6, Midi(note), 0.18, 0.04, 0.7, 3);
    Note(b, 0.28, 1.6, Midi(48), 0.25, 0.02, 0.6, 4);
    Normalise(b, 0.6);
    FadeEnds(b, 0.002, 0.3);
    return b;
}

Buffer Failure() {
    Buffer b = Silence(2.0);
    Noise noise(0xfa11);
    const int falling[] = {63, 62};  // E flat, D: stepping down
    for (int i = 0; i < 2; ++i) Note(b, 0.01 + i * 0.26, 0.4, Midi(falling[i]), 0.3, 0.01, 0.2, 5);
    // and settling on a dark, unresolved chord over a low drum
    for (int note : {49, 52, 55, 61}) Note(b, 0.53, 1.45, Midi(note), 0.16, 0.03, 0.8, 4);
    Note(b, 0.53, 1.45, Midi(37), 0.3, 0.02, 0.7, 5);
    Thump(b, 0.53, 95, 48, 0.55, 0.22);
    Normalise(b, 0.6);
    FadeEnds(b, 0.002, 0.3);
    return b;
}

}  // namespace synth
