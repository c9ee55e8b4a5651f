/*
 * Writes attempt rows as comma-separated lines, reads them back one at a time, and converts
 * findings to and from JSON. The column list, AttemptLine and the field indexes in
 * AttemptReader::Next describe the same order and must change together. The reader checks the
 * header when it is built and keeps the first error it meets, so a caller loops on Next and then
 * looks at Error to tell a clean end from a bad line.
 */
#include "lab/attempt_table.h"

#include <charconv>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

namespace lab {
namespace {

// The fields of a line, as views into it: a join reads millions of them.
std::vector<std::string_view> Split(std::string_view line) {
    // The result is never empty: a trailing comma adds an empty last field, so the field count is
    // always the number of commas plus one.
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) return fields;
        at = comma + 1;
    }
}

template <class T>
bool Number(std::string_view text, T& out) {
    // The whole field must be used up, so "12x", " 12" and an empty field are all refused rather
    // than read in part.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const std::vector<std::string>& AttemptColumns() {
    static const std::vector<std::string> columns{
        "player",       "policy",        "seed",           "stage",          "attempt",       "result",
        "coins_before", "coins_after",   "wood_before",    "wood_after",     "army",          "army_strength",
        "enemies",      "enemy_strength", "boss",          "seconds",        "play_seconds",  "videos",
        "interstitials", "starter_shown", "starter_claimed"};
    return columns;
}

std::string AttemptHeader() {
    std::string header;
    for (const std::string& column : AttemptColumns()) header += (header.empty() ? "" : ",") + column;
    return header;
}

// Text goes out unquoted, so policy, result and army must hold no comma or line break, or the
// field count would no longer match. Strengths are rounded to whole numbers: 41.7 is read back as
// 42.
std::string AttemptLine(const AttemptRow& r) {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{:.0f},{},{:.0f},{},{:.2f},{:.2f},{},{},{},{}", r.player,
                       r.policy, r.seed, r.stage, r.attempt, r.result, r.coinsBefore, r.coinsAfter, r.woodBefore,
                       r.woodAfter, r.army, r.armyStrength, r.enemies, r.enemyStrength, r.boss ? 1 : 0, r.seconds,
                       r.playSeconds, r.videos, r.interstitials, r.starterShown ? 1 : 0, r.starterClaimed ? 1 : 0);
}

AttemptReader::AttemptReader(const std::filesystem::path& file)
    : _file(file), _in(std::make_unique<std::ifstream>(file)) {
    if (!*_in) {
        _error = fmt::format("cannot read {}", file.string());
    } else if (!std::getline(*_in, _text) || _text != AttemptHeader()) {
        _error = fmt::format("{} does not start with the attempts header", file.string());
    }
    _line = 1;
}

// These are defaulted here because the header only forward-declares std::ifstream, and destroying
// the unique_ptr needs the complete type.
AttemptReader::~AttemptReader() = default;
AttemptReader::AttemptReader(AttemptReader&&) noexcept = default;
AttemptReader& AttemptReader::operator=(AttemptReader&&) noexcept = default;

bool AttemptReader::Next(AttemptRow& r) {
    if (!_error.empty()) return false;
    while (std::getline(*_in, _text)) {
        ++_line;
        // Blank lines are skipped but still counted, which keeps the line numbers in errors true
        // to the file.
        if (_text.empty()) continue;
        const auto f = Split(_text);
        r = AttemptRow{};
        int boss = 0, shown = 0, claimed = 0;
        // The size test comes first, so the indexes after it are in range. Fields 1, 5 and 10 are
        // text and are copied below without a check. On a failure the caller's row may be partly
        // filled.
        const bool ok = f.size() == AttemptColumns().size() && Number(f[0], r.player) && Number(f[2], r.seed) &&
                        Number(f[3], r.stage) && Number(f[4], r.attempt) && Number(f[6], r.coinsBefore) &&
                        Number(f[7], r.coinsAfter) && Number(f[8], r.woodBefore) && Number(f[9], r.woodAfter) &&
                        Number(f[11], r.armyStrength) && Number(f[12], r.enemies) &&
                        Number(f[13], r.enemyStrength) && Number(f[14], boss) && Number(f[15], r.seconds) &&
                        Number(f[16], r.playSeconds) && Number(f[17], r.videos) && Number(f[18], r.interstitials) &&
                        Number(f[19], shown) && Number(f[20], claimed);
        if (!ok) {
            _error = fmt::format("{} line {} is not an attempt row", _file.string(), _line);
            return false;
        }
        r.policy = std::string(f[1]);
        r.result = std::string(f[5]);
        r.army = std::string(f[10]);
        r.boss = boss != 0;
        r.starterShown = shown != 0;
        r.starterClaimed = claimed != 0;
        return true;
    }
    return false;
}

nlohmann::json FindingJson(const Finding& f) {
    return {{"kind", f.kind},   {"player", f.player},           {"policy", f.policy}, {"seed", f.seed},
            {"stage", f.stage}, {"play_seconds", f.playSeconds}, {"detail", f.detail},
            {"replay", f.replay}};
}

// A missing key takes its default, but a value of the wrong type makes the JSON library throw. The
// default for seed is typed because the result type follows it, and an int would cut large seeds.
Finding FindingFrom(const nlohmann::json& j) {
    return {.kind = j.value("kind", ""),
            .player = j.value("player", 0),
            .policy = j.value("policy", ""),
            .seed = j.value("seed", std::uint64_t{0}),
            .stage = j.value("stage", 0),
            .playSeconds = j.value("play_seconds", 0.0),
            .detail = j.value("detail", ""),
            .replay = j.value("replay", "")};
}

}  // namespace lab
