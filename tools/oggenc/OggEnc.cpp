// Encodes every WAV in a folder as an Ogg Vorbis file beside it (theme.wav -> theme.ogg), the form the game ships
// and decodes at load. A file whose Ogg is newer than its WAV is left alone, so the step costs nothing when no
// sound changed; any sound the synthesiser adds is covered without a list to keep.
// Usage: longshot_oggenc FOLDER
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <vorbis/vorbisenc.h>

namespace {

namespace fs = std::filesystem;

/// Quality on Vorbis's -0.1..1 scale: about 80 kbit/s for stereo music, far below the WAV's 705 and clean for
/// synthesised tones and noise. [Limit: -0.1 to 1]
constexpr float kQuality = 0.3f;

// Walks one folder and takes each stale sound through two steps: ReadWav decodes it to interleaved
// floats in a Pcm, and WriteOgg compresses that Pcm and puts the result on disk. The Pcm is the
// only thing passed between the steps, and main makes a fresh one for each file, so nothing
// carries over from one sound to the next. A sound that fails either step is counted and the walk
// goes on, with the count deciding the exit code at the end.
struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved
};

bool ReadWav(const fs::path& file, Pcm& out) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length)) {
        std::fprintf(stderr, "%s: not a WAV SDL can read: %s\n", file.string().c_str(), SDL_GetError());
        return false;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes. The call
    // gives 0 when the data is already in that format and 1 when it must be converted, hence the
    // test for not negative.
    bool ok = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) >= 0;
    if (ok) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // length times len_mult. For 16-bit input, 1000 bytes become 2000 as floats.
        std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        ok = !cvt.needed || SDL_ConvertAudio(&cvt) >= 0;
        // SDL sets len_cvt only when a conversion runs; otherwise the loaded length already counts
        // float bytes.
        std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
        out.samples.resize(bytes / sizeof(float));
        std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
        out.channels = format.channels;
        out.rate = format.freq;
    }
    SDL_FreeWAV(buffer);
    if (!ok) std::fprintf(stderr, "%s: cannot convert: %s\n", file.string().c_str(), SDL_GetError());
    return ok;
}

bool WriteOgg(const Pcm& pcm, const fs::path& file) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, kQuality) != 0) {
        std::fprintf(stderr, "%s: the encoder refuses %d channels at %d Hz\n", file.string().c_str(), pcm.channels, pcm.rate);
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "longshot_oggenc");
    vorbis_dsp_state dsp;
    vorbis_block block;
    // Each state builds on the one before, info then dsp then block, which is why the clearing
    // further down runs the other way and leaves info for last.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number, so every build writes the same bytes

    std::string bytes;
    ogg_page page;
    // A page only points into memory owned by the stream, which later calls reuse, so its bytes
    // are copied out at once.
    auto take = [&](ogg_page& p) {
        bytes.append(reinterpret_cast<const char*>(p.header), static_cast<std::size_t>(p.header_len));
        bytes.append(reinterpret_cast<const char*>(p.body), static_cast<std::size_t>(p.body_len));
    };
    ogg_packet header, headerComment, headerCode;
    // Vorbis requires these three packets first and in this order. Flushing them afterwards forces
    // the page out, so that audio data starts on a new page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) take(page);

    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    constexpr std::size_t kChunk = 4096;
    // The loop has no condition because it needs one extra pass with a count of 0 to end the
    // stream. With 10000 frames the counts are 4096, 4096, 1808 and 0; with no frames the first
    // pass is already the last.
    for (std::size_t at = 0;; at += kChunk) {
        const std::size_t count = at < frames ? std::min(kChunk, frames - at) : 0;
        if (count > 0) {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < pcm.channels; ++c) in[c][i] = pcm.samples[(at + i) * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(c)];
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end of the stream
        // One chunk may complete no block or several, so everything ready is drained before more
        // samples go in. The drain after the final 0 also brings out the tail, so the break has to
        // come after it.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) take(page);
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) take(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    // Beside the target first, then renamed over it, so the game never reads half a file.
    fs::path temporary = file;
    temporary += ".tmp";
    {
        // The enclosing braces close the file before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", temporary.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) std::fprintf(stderr, "cannot move %s to %s: %s\n", temporary.string().c_str(), file.string().c_str(), ec.message().c_str());
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    int failures = 0;
    // Given ec, a folder that cannot be opened yields an empty range instead of an exception, and
    // the error is reported after the loop.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".wav") continue;
        fs::path ogg = entry.path();
        ogg.replace_extension(".ogg");
        std::error_code stale;
        // Equal times count as up to date.
        if (fs::exists(ogg) && fs::last_write_time(ogg, stale) >= fs::last_write_time(entry.path(), stale) && !stale) continue;
        Pcm pcm;
        if (!ReadWav(entry.path(), pcm) || !WriteOgg(pcm, ogg)) {
            ++failures;
            continue;
        }
        std::printf("%s: %zu bytes as Ogg Vorbis (%ju as WAV)\n", ogg.string().c_str(), static_cast<std::size_t>(fs::file_size(ogg)),
                    static_cast<std::uintmax_t>(entry.file_size()));
    }
    if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
