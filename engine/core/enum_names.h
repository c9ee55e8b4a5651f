#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Enumerations whose member names can be read back, the list written once:
// ENGINE_NAMED_ENUM at namespace scope, ENGINE_NAMED_NESTED_ENUM inside a
// class. A member's value is implicit or an integer literal.
#define ENGINE_NAMED_ENUM(Name, ...)                \
    enum class Name { __VA_ARGS__ };                \
    constexpr auto EnumMembers(Name) { return ENGINE_ENUM_MEMBERS_(__VA_ARGS__); }
#define ENGINE_NAMED_NESTED_ENUM(Name, ...)         \
    enum class Name { __VA_ARGS__ };                \
    friend constexpr auto EnumMembers(Name) { return ENGINE_ENUM_MEMBERS_(__VA_ARGS__); }
#define ENGINE_ENUM_MEMBERS_(...) \
    ::engine::enum_names::Parse<::engine::enum_names::Count(#__VA_ARGS__)>(#__VA_ARGS__)

namespace engine {
namespace enum_names {

struct Member {
    std::string_view name;
    long long value = 0;
};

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

// Thrown only while compiling: a value that is no integer literal stops the build.
struct NotAnIntegerLiteral {};

constexpr long long ParseValue(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text = Trim(text.substr(1));
    if (text.empty()) throw NotAnIntegerLiteral{};
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw NotAnIntegerLiteral{};
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The members of "A, B = 4, C" with their values, as the language gives them.
template <std::size_t N>
constexpr std::array<Member, N> Parse(std::string_view list) {
    std::array<Member, N> members{};
    long long next = 0;
    for (Member& member : members) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const std::size_t equals = item.find('=');
        member.name = Trim(item.substr(0, equals));
        member.value = equals == std::string_view::npos ? next : ParseValue(Trim(item.substr(equals + 1)));
        next = member.value + 1;
    }
    return members;
}

}  // namespace enum_names

template <class E>
inline constexpr auto kEnumMembers = EnumMembers(E{});

// The member names of E in declaration order.
template <class E>
constexpr auto EnumNames() {
    std::array<std::string_view, kEnumMembers<E>.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kEnumMembers<E>[i].name;
    return names;
}

// The name of the member `value` is, or nothing when it is none.
template <class E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const enum_names::Member& member : kEnumMembers<E>) {
        if (member.value == static_cast<long long>(value)) return member.name;
    }
    return std::nullopt;
}

// The name of `value`, or that of `fallback` when `value` is no member.
template <class E>
constexpr std::string_view EnumName(E value, E fallback) {
    return EnumName(value).value_or(*EnumName(fallback));
}

// The member named exactly `name`, if any.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const enum_names::Member& member : kEnumMembers<E>) {
        if (member.name == name) return static_cast<E>(member.value);
    }
    return std::nullopt;
}

}  // namespace engine
