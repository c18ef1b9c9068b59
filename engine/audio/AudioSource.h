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

    /// [Limit: 0..1] Values outside are clamped; not-a-number reads as 0. Takes effect at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Starts the clip from its beginning (again, when it is already playing). A clip that cannot be
    /// loaded is logged once and nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void Register(TypeBuilder<AudioSource>& t);

private:
    float volume_ = 1.0f;
    std::shared_ptr<Voice> voice = std::make_shared<Voice>();
};

/// Registers AudioSource under that name. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
