// The one source of chance: every random choice of a run draws from a generator made here, named by what it is
// for, so a run with a seed repeats choice for choice whatever ran before it in the same process.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace engine {

class Random {
public:
    /// The seed of a process that set none (engine tests, tools), and of a headless run without --seed.
    static constexpr std::uint64_t kDefaultSeed = 1;

    /// Seeds every generator made from now on; nullopt makes each one from the system's entropy (a windowed run
    /// without a seed, so play stays unpredictable).
    static void UseSeed(std::optional<std::uint64_t> seed);
    /// The seed in force; nullopt when generators come from the system's entropy.
    static std::optional<std::uint64_t> Seed();
    /// A seed as a command line or a script writes it: the whole text one whole number of 64 bits.
    static std::optional<std::uint64_t> ParseSeed(std::string_view text);
    static constexpr const char* kSeedRange = "a whole number from 0 to 18446744073709551615";

    /// A new generator for one use, say "street Levels/0/1/1": with a seed its sequence is a function of the
    /// seed and the purpose alone, so no earlier draw of any other use can shift it.
    static std::mt19937 Generator(std::string_view purpose);

    /// A uniform index in [0, count); 0 when count is 0, so callers check for an empty list first.
    static std::size_t Index(std::mt19937& generator, std::size_t count);
};

}  // namespace engine
