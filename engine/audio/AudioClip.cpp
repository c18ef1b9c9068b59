// Clip loading: an Ogg Vorbis sound (what the game ships) is decoded by libvorbisfile, a WAV read by SDL, and
// either is converted once to the mixer's format, so mixing never converts.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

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

namespace {

/// Converts `length` bytes of `format` audio to the mixer's format; empty (logged) when SDL cannot.
std::vector<float> ToMixerFormat(const std::string& name, const Uint8* data, std::size_t length, SDL_AudioFormat format,
                                 int channels, int rate) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, AudioClip::kChannels, AudioClip::kRate) < 0) {
        Log::Error("Audio clip \"" + name + "\" has a format that cannot be converted: " + SDL_GetError());
        return {};
    }
    std::vector<Uint8> work(length * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio clip \"" + name + "\" cannot be converted: " + SDL_GetError());
        return {};
    }
    std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<float> DecodeWav(const std::string& name, const std::string& bytes) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &wav, &buffer, &length)) {
        Log::Error("Audio clip \"" + name + "\" cannot be read: " + SDL_GetError());
        return {};
    }
    std::vector<float> samples = ToMixerFormat(name, buffer, length, wav.format, wav.channels, wav.freq);
    SDL_FreeWAV(buffer);
    return samples;
}

/// libvorbisfile reads the bytes in memory through these.
struct MemoryFile {
    const std::string& bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    const std::size_t want = size * count, left = file.bytes.size() - file.at, got = std::min(want, left);
    std::memcpy(out, file.bytes.data() + file.at, got);
    file.at += got;
    return size == 0 ? 0 : got / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file.bytes.size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file.at) + offset : size + offset;
    if (to < 0 || to > size) return -1;
    file.at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

/// The longest sound decoded, so a corrupt header cannot ask for unbounded memory. [Limit: 10 minutes]
constexpr ogg_int64_t kMaxOggFrames = ogg_int64_t(600) * AudioClip::kRate;

std::vector<float> DecodeOgg(const std::string& name, const std::string& bytes) {
    MemoryFile file{bytes};
    OggVorbis_File vorbis;
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
        Log::Error("Audio clip \"" + name + "\" is not an Ogg Vorbis stream");
        return {};
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    std::vector<float> interleaved;
    bool ok = channels > 0 && channels <= 8 && rate > 0;
    if (ok) {
        const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
        if (total > 0) interleaved.reserve(static_cast<std::size_t>(std::min(total, kMaxOggFrames)) * static_cast<std::size_t>(channels));
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            long frames = ov_read_float(&vorbis, &pcm, 1024, &section);
            if (frames == 0) break;
            if (frames < 0 || static_cast<ogg_int64_t>(interleaved.size() / static_cast<std::size_t>(channels)) + frames > kMaxOggFrames) {
                ok = false;
                break;
            }
            for (long i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c) interleaved.push_back(pcm[c][i]);
        }
    }
    ov_clear(&vorbis);
    if (!ok) {
        Log::Error("Audio clip \"" + name + "\" is a damaged or unplayable Ogg Vorbis stream");
        return {};
    }
    return ToMixerFormat(name, reinterpret_cast<const Uint8*>(interleaved.data()), interleaved.size() * sizeof(float),
                         AUDIO_F32SYS, channels, rate);
}

/// The shipped twin of a WAV clip: the build encodes every WAV of the sounds as Ogg Vorbis beside it, and an
/// install or a phone's package carries only the Ogg.
std::filesystem::path OggTwin(const std::filesystem::path& file) {
    if (file.extension() != ".wav") return {};
    return std::filesystem::path(file).replace_extension(".ogg");
}

/// The bytes of a clip and whether they are Ogg: a WAV's Ogg twin first, else the file named.
std::optional<std::string> ReadClip(const std::filesystem::path& file, bool& ogg) {
    if (const auto twin = OggTwin(file); !twin.empty()) {
        if (auto bytes = AssetFiles::ReadFile(twin)) return ogg = true, bytes;
    }
    ogg = file.extension() == ".ogg";
    return AssetFiles::ReadFile(file);
}

}  // namespace

std::filesystem::path AudioClip::Resolve(std::string_view path) {
    if (path.empty()) return {};
    std::filesystem::path file(path);
    bool ogg = false;
    if (!ReadClip(file, ogg)) return {};
    if (ogg && file.extension() == ".wav") file = OggTwin(file);
    return file.is_absolute() ? file : std::filesystem::path(AssetFiles::Describe(file.generic_string()));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    const std::string name(path);
    bool ogg = false;
    auto bytes = path.empty() ? std::nullopt : ReadClip(std::filesystem::path(path), ogg);
    if (!bytes) {
        Log::Error("Audio clip \"" + name + "\" not found in the assets");
    } else if (std::vector<float> samples = ogg ? DecodeOgg(name, *bytes) : DecodeWav(name, *bytes); !samples.empty()) {
        clip = std::make_shared<AudioClip>(name, std::move(samples));
    }
    // A broken clip is remembered too, so it is reported once and not reread on every Play.
    cache.emplace(name, clip);
    return clip;
}

void AudioClip::ClearCache() {
    std::lock_guard lock(cacheMutex);
    // Drops only the map's references: a clip still held by a voice lives on.
    cache.clear();
}

}  // namespace engine
