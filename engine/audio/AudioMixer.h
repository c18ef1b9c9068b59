// The one output all audio sources play through: an SDL audio device, or a silent one that keeps time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// What one source is playing. Read by the device's thread, so changed only under AudioMixer::Lock.
struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::size_t frame = 0;  ///< Next frame to play.
    float volume = 1.0f;    ///< [Limit: 0..1]
    bool loop = false;
    bool playing = false;
    /// Stands still, unheard, while its source's clock (game time) stops; goes on from there when it runs.
    bool held = false;
    /// Stopped on a real device: it fades out over kStopFade, then ends, so cutting it off never clicks.
    bool stopping = false;
    /// A loop starts anywhere in its wave (its seam), so on a real device it rises over kStopFade instead.
    bool rising = false;
    float fade = 1.0f;  ///< 1 while playing; from 0 while rising, toward 0 while stopping.
};

/// Opens the SDL audio device on the first Play of a windowed run. Headless runs (Application::IsHeadless),
/// and runs where no device can be opened, get the silent device: nothing is heard, but voices advance with
/// real time and end as they would, so tests and the driver see what plays.
class AudioMixer {
public:
    static AudioMixer& Get();

    /// Holds the device's thread off the voices while alive.
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    };

    void Add(const std::shared_ptr<Voice>& voice);
    void Remove(const std::shared_ptr<Voice>& voice);
    /// Moves one voice on by real seconds while the device is silent; a real device moves voices itself.
    void AdvanceSilent(Voice& voice, double seconds);
    bool IsSilent() const { return device == 0; }
    /// While the app is away (in the background, minimised) nothing is heard and no voice moves on; on
    /// resume every voice goes on from where it stopped.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// Clip paths of the voices playing now, in the order they started.
    std::vector<std::string> PlayingClips();
    /// Those of them that can be heard now: not paused, not held, at a volume above 0.
    std::vector<std::string> HeardClips();

    /// How long a stopped voice takes to fade out, and a started loop to fade in. [Limit: seconds of real time]
    static constexpr float kStopFade = 0.015f;

    /// Mixes every playing voice into `out` (interleaved stereo, `frames` frames) and moves them on.
    void Mix(float* out, int frames);

    ~AudioMixer();

private:
    AudioMixer() = default;
    void OpenDevice();

    unsigned device = 0;  ///< SDL_AudioDeviceID; 0 while silent.
    bool triedDevice = false;
    bool paused = false;
    std::vector<std::shared_ptr<Voice>> voices;
};

}  // namespace engine
