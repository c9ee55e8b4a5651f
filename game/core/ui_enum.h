#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game::ui_enum {

constexpr std::size_t Count(std::string_view list) {
    std::size_t count = 1;
    for (char c : list) count += c == ',';
    return count;
}

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> Split(std::string_view list) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = list.find(',');
        names[i] = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return names;
}

}  // namespace game::ui_enum

// Declares, inside a screen class, an enumeration whose member names are the
// names of the widgets it binds; UI_Base::Bind reads the names back, so the
// list is written once. Members take the values 0, 1, 2, ...
#define UI_ENUM(Name, ...)                                                       \
    enum class Name { __VA_ARGS__ };                                             \
    friend constexpr auto UiEnumNames(Name) {                                    \
        return ::game::ui_enum::Split<::game::ui_enum::Count(#__VA_ARGS__)>(#__VA_ARGS__); \
    }
