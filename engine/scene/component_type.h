#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// A small number per component class. Lookups by type compare these instead
// of running dynamic_cast or comparing type_info, which walk class names:
// queries look components up by type many times a frame.
using ComponentType = std::uint32_t;

namespace detail {

ComponentType NextComponentType();

// Whether a component of concrete class `concrete` is a T, found once per
// class by dynamic_cast and remembered: the answer never changes. Shared by
// all threads, since a thread_local table is reached through a wrapper call
// on every lookup: two threads that ask at once work out the same answer,
// and the relaxed atomics keep that defined without a lock.
template <class T>
bool IsKindOf(Component& component, ComponentType concrete) {
    static constexpr ComponentType kRemembered = 256;
    static std::atomic<std::int8_t> known[kRemembered];  // 0 not asked yet, 1 yes, -1 no
    if (concrete >= kRemembered) return dynamic_cast<T*>(&component) != nullptr;
    std::int8_t answer = known[concrete].load(std::memory_order_relaxed);
    if (answer == 0) {
        answer = dynamic_cast<T*>(&component) != nullptr ? 1 : -1;
        known[concrete].store(answer, std::memory_order_relaxed);
    }
    return answer > 0;
}

}  // namespace detail

template <class T>
ComponentType ComponentTypeOf() {
    static const ComponentType type = detail::NextComponentType();
    return type;
}

}  // namespace engine
