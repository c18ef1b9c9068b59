// Clip loading: SDL reads the WAV and converts it once to the mixer's format, so mixing never converts.
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <map>
#include <mutex>

#include <SDL.h>

#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Turns a clip path into shared, read-only float samples and remembers the outcome per path in one
// map for the process. Load looks in the map first, then gets the bytes through AssetFiles, has
// SDL parse the WAV, converts it to stereo float and stores it. The mutex is held for the whole of
// Load, so two threads asking for the same path decode it once. Resolve bypasses the map and only
// answers where a path points.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
}  // namespace

std::filesystem::path AudioClip::Resolve(std::string_view path) {
    if (path.empty()) return {};
    std::filesystem::path file(path);
    // The bytes are dropped; the read serves only to test that the file can be had.
    if (!AssetFiles::ReadFile(file)) return {};
    return file.is_absolute() ? file : std::filesystem::path(AssetFiles::Describe(path));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    std::filesystem::path file(path);
    auto bytes = path.empty() ? std::nullopt : AssetFiles::ReadFile(file);
    if (!bytes) {
        Log::Error("Audio clip \"" + std::string(path) + "\" not found in the assets");
    } else {
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // The stream reads bytes in place, and the 1 makes SDL close it whether or not the load
        // succeeds.
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, &wav, &buffer,
                            &length)) {
            Log::Error("Audio clip \"" + file.string() + "\" cannot be read: " + SDL_GetError());
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, kChannels, kRate) < 0) {
                Log::Error("Audio clip \"" + file.string() + "\" has a format that cannot be converted: " + SDL_GetError());
            } else {
                // SDL converts in place, so the buffer needs room for the largest stage. 16-bit
                // mono at 22050 Hz grows eightfold: 2 bytes a frame become two frames of 8.
                std::vector<Uint8> work(static_cast<std::size_t>(length) * cvt.len_mult);
                std::memcpy(work.data(), buffer, length);
                cvt.buf = work.data();
                cvt.len = static_cast<int>(length);
                if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
                    Log::Error("Audio clip \"" + file.string() + "\" cannot be converted: " + SDL_GetError());
                } else {
                    std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
                    std::vector<float> samples(bytes / sizeof(float));
                    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
                    clip = std::make_shared<AudioClip>(std::string(path), std::move(samples));
                }
            }
            SDL_FreeWAV(buffer);
        }
    }
    // A broken clip is remembered too, so it is reported once and not reread on every Play.
    cache.emplace(std::string(path), clip);
    return clip;
}

void AudioClip::ClearCache() {
    std::lock_guard lock(cacheMutex);
    // Drops only the map's references: a clip still held by a voice lives on.
    cache.clear();
}

}  // namespace engine
