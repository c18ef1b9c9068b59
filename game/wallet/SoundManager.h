// The music and other-sounds volumes, kept in the store and applied to the game's three audio sources.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SoundManager : public engine::Component {
public:
    static inline SoundManager* Instance = nullptr;

    engine::Ref<engine::AudioSource> Theme;  ///< The music.
    engine::Ref<engine::AudioSource> City;   ///< The play scene's street sound.
    engine::Ref<engine::AudioSource> Shoot;  ///< The shot.

    float MusicVolume() const { return musicVolume; }
    float OtherVolume() const { return otherVolume; }
    /// Each stores the value under the key of its name and applies both volumes at once.
    /// [Limit: 0..1] A value outside (or not a number) is logged and clamped.
    void SetMusicVolume(float value);
    void SetOtherVolume(float value);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<SoundManager>& t);

private:
    void Apply();

    float musicVolume = 1.0f;
    float otherVolume = 1.0f;
};

}  // namespace game
