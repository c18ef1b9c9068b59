// Audio sources: the component side of a voice in the mixer.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Drives one mixer voice from a component's settings. Play hands the shared voice to the mixer and
// resets it, Stop fades or ends it, and Update counts down a delayed start and passes on the loop
// flag and clock state. Code here touches the voice's fields under AudioMixer::Lock because the
// device's thread works on them too. SetVolume tests for not-a-number first, since std::clamp
// would let it through.
void AudioSource::SetVolume(float v) {
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    AudioMixer::Lock lock;
    voice->volume = volume_;
}

// The negated comparison makes a not-a-number scale count as stopped, along with zero and negative
// ones.
bool AudioSource::ClockStopped() const { return onGameTime && !(Time::TimeScale() > 0.0f); }

void AudioSource::Play() {
    // Drops any waiting start, so Update cannot start the clip a second time.
    delay = -1.0f;
    auto loaded = AudioClip::Load(clip);
    AudioMixer& mixer = AudioMixer::Get();
    mixer.Add(voice);
    AudioMixer::Lock lock;
    voice->clip = loaded;
    voice->frame = 0;
    voice->loop = loop;
    voice->volume = volume_;
    voice->held = ClockStopped();
    voice->stopping = false;
    // A loop starts from fade 0 and rises; a one-shot starts at full level, so its opening is not
    // softened.
    voice->rising = loop;
    voice->fade = loop ? 0.0f : 1.0f;
    voice->playing = loaded && loaded->Frames() > 0;
}

void AudioSource::PlayDelayed(float seconds) {
    // Negated so that not-a-number also plays at once.
    if (!(seconds > 0.0f)) return Play();
    delay = seconds;
}

void AudioSource::Stop() {
    delay = -1.0f;
    AudioMixer::Lock lock;
    if (voice->playing && !AudioMixer::Get().IsSilent()) {
        voice->stopping = true;  // the device's thread fades it out and ends it
        return;
    }
    voice->playing = false;
    voice->stopping = false;
    voice->frame = 0;
}

bool AudioSource::isPlaying() const {
    AudioMixer::Lock lock;
    return voice->playing && !voice->stopping;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { AudioMixer::Get().Remove(voice); }

void AudioSource::Update() {
    // A negative delay skips the subtraction. With 0.05 left and frames of 0.02, it goes 0.03,
    // 0.01, -0.01 and plays on the third frame.
    if (delay >= 0.0f && (delay -= onGameTime ? Time::DeltaTime() : Time::UnscaledDeltaTime()) <= 0.0f) Play();
    // The loop flag may be switched while playing, as with any engine's source.
    {
        AudioMixer::Lock lock;
        voice->loop = loop;
        voice->held = ClockStopped();
    }
    AudioMixer::Get().AdvanceSilent(*voice, Time::UnscaledDeltaTime());
}

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("onGameTime", &AudioSource::onGameTime);
    t.Field("volume", [](AudioSource& s, const nlohmann::json& j, LoadContext& ctx) {
        // Goes through SetVolume so a loaded 1.5 is clamped to 1 like any other.
        float v = s.volume_;
        FieldCodec<float>::Read(j, v, ctx);
        s.SetVolume(v);
    });
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

void RegisterAudioTypes() { TypeRegistry::Register<AudioSource>("AudioSource"); }

}  // namespace engine
