// The music and other-sounds volumes, kept in the store and applied to the game's audio sources: the music,
// and every other sound (the street, the rifle, the screens), all set on the persistent object.
#pragma once
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace game {

class SoundManager : public engine::Component {
public:
    static inline SoundManager* Instance = nullptr;

    engine::Ref<engine::AudioSource> Theme;         ///< The music.
    engine::Ref<engine::AudioSource> City;          ///< The play scene's street sound.
    engine::Ref<engine::AudioSource> Shoot;         ///< The shot.
    engine::Ref<engine::AudioSource> Bolt;          ///< The bolt worked after a shot.
    engine::Ref<engine::AudioSource> Reload;        ///< A new magazine when the clip ran empty.
    engine::Ref<engine::AudioSource> ImpactBody;    ///< A shot striking a person.
    engine::Ref<engine::AudioSource> ImpactGround;  ///< A shot striking the scenery where it faces up.
    engine::Ref<engine::AudioSource> ImpactWall;    ///< A shot striking any other scenery.
    engine::Ref<engine::AudioSource> Panic;         ///< The crowd from the alarm on, a loop.
    engine::Ref<engine::AudioSource> SlowMotion;    ///< Through the kill shot's flight, a loop.
    engine::Ref<engine::AudioSource> Tap;           ///< Every button pressed (played here; see Awake).
    engine::Ref<engine::AudioSource> Success;       ///< The mission won.
    engine::Ref<engine::AudioSource> Failure;       ///< The mission lost.

    using Sound = engine::Ref<engine::AudioSource> SoundManager::*;
    /// Plays one of the sounds above from its start, after `delay` seconds on its own clock (see
    /// AudioSource::onGameTime); nothing when that source is not set, or when it is a loop that plays already.
    void Play(Sound sound, float delay = 0.0f);
    void Stop(Sound sound);
    /// The play scene's sounds end with it: the street's and the rifle's, but not the city (the play screen
    /// hands that back to the music itself) or the stings that see the player out.
    void StopStreetSounds();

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
    void ButtonClicked(engine::ui::Button& button);
    /// Every source at OtherVolume.
    std::array<Sound, 12> Others() const;

    float musicVolume = 1.0f;
    float otherVolume = 1.0f;
};

}  // namespace game
