// The run's seed and the generators made from it.
#include "engine/core/Random.h"

#include <charconv>

#include "engine/core/Fnv.h"

namespace engine {

namespace {
// Holds the one seed that generators are made from. With a seed set, a generator depends only on
// that seed and its purpose, so equal pairs repeat the same sequence; without one, it starts from
// the system's entropy. A seed change affects only generators made afterwards.
std::optional<std::uint64_t>& SeedInForce() {
    static std::optional<std::uint64_t> seed = Random::kDefaultSeed;
    return seed;
}
}  // namespace

void Random::UseSeed(std::optional<std::uint64_t> seed) { SeedInForce() = seed; }

std::optional<std::uint64_t> Random::Seed() { return SeedInForce(); }

std::optional<std::uint64_t> Random::ParseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The whole text must be one number: "12x" stops at the x and is refused, as are "", "-1" and
    // values beyond 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

std::mt19937 Random::Generator(std::string_view purpose) {
    const std::optional<std::uint64_t> seed = SeedInForce();
    if (!seed) {
        std::random_device entropy;
        std::seed_seq words{entropy(), entropy(), entropy(), entropy()};
        return std::mt19937(words);
    }
    Fnv hash;
    hash.Int(static_cast<std::int64_t>(*seed));
    hash.Bytes(purpose.data(), purpose.size());
    std::seed_seq sequence{static_cast<std::uint32_t>(hash.h), static_cast<std::uint32_t>(hash.h >> 32)};
    return std::mt19937(sequence);
}

std::size_t Random::Index(std::mt19937& generator, std::size_t count) {
    // Without this, count - 1 would wrap round to the largest size_t.
    if (count == 0) return 0;
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace engine
