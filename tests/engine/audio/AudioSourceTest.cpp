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
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

// A 16-bit mono WAV of a quiet sine, `seconds` long.
std::filesystem::path WriteTone(const std::filesystem::path& file, double seconds) {
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Integers go out in the machine's own byte order, which is what WAV expects when the host is
    // little-endian.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after its own field: 4 bytes for WAVE, 24 for the fmt chunk,
    // 8 for the data header, then the samples. One second gives 22050 frames, 44100 data bytes and
    // a size of 44136.
    out.write("RIFF", 4); u32(36 + frames * 2); out.write("WAVE", 4);
    // In order: chunk length 16, format 1 for PCM, one channel, sample rate, bytes per second, 2
    // bytes per frame, 16 bits per sample.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(frames * 2);
    // The value passes through int16_t first so that negative samples keep their two's complement
    // bits; converting a negative double straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    return file;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Application::SetHeadless(true);
        RegisterAudioTypes();
        std::filesystem::create_directories(dir);
        // Tests reuse the name tone.wav in the same folder with different lengths, so a clip
        // cached by an earlier test could otherwise stand in for the new file.
        AudioClip::ClearCache();
    }
    ~AudioTest() override { std::filesystem::remove_all(dir); }

    AudioSource* Source(const std::filesystem::path& clip, bool loop, bool playOnAwake = true) {
        GameObject* o = GameObject::Create("Sound");
        // The object stays inactive until the fields are filled in. Otherwise playOnAwake could
        // act while clip is still empty.
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip.string();
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
    void Run(double seconds) {
        // Runs whole steps of 0.25 s, rounding a partial one up. The step is exact in binary, so
        // the sum does not drift: 0.75 gives three steps.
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
    // Brings the total to 1.25 s, past the end of the 1.0 s tone; the check before it was at 0.75
    // s.
    Run(0.5);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // again from the start
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStoppedOrDisabled) {
    auto* s = Source(WriteTone(dir / "tone.wav", 0.5), true);
    // Four times the clip's 0.5 s length, so the voice must have wrapped around.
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
    // Destroy takes effect in the course of a step, so the mixer is checked for leftover voices
    // after one.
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
    // NaN compares false with every bound, so a clamp can let it through; the expected outcome
    // here is 0.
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
    auto* a = Source(WriteTone(dir / "a.wav", 0.5), false);
    a->SetVolume(0.5f);
    std::vector<float> out(2 * 64);
    AudioMixer::Get().Mix(out.data(), 64);
    const auto& samples = AudioClip::Load(a->clip)->Samples();
    // The voice was at frame 0; the mixer takes the samples in order at the voice's volume.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], samples[2 * i] * 0.5f, 1e-6f) << i;
}

TEST_F(AudioTest, AGameTimeSoundStandsStillWithTheClockAndItsDelayCountsGameSeconds) {
    auto* world_ = Source(WriteTone(dir / "world.wav", 2.0), false, false);
    auto* screen = Source(WriteTone(dir / "screen.wav", 2.0), false, false);
    world_->onGameTime = true;
    auto& mixer = AudioMixer::Get();
    Time::SetTimeScale(0.0f);
    world_->PlayDelayed(0.5f);
    screen->PlayDelayed(0.5f);
    Run(1.0);
    EXPECT_FALSE(world_->isPlaying()) << "its delay waits for game time";
    EXPECT_EQ(mixer.HeardClips(), std::vector<std::string>{screen->clip});
    world_->Play();  // started while the clock stands: playing, but held where it is
    Run(1.0);
    EXPECT_EQ(mixer.PlayingClips(), (std::vector<std::string>{screen->clip, world_->clip}));
    EXPECT_EQ(mixer.HeardClips(), std::vector<std::string>{screen->clip});
    Time::SetTimeScale(1.0f);
    Run(1.75);
    EXPECT_TRUE(world_->isPlaying()) << "2 s long, and only 1.75 s of it have run";
    EXPECT_FALSE(screen->isPlaying());
    Run(0.5);
    EXPECT_FALSE(world_->isPlaying());
}

TEST_F(AudioTest, HeardLeavesOutWhatIsSilencedPausedOrStopped) {
    auto* s = Source(WriteTone(dir / "tone.wav", 1.0), true);
    auto& mixer = AudioMixer::Get();
    EXPECT_EQ(mixer.HeardClips(), std::vector<std::string>{s->clip});
    s->SetVolume(0.0f);
    EXPECT_TRUE(mixer.HeardClips().empty());
    EXPECT_EQ(mixer.PlayingClips(), std::vector<std::string>{s->clip}) << "plays on, unheard";
    s->SetVolume(1.0f);
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.HeardClips().empty());
    mixer.SetPaused(false);
    s->PlayDelayed(0.5f);
    s->Stop();  // the delayed start goes too
    Run(1.0);
    EXPECT_TRUE(mixer.HeardClips().empty());
    EXPECT_FALSE(s->isPlaying());
}

// On a device the mixer ends a stopped voice over a few milliseconds instead of cutting it mid-wave, and starts a
// loop (which begins wherever its seam is) the same way.
TEST_F(AudioTest, AStoppedVoiceFadesOutAndAStartedLoopFadesIn) {
    auto* loop = Source(WriteTone(dir / "loop.wav", 0.5), true);
    std::vector<float> rise(2 * 1024);
    AudioMixer::Get().Mix(rise.data(), 1024);
    const auto& samples = AudioClip::Load(loop->clip)->Samples();
    const int riseFrames = static_cast<int>(AudioMixer::kStopFade * AudioClip::kRate);
    for (int k : {riseFrames / 4 + 3, riseFrames / 2 + 3})  // (off the sine's zeros)
        EXPECT_NEAR(rise[2 * k] / samples[2 * k], static_cast<float>(k) / riseFrames, 0.01f) << "rising, at " << k;
    EXPECT_NEAR(rise[2 * (riseFrames + 10)], samples[2 * (riseFrames + 10)], 1e-6f) << "then at full volume";
    loop->Stop();

    auto voice = std::make_shared<Voice>();
    voice->clip = std::make_shared<AudioClip>("dc", std::vector<float>(2 * 4096, 0.5f));
    voice->playing = true;
    voice->stopping = true;
    AudioMixer& mixer = AudioMixer::Get();
    mixer.Add(voice);
    const int fadeFrames = static_cast<int>(AudioMixer::kStopFade * AudioClip::kRate);
    std::vector<float> out(2 * 2048);
    mixer.Mix(out.data(), 2048);
    mixer.Remove(voice);
    EXPECT_FALSE(voice->playing);
    float largestStep = 0.5f - out[0];
    for (int i = 1; i < 2048; ++i) largestStep = std::max(largestStep, std::abs(out[2 * i] - out[2 * (i - 1)]));
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_GT(out[2 * (fadeFrames / 2)], 0.1f) << "still sounding half way through the fade";
    EXPECT_EQ(out[2 * (fadeFrames + 1)], 0.0f);
}

// What the build synthesises: loops join without a click (the step from the last sample to the first is no larger
// than the steps inside), one-shots start and end in silence, and every peak is loud enough to be heard over the
// street and clear of clipping.
TEST(GeneratedSounds, LoopsJoinOneShotsEndInSilenceAndPeaksAreSane) {
    engine::AssetFiles::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");  // where the build writes them
    const std::pair<const char*, bool> sounds[] = {
        {"Sounds/theme.wav", true},         {"Sounds/city.wav", true},          {"Sounds/panic.wav", true},
        {"Sounds/slowmo.wav", true},        {"Sounds/shoot.wav", false},        {"Sounds/bolt.wav", false},
        {"Sounds/reload.wav", false},       {"Sounds/impact-body.wav", false},  {"Sounds/impact-ground.wav", false},
        {"Sounds/impact-wall.wav", false},  {"Sounds/tap.wav", false},          {"Sounds/success.wav", false},
        {"Sounds/failure.wav", false}};
    for (auto [clip, loop] : sounds) {
        SCOPED_TRACE(clip);
        auto sound = AudioClip::Load(clip);
        ASSERT_TRUE(sound) << "the build always generates this sound";
        const auto& s = sound->Samples();
        const std::size_t frames = sound->Frames();
        ASSERT_GT(frames, static_cast<std::size_t>(AudioClip::kRate / 50));
        double largest = 0, peak = 0;
        for (std::size_t i = 1; i < frames; ++i) largest = std::max(largest, double(std::abs(s[2 * i] - s[2 * (i - 1)])));
        for (float v : s) peak = std::max(peak, double(std::abs(v)));
        EXPECT_GE(peak, 0.3);
        EXPECT_LE(peak, 0.95);
        if (loop) {
            EXPECT_LE(std::abs(s[0] - s[2 * (frames - 1)]), largest * 0.5);
        } else {
            // The synthesiser writes 0 at both ends; what ships is its Ogg twin, whose encoder rings by a hundredth.
            EXPECT_NEAR(s.front(), 0.0f, 0.02f);
            EXPECT_NEAR(s.back(), 0.0f, 0.02f);
        }
    }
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
