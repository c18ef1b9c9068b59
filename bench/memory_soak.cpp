// Ten minutes of the windowed soak (scripts/soak): missions played back to back in a window by the autoplayer,
// the game's resident memory read once a minute. Reports the memory at the first and the last minute, the most it
// reached, the growth per minute (a least-squares line through minutes 2 to 10, so the start-up's own growth stays
// out), and how many missions were played. A mission needs the memory of its city (the larger cities come later in
// the campaign, so ten minutes climb with them); what must not grow is the memory of the same mission played again:
// the two-hour soak stays within 5 % of its 10th minute.
// SOAK_MINUTES overrides the ten minutes (for a quick try).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    double minute, rssMb, missions;
};

std::vector<Sample> ReadLog(const fs::path& log) {
    std::vector<Sample> samples;
    std::ifstream in(log);
    for (double minute, rssKb, missions; in >> minute >> rssKb >> missions;)
        if (rssKb > 0) samples.push_back({minute, rssKb / 1024.0, missions});
    return samples;
}

/// The slope of the least-squares line through the samples from `fromMinute` on, in MB a minute.
double Slope(const std::vector<Sample>& samples, double fromMinute) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        if (s.minute < fromMinute) continue;
        n += 1, sx += s.minute, sy += s.rssMb, sxx += s.minute * s.minute, sxy += s.minute * s.rssMb;
    }
    const double d = n * sxx - sx * sx;
    return n < 2 || d == 0 ? 0.0 : (n * sxy - sx * sy) / d;
}

void BM_WindowedSoak(benchmark::State& state) {
    const char* minutesText = std::getenv("SOAK_MINUTES");
    const int minutes = minutesText ? std::atoi(minutesText) : 10;
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "longshot";
    const fs::path log = fs::temp_directory_path() / "longshot-bench-memory-soak.log";
    for (auto _ : state) {
        const std::string command = std::string("'") + LONGSHOT_SOURCE_DIR + "/scripts/soak' " + std::to_string(minutes) +
                                    " '" + log.string() + "' '" + game.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return state.SkipWithError(("the soak failed: " + command).c_str());
    }
    const std::vector<Sample> samples = ReadLog(log);
    if (samples.size() < 2) return state.SkipWithError("the soak logged no memory");
    state.counters["rss_first_mb"] = samples.front().rssMb;
    state.counters["rss_last_mb"] = samples.back().rssMb;
    double peak = 0;
    for (const Sample& s : samples) peak = std::max(peak, s.rssMb);
    state.counters["rss_peak_mb"] = peak;
    state.counters["growth_mb_per_min"] = Slope(samples, 2);
    state.counters["missions"] = samples.back().missions;
    state.counters["minutes"] = samples.back().minute;
}
BENCHMARK(BM_WindowedSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
