// Mixing on the SDL audio thread, and the silent stand-in for headless runs.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
// SDL gives the length in bytes: with two float channels a frame takes 8, so 8192 bytes are 1024
// frames. SDL holds the device lock during this call, which is why Mix takes no Lock itself.
void Callback(void* userdata, Uint8* stream, int length) {
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                            length / static_cast<int>(sizeof(float) * AudioClip::kChannels));
}

// Moves a voice on by `frames`, wrapping a looping one and ending the others at their last frame.
void Advance(Voice& v, std::size_t frames) {
    std::size_t length = v.clip ? v.clip->Frames() : 0;
    if (length == 0) return void(v.playing = false);
    v.frame += frames;
    if (v.frame < length) return;
    // The remainder, not zero, keeps the overshoot: in a clip of 100 frames, 90 plus 30 goes on
    // from frame 20, and a step longer than the whole clip still lands inside it.
    if (v.loop) v.frame %= length;
    else v.playing = false, v.frame = 0;
}
}  // namespace

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::Lock::Lock() {
    if (unsigned d = Get().device) SDL_LockAudioDevice(d);
}
AudioMixer::Lock::~Lock() {
    if (unsigned d = Get().device) SDL_UnlockAudioDevice(d);
}

AudioMixer::~AudioMixer() {
    // The mixer is a static destroyed at program exit, when SDL's audio may already have been shut
    // down and its devices closed with it.
    if (device && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(device);
}

void AudioMixer::OpenDevice() {
    // Set before any early return, so a headless run or a failed open is not tried again on every
    // Add.
    triedDevice = true;
    if (Application::IsHeadless()) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError() + "; sounds play silently");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    // Allowing no changes makes SDL convert to the hardware's format itself, so Mix can count on
    // float stereo at kRate. A failure returns 0, which IsSilent reads as the silent device.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; sounds play silently");
        return;
    }
    // SDL opens a device paused; this starts it, unless SetPaused came first.
    SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void AudioMixer::SetPaused(bool value) {
    paused = value;
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void AudioMixer::Add(const std::shared_ptr<Voice>& voice) {
    // Must come before the Lock, whose constructor and destructor each read the device and have to
    // see the same one.
    if (!triedDevice) OpenDevice();
    Lock lock;
    // A voice listed twice would be mixed twice and run at double speed.
    if (std::find(voices.begin(), voices.end(), voice) == voices.end()) voices.push_back(voice);
}

void AudioMixer::Remove(const std::shared_ptr<Voice>& voice) {
    Lock lock;
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}

void AudioMixer::AdvanceSilent(Voice& voice, double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!IsSilent() || paused || !voice.playing || voice.held || !(seconds > 0)) return;
    Advance(voice, static_cast<std::size_t>(std::llround(seconds * AudioClip::kRate)));
}

std::vector<std::string> AudioMixer::PlayingClips() {
    Lock lock;
    std::vector<std::string> out;
    for (auto& v : voices)
        if (v->playing && !v->stopping && v->clip) out.push_back(v->clip->Path());
    return out;
}

std::vector<std::string> AudioMixer::HeardClips() {
    Lock lock;
    std::vector<std::string> out;
    if (paused) return out;
    for (auto& v : voices)
        if (v->playing && !v->stopping && !v->held && v->volume > 0.0f && v->clip) out.push_back(v->clip->Path());
    return out;
}

void AudioMixer::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * AudioClip::kChannels * static_cast<std::size_t>(frames));
    // Fade change per frame: 0.015 s at 44100 Hz is 661.5 frames, so a full fade ends on about the
    // 662nd.
    const float fadeStep = 1.0f / (kStopFade * AudioClip::kRate);
    for (auto& v : voices) {
        if (!v->playing || v->held || !v->clip) continue;
        const auto& samples = v->clip->Samples();
        std::size_t length = v->clip->Frames();
        for (int i = 0; i < frames && v->playing; ++i) {
            if (v->rising && !v->stopping && (v->fade += fadeStep) >= 1.0f) v->fade = 1.0f, v->rising = false;
            // Falls from the present level, so a voice stopped while still rising does not jump to
            // full volume first.
            if (v->stopping && (v->fade -= fadeStep) <= 0.0f) {
                v->playing = false, v->stopping = false, v->frame = 0;
                break;
            }
            for (int c = 0; c < AudioClip::kChannels; ++c)
                out[i * AudioClip::kChannels + c] += samples[v->frame * AudioClip::kChannels + c] * v->volume * v->fade;
            if (++v->frame >= length) {
                if (v->loop) v->frame = 0;
                else v->playing = false, v->frame = 0;
            }
        }
    }
    // Voices are summed, so two at 0.8 reach 1.6 and are cut to 1.
    for (int i = 0; i < frames * AudioClip::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
