// A sound on a scene object: which clip, whether it loops, how loud, and play and stop.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays through AudioMixer. Disabling or destroying the source stops it; enabling it plays again when
/// playOnAwake is set.
class AudioSource : public Component {
public:
    std::string clip;         ///< Clip path, e.g. "Sounds/theme.wav" (see AudioClip::Resolve).
    bool loop = false;
    bool playOnAwake = true;
    /// A sound of the game's world rather than of its screens: it stands still while game time does (a
    /// pause, a frozen moment) and goes on from there when the clock runs again, and PlayDelayed counts game
    /// seconds. Otherwise it keeps to real time.
    bool onGameTime = false;

    /// [Limit: 0..1] Values outside are clamped; not-a-number reads as 0. Takes effect at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Starts the clip from its beginning (again, when it is already playing). A clip that cannot be
    /// loaded is logged once and nothing plays.
    void Play();
    /// Play after `seconds` on the source's clock (see onGameTime); a later Play, PlayDelayed or Stop replaces it.
    /// [Limit: seconds <= 0 plays at once]
    void PlayDelayed(float seconds);
    /// Ends the sound (and any delayed start). On a real device it fades out over AudioMixer::kStopFade.
    void Stop();
    /// Started and not yet ended or stopped; a delayed start that is still waiting does not count.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void Register(TypeBuilder<AudioSource>& t);

private:
    bool ClockStopped() const;

    float volume_ = 1.0f;
    float delay = -1.0f;  ///< Seconds left before a delayed start; negative while none waits.
    std::shared_ptr<Voice> voice = std::make_shared<Voice>();
};

/// Registers AudioSource under that name. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
