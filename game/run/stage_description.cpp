/*
 * Turns the text form of a stage into an ordered list of tokens. The text is cut at single
 * separators, each piece is classified by its letter or digits, and its place in the list becomes
 * its index. A piece that cannot be read costs a warning but still fills its place.
 */
#include "game/run/stage_description.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace game {
namespace {

// Succeeds only when the whole text is one decimal number that fits 64 bits: "12x" stops short of
// the end, and a leading sign is an error.
bool ReadNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

StageToken ReadToken(std::string_view text, int index) {
    StageToken token{.index = index};
    if (text == "R") {
        token.kind = StageToken::Kind::Item;
    } else if (text == "T") {
        token.kind = StageToken::Kind::Tnt;
    } else if (text == "W") {
        token.kind = StageToken::Kind::Wood;
    } else if (text == "B") {
        token.kind = StageToken::Kind::Boss;
    } else if (text.front() == 'A') {
        // "A60" is a cage, while "A61" or a bare "A" stays Invalid.
        if (ReadNumber(text.substr(1), token.value) && token.value <= kMaxCageLevel) {
            token.kind = StageToken::Kind::Cage;
        }
    } else if (ReadNumber(text, token.value)) {
        token.kind = StageToken::Kind::Enemy;
    }
    return token;
}

}  // namespace

std::vector<StageToken> ReadStageDescription(std::string_view description) {
    std::vector<StageToken> tokens;
    if (description.empty()) return tokens;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = description.find_first_of(" \n", from);
        const std::string_view text =
            description.substr(from, at == std::string_view::npos ? at : at - from);
        const int index = static_cast<int>(tokens.size());
        StageToken token = text.empty() ? StageToken{.index = index} : ReadToken(text, index);
        if (token.kind == StageToken::Kind::Invalid) {
            engine::Log::Warning(fmt::format(
                "Stage description: skipped the invalid token \"{}\" at index {}", text, index));
        }
        tokens.push_back(token);
        // Tested after the push, so the last piece needs no separator; "5 " gives two tokens, the
        // second one empty.
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return tokens;
}

}  // namespace game
