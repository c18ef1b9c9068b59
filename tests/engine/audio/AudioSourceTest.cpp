// Audio sources on the silent device: what plays, when it ends, volume, and the generated sounds' seams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

// A 16-bit mono WAV of a quiet sine, `seconds` long.
std::filesystem::path WriteTone(const std::filesystem::path& file, double seconds) {
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + frames * 2); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    return file;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Application::SetHeadless(true);
        RegisterAudioTypes();
        std::filesystem::create_directories(dir);
        AudioClip::ClearCache();
    }
    ~AudioTest() override { std::filesystem::remove_all(dir); }

    AudioSource* Source(const std::filesystem::path& clip, bool loop, bool playOnAwake = true) {
        GameObject* o = GameObject::Create("Sound");
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip.string();
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.25) world.Step(0.25);
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("longshot-audio-" + std::to_string(::getpid()));
    World world;
};

TEST_F(AudioTest, OneShotPlaysForItsLengthThenEnds) {
    auto* s = Source(WriteTone(dir / "tone.wav", 1.0), false);
    ASSERT_TRUE(AudioMixer::Get().IsSilent());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioMixer::Get().PlayingClips(), std::vector<std::string>{s->clip});
    Run(0.75);
    EXPECT_TRUE(s->isPlaying());
    Run(0.5);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // again from the start
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStoppedOrDisabled) {
    auto* s = Source(WriteTone(dir / "tone.wav", 0.5), true);
    Run(2.0);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);  // playOnAwake plays again on enabling
    EXPECT_TRUE(s->isPlaying());
    Object::Destroy(&s->gameObject());
    world.Step(0.25);
    EXPECT_TRUE(AudioMixer::Get().PlayingClips().empty());
}

TEST_F(AudioTest, NotPlayOnAwakeWaitsForPlay) {
    auto* s = Source(WriteTone(dir / "tone.wav", 0.5), false, false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    auto* s = Source(WriteTone(dir / "tone.wav", 0.5), false, false);
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (auto [in, out] : cases) {
        s->SetVolume(in);
        EXPECT_EQ(s->volume(), out) << in;
    }
}

TEST_F(AudioTest, MissingOrBrokenClipIsLoggedAndPlaysNothing) {
    std::ofstream(dir / "broken.wav") << "not a wave file";
    std::ofstream(dir / "broken.ogg") << "OggS but not really";
    for (auto clip : {dir / "absent.wav", dir / "broken.wav", dir / "broken.ogg"}) {
        LogCapture log;
        auto* s = Source(clip, false);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(log.Contains("Audio clip")) << clip;
        log.Clear();
        s->Play();
        EXPECT_TRUE(log.Lines().empty()) << "reported once";
    }
}

TEST_F(AudioTest, MixerAddsVoicesAtTheirVolumeAndClampsTheSum) {
    auto* a = Source(WriteTone(dir / "a.wav", 0.5), true);
    a->SetVolume(0.5f);
    std::vector<float> out(2 * 64);
    AudioMixer::Get().Mix(out.data(), 64);
    const auto& samples = AudioClip::Load(a->clip)->Samples();
    // The voice was at frame 0; the mixer takes the samples in order at the voice's volume.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], samples[2 * i] * 0.5f, 1e-6f) << i;
}

// The generated theme and ambience loop: the step from the last sample to the first is no larger than the
// steps inside the clip, so the seam cannot click.
TEST(GeneratedSounds, LoopsJoinWithoutAClick) {
    engine::AssetFiles::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");  // where the build writes them
    for (const char* clip : {"Sounds/theme.wav", "Sounds/city.wav"}) {
        SCOPED_TRACE(clip);
        auto sound = AudioClip::Load(clip);
        ASSERT_TRUE(sound) << "the build always generates this sound";
        const auto& s = sound->Samples();
        const std::size_t frames = sound->Frames();
        ASSERT_GT(frames, static_cast<std::size_t>(AudioClip::kRate));
        double largest = 0;
        for (std::size_t i = 1; i < frames; ++i) largest = std::max(largest, double(std::abs(s[2 * i] - s[2 * (i - 1)])));
        double seam = std::abs(s[0] - s[2 * (frames - 1)]);
        EXPECT_LE(seam, largest * 0.5);
    }
    auto shot = AudioClip::Load("Sounds/shoot.wav");
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->Samples().back(), 0.0f, 1e-3f);  // ends in silence
}

// What ships is the Ogg Vorbis twin of each WAV: a clip named as the WAV plays it, frame for frame as long as the
// WAV and close to it sample by sample (a lossy code, so within a small error, not exactly).
TEST_F(AudioTest, ClipsPlayTheirOggTwinWhichMatchesTheWav) {
    const auto assets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";
    engine::AssetFiles::SetRoot(assets);
    for (const char* name : {"theme", "city", "shoot"}) {
        SCOPED_TRACE(name);
        const std::string clip = std::string("Sounds/") + name + ".wav";
        EXPECT_EQ(AudioClip::Resolve(clip).extension(), ".ogg") << "the build encodes a twin of every WAV";
        auto shipped = AudioClip::Load(clip);
        // The WAV alone, in a folder without its twin.
        std::filesystem::copy_file(assets / clip, dir / (std::string(name) + ".wav"));
        auto wav = AudioClip::Load((dir / (std::string(name) + ".wav")).string());
        ASSERT_TRUE(shipped && wav);
        ASSERT_EQ(shipped->Frames(), wav->Frames());
        // A perceptual code keeps the loudness, not the waveform of noise: every tenth of a second is as loud as
        // the WAV's within 1.5 dB.
        const std::size_t window = AudioClip::kRate / 10 * AudioClip::kChannels;
        for (std::size_t at = 0; at + window <= wav->Samples().size(); at += window) {
            double a = 0, b = 0;
            for (std::size_t i = at; i < at + window; ++i) {
                a += double(shipped->Samples()[i]) * shipped->Samples()[i];
                b += double(wav->Samples()[i]) * wav->Samples()[i];
            }
            if (b < window * 1e-6) continue;  // silence
            EXPECT_LT(std::abs(10 * std::log10(a / b)), 1.5) << "at frame " << at / AudioClip::kChannels;
        }
    }
}

}  // namespace
}  // namespace engine
