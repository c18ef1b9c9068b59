// Writes the game's sounds as 16-bit mono WAV files: the menu theme, the city ambience and the rifle shot here,
// the rifle's mechanics, the street's impacts and crowd, and the screens' taps and stings (Sounds.h).
// Usage: longshot_synth OUTPUT_FOLDER
//
// The theme and the ambience loop. Every note is added into a ring buffer the length of the loop, so a note
// that rings past the end continues at the start and the seam is as smooth as any other moment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/synth/Sounds.h"

namespace synth {
namespace {

// The menu theme: a minor progression of pads, a bass line and an arpeggio, 16 s long, looping.
Buffer Theme() {
    const double beat = 0.5;  // 120 beats a minute
    Buffer ring(static_cast<std::size_t>(32 * beat * kRate), 0.0);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
    for (int bar = 0; bar < 4; ++bar) {
        double at = bar * 8 * beat;
        for (int note : chords[bar]) Note(ring, at, 8 * beat + 1.5, Midi(note), 0.16, 0.6, 3.0, 2);
        Note(ring, at, 4 * beat, Midi(chords[bar][0] - 24), 0.35, 0.01, 0.9, 4);
        Note(ring, at + 4 * beat, 4 * beat, Midi(chords[bar][0] - 24), 0.3, 0.01, 0.9, 4);
        for (int step = 0; step < 16; ++step) {
            int note = chords[bar][step % 3] + 12 + (step % 6 >= 3 ? 12 : 0);
            Note(ring, at + step * beat / 2, 0.6, Midi(note), 0.1, 0.005, 0.18, 3);
        }
    }
    Normalise(ring, 0.7);
    return ring;
}

// The city: a low traffic rumble, a passing hiss of tyres and a few distant horns, 12 s long, looping.
Buffer City() {
    Buffer ring(static_cast<std::size_t>(12 * kRate), 0.0);
    Noise noise;
    // The street noise is rendered past the loop's end and the overhang cross-fades into the start, so the
    // filtered noise runs on across the seam.
    const std::size_t fade = kRate / 2;
    Buffer street(ring.size() + fade);
    double brown = 0, hiss = 0;
    for (std::size_t i = 0; i < street.size(); ++i) {
        brown = brown * 0.998 + noise.Next() * 0.02;
        hiss = hiss * 0.7 + noise.Next() * 0.3;
        double t = static_cast<double>(i) / kRate;
        double swell = 0.5 + 0.5 * std::sin(2 * kPi * t / 6.0);  // a car passing every 6 s, twice a loop
        street[i] = brown * 0.8 + hiss * 0.08 * swell * swell;
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i >= fade) { ring[i] = street[i]; continue; }
        double w = std::sin(0.5 * kPi * static_cast<double>(i) / fade);
        ring[i] = street[i] * w + street[ring.size() + i] * std::sqrt(1 - w * w);
    }
    const double horns[][3] = {{2.0, 415.0, 0.5}, {7.3, 349.0, 0.4}, {10.1, 466.0, 0.3}};
    for (const auto& h : horns) {
        Note(ring, h[0], 0.45, h[1], 0.05 * h[2], 0.02, 2.0, 5);
        Note(ring, h[0], 0.45, h[1] * 1.26, 0.04 * h[2], 0.02, 2.0, 5);
    }
    Normalise(ring, 0.5);
    return ring;
}

// The shot: a crack of noise, a falling boom and a decaying echo of the street.
Buffer Shoot() {
    Buffer out(static_cast<std::size_t>(1.4 * kRate), 0.0);
    Noise noise;
    double low = 0, phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double crack = noise.Next() * std::exp(-t / 0.012);
        phase += 2 * kPi * (45.0 + 110.0 * std::exp(-t / 0.04)) / kRate;
        double boom = std::sin(phase) * std::exp(-t / 0.18) * std::min(1.0, t / 0.002);
        low = low * 0.92 + noise.Next() * 0.08;
        double echo = low * std::exp(-t / 0.35) * std::min(1.0, t / 0.03) * 2.5;
        double fade = std::min(1.0, (1.4 - t) / 0.1);
        out[i] = (crack * 0.9 + boom + echo) * fade;
    }
    Normalise(out, 0.9);
    FadeEnds(out, 0.0005, 0.002);  // the crack rises from silence rather than jumping out of it
    return out;
}

}  // namespace
}  // namespace synth

namespace {

bool WriteWav(const std::filesystem::path& file, const synth::Buffer& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(synth::kRate); u32(synth::kRate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    using namespace synth;
    struct Sound { const char* name; Buffer samples; };
    const Sound sounds[] = {{"theme.wav", Theme()},          {"city.wav", City()},
                            {"shoot.wav", Shoot()},          {"bolt.wav", Bolt()},
                            {"reload.wav", Reload()},        {"slowmo.wav", SlowMotion()},
                            {"impact-body.wav", ImpactBody()}, {"impact-ground.wav", ImpactGround()},
                            {"impact-wall.wav", ImpactWall()}, {"panic.wav", Panic()},
                            {"tap.wav", Tap()},              {"success.wav", Success()},
                            {"failure.wav", Failure()}};
    for (const auto& s : sounds) {
        if (!WriteWav(dir / s.name, s.samples)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / s.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
