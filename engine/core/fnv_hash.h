#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

// FNV-1a, 64 bits: a quick fingerprint of a run's outcome, the same on every
// build and machine for the same bytes.
struct FnvHash {
    std::uint64_t value = 1469598103934665603ULL;

    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ULL;
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    template <class T>
        requires std::is_arithmetic_v<T>
    void Add(T number) {
        Add(&number, sizeof number);
    }
};

}  // namespace engine
