#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// A small number per component class. Lookups by type compare these instead
// of running dynamic_cast or comparing type_info, which walk class names:
// queries look components up by type many times a frame.
using ComponentType = std::uint32_t;

namespace detail {

ComponentType NextComponentType();

// Whether a component of concrete class `concrete` is a T, found once per
// class by dynamic_cast and remembered: the answer never changes. Per thread,
// so that worlds on separate threads need no lock.
template <class T>
bool IsKindOf(Component& component, ComponentType concrete) {
    thread_local std::vector<std::int8_t> known;  // 0 not asked yet, 1 yes, -1 no
    if (concrete >= known.size()) known.resize(concrete + 1, 0);
    std::int8_t& answer = known[concrete];
    if (answer == 0) answer = dynamic_cast<T*>(&component) != nullptr ? 1 : -1;
    return answer > 0;
}

}  // namespace detail

template <class T>
ComponentType ComponentTypeOf() {
    static const ComponentType type = detail::NextComponentType();
    return type;
}

}  // namespace engine
