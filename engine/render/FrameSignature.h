// A running hash of everything a picture depends on, so a frame that would draw the same picture as the last one
// can be skipped. Collisions only cost a missed redraw of one frame in 2^64.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine::render {

class FrameSignature {
public:
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Eight bytes at a time: the UI's vertex stream is hashed every frame.
        while (size >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
            p += 8, size -= 8;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(&value, sizeof value);
    }
    std::uint64_t Value() const { return h; }

private:
    void Mix(std::uint64_t k) {
        k *= 0x9E3779B97F4A7C15ull;
        k ^= k >> 29;
        h = (h ^ k) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    std::uint64_t h = 0x243F6A8885A308D3ull;
};

}  // namespace engine::render
