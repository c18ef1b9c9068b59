// A sound loaded from an Ogg Vorbis or WAV file into the mixer's format, found by its clip path.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// PCM in the mixer's format: interleaved stereo float samples at kRate frames per second.
class AudioClip {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    /// "Sounds/theme.wav" is read through AssetFiles (the build writes the synthesised sounds into the assets);
    /// an absolute path is read as it is. A clip named as a WAV plays its Ogg Vorbis twin (theme.ogg) when there
    /// is one, which is all an install or a phone's package ships; a WAV alone (tests) still plays. Cached;
    /// nullptr and one logged error when the file is missing or cannot be decoded.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    /// The file a clip path plays (its Ogg twin when there is one), or empty when there is no such file.
    static std::filesystem::path Resolve(std::string_view path);
    static void ClearCache();

    const std::string& Path() const { return path; }
    std::size_t Frames() const { return samples.size() / kChannels; }
    float Seconds() const { return static_cast<float>(Frames()) / kRate; }
    const std::vector<float>& Samples() const { return samples; }

    AudioClip(std::string path, std::vector<float> samples) : path(std::move(path)), samples(std::move(samples)) {}

private:
    std::string path;
    std::vector<float> samples;
};

}  // namespace engine
