// FNV-1a over the values a baked file was made from, so the loader can tell whether the file still fits its source.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    /// Rounded to 1/1024, so the same scenery gives the same hash whichever code path placed it.
    void Real(float v) { Int(static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1024.0))); }
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};

}  // namespace engine
