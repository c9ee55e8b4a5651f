/*
 * Turns a replay into text and back, one JSON value a line. ReadReplay takes the first line as the
 * header and each later one as a record, and stops at the first fault, so a caller gets either a
 * checked replay or one line of explanation. ParseRecord knows the shape of a single line, while
 * ReadReplay holds the rules between lines: frames in order, the launch first, nothing after the
 * end. ReplayWriter goes the other way through HeaderJson and RecordJson, whose element order must
 * match what the parsers index.
 */
#include "lab/replay_file.h"

#include <fmt/format.h>

namespace lab {
namespace {

constexpr int kFormat = 1;

using Json = nlohmann::json;

// Accepts just what HashText writes. Upper case is refused as hashes are later compared as text,
// where "AB" and "ab" would count as a divergence.
bool IsHash(const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().size() != 16) return false;
    return value.get_ref<const std::string&>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A record from one line's array; the reason it is not one, or empty.
std::string ParseRecord(const Json& line, ReplayRecord& record) {
    // The size is tested before the elements are looked at, since indexing a const JSON array past
    // its end is undefined.
    if (!line.is_array() || line.size() < 2 || !line[0].is_number_integer() || !line[1].is_string() ||
        line[1].get_ref<const std::string&>().size() != 1) {
        return "a record is [FRAME,KIND,...]";
    }
    record.frame = line[0].get<std::int64_t>();
    record.kind = line[1].get_ref<const std::string&>()[0];
    // ReadReplay's order check would also stop a negative frame, as it starts from 0, but with a
    // less exact reason.
    if (record.frame < 0) return "a frame is never negative";
    switch (record.kind) {
    case 'd':
    case 'u':
    case 'm':
        if (line.size() != 4 || !line[2].is_number() || !line[3].is_number()) return "a touch is [F,KIND,X,Y]";
        record.x = line[2].get<float>();
        record.y = line[3].get<float>();
        return {};
    case 'l':
        // The parser keeps non-negative integer literals as unsigned, so -1 and 1.0 are refused
        // here, while seeds above the signed 64-bit range survive.
        if (line.size() != 4 || !line[2].is_string() || !line[3].is_number_unsigned()) {
            return "a launch is [F,\"l\",ISO,SEED]";
        }
        record.text = line[2].get<std::string>();
        record.seed = line[3].get<std::uint64_t>();
        return {};
    case 'c':
        if (line.size() != 3 || !line[2].is_object()) return "a settings change is [F,\"c\",{...}]";
        // Just its being an object is checked. AdSettingsFrom fills in the fields it lacks from
        // the settings in force.
        record.settings = line[2];
        return {};
    case 'a':
        if (line.size() != 4 || !line[2].is_string() || !line[3].is_boolean()) {
            return "an ad outcome is [F,\"a\",FORMAT,PAID]";
        }
        record.text = line[2].get<std::string>();
        record.paid = line[3].get<bool>();
        return {};
    case 'p':
        // The step count drives a loop in the player, so a negative one is refused here, as is a
        // name the engine doesn't know.
        if (line.size() != 4 || !line[2].is_string() || !line[3].is_number_unsigned() ||
            !AppEventNamed(line[2].get_ref<const std::string&>())) {
            return "an app event is [F,\"p\",EVENT,STEPS] (minimised, restored, focus lost or focus gained)";
        }
        record.text = line[2].get<std::string>();
        record.steps = line[3].get<std::int64_t>();
        return {};
    case 'k':
        // Of either sign: the clock can also have been sent back.
        if (line.size() != 3 || !line[2].is_number()) return "a clock move is [F,\"k\",SECONDS]";
        record.seconds = line[2].get<double>();
        return {};
    case 'h':
    case 'e':
        if (line.size() != 3 || !IsHash(line[2])) return "a hash record is [F,KIND,16 HEX DIGITS]";
        record.text = line[2].get<std::string>();
        return {};
    default:
        return fmt::format("unknown record kind '{}'", record.kind);
    }
}

std::string ParseHeader(const Json& j, ReplayHeader& header) {
    if (!j.is_object() || j.value("mergelane_replay", 0) != kFormat) return "it does not start with a replay header";
    // at() throws on a missing key or index and get() on a wrong type; both end as one reason. The
    // header may be half filled by then.
    try {
        header.seed = j.at("seed").get<std::uint64_t>();
        header.width = j.at("screen").at(0).get<int>();
        header.height = j.at("screen").at(1).get<int>();
        header.now = j.at("now").get<std::string>();
        header.store = j.at("store");
        header.ads = j.at("ads");
        header.step = j.at("step").get<double>();
        header.hashEvery = j.at("hash_every").get<int>();
        // These two may be absent: such a replay is read as having no overrides and no play in the
        // background.
        header.balance = j.value("balance", nlohmann::json::object());
        header.background = j.value("background", false);
    } catch (const Json::exception&) {
        return "its header lacks a field or holds one of the wrong type";
    }
    // The store and the ads were copied above as whatever JSON they were, so their type is checked
    // only now.
    if (!header.store.is_object() || !header.ads.is_object() || !header.balance.is_object() || header.width <= 0 || header.height <= 0 ||
        header.hashEvery <= 0 || !(header.step > 0)) {
        return "its header holds a value out of range";
    }
    return {};
}

}  // namespace

// Padded with zeros to 16 digits, so 255 gives 00000000000000ff. IsHash counts on that length.
std::string HashText(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

// Compares with the engine's own names, the same ones the recorder writes, so there is no second
// table to keep in step.
std::optional<engine::AppEvent> AppEventNamed(std::string_view name) {
    using engine::AppEvent;
    for (const AppEvent event : {AppEvent::Minimised, AppEvent::Restored, AppEvent::FocusLost, AppEvent::FocusGained}) {
        if (engine::AppEventName(event) == name) return event;
    }
    return std::nullopt;
}

// When the file can't be opened `replay` is left as it was; on any later failure it holds what was
// read before the fault.
bool ReadReplay(const std::filesystem::path& file, Replay& replay, std::string& error, bool cutShort) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("replay {} cannot be read", file.string());
        return false;
    }
    replay = {};
    std::string line;
    int number = 0;
    bool ended = false;
    std::int64_t last = 0;
    while (std::getline(in, line)) {
        ++number;
        // With exceptions off, bad text gives a discarded value instead of a throw. A blank line
        // is bad text too.
        const Json parsed = Json::parse(line, nullptr, false);
        std::string why;
        if (parsed.is_discarded()) {
            why = "not JSON";
        } else if (number == 1) {
            why = ParseHeader(parsed, replay.header);
        } else if (ended) {
            // Tested before the record is parsed, so whatever follows the end is refused, even a
            // well-formed record.
            why = "a record after the end record";
        } else {
            ReplayRecord record;
            why = ParseRecord(parsed, record);
            // Equal frames are allowed, as one step can have several records: 600 after 600
            // passes, 599 after 600 does not.
            if (why.empty() && record.frame < last) why = "frames out of order";
            if (why.empty()) {
                // Both are read before the record is moved from.
                last = record.frame;
                ended = record.kind == 'e';
                replay.records.push_back(std::move(record));
            }
        }
        if (!why.empty()) {
            error = fmt::format("replay {} is damaged at line {}: {}", file.string(), number, why);
            return false;
        }
    }
    // Without a single line the header was never parsed, so the checks below would blame the wrong
    // thing.
    if (number == 0) {
        error = fmt::format("replay {} is empty", file.string());
        return false;
    }
    if (!ended && !cutShort) {
        error = fmt::format("replay {} is cut short: it has no end record (--cut-short plays it as far as it goes)",
                            file.string());
        return false;
    }
    // Also stops a replay with nothing but a header when `cutShort` let it past the check above.
    // The emptiness test must stay first, as front() needs a record.
    if (replay.records.empty() || replay.records.front().kind != 'l' || replay.records.front().frame != 0) {
        error = fmt::format("replay {} is damaged: its first record is not the launch at frame 0", file.string());
        return false;
    }
    return true;
}

nlohmann::json HeaderJson(const ReplayHeader& h) {
    // The outer list becomes an object because each element is a pair led by a string. The
    // screen's pair starts with a number and so stays an array.
    return {{"mergelane_replay", kFormat}, {"seed", h.seed}, {"screen", {h.width, h.height}}, {"now", h.now},
            {"store", h.store},           {"ads", h.ads},   {"step", h.step},                  {"hash_every", h.hashEvery},
            {"balance", h.balance}, {"background", h.background}};
}

nlohmann::json RecordJson(const ReplayRecord& r) {
    // A plain char would be written as a number, which ParseRecord refuses.
    const std::string kind(1, r.kind);
    switch (r.kind) {
    case 'd':
    case 'u':
    case 'm': return {r.frame, kind, r.x, r.y};
    case 'l': return {r.frame, kind, r.text, r.seed};
    case 'c': return {r.frame, kind, r.settings};
    case 'a': return {r.frame, kind, r.text, r.paid};
    case 'p': return {r.frame, kind, r.text, r.steps};
    case 'k': return {r.frame, kind, r.seconds};
    // The hash and end records, which carry only their text.
    default: return {r.frame, kind, r.text};
    }
}

// Empties a file that is already there. The result covers the header as far as the stream has
// taken it; it may still be in the buffer until the launch record flushes it.
bool ReplayWriter::Open(const std::filesystem::path& file, const ReplayHeader& header) {
    _out.open(file, std::ios::trunc);
    if (!_out) return false;
    _out << HeaderJson(header).dump() << '\n';
    return static_cast<bool>(_out);
}

void ReplayWriter::Write(const ReplayRecord& record) {
    // Without an open file records are dropped quietly, so callers need not ask first.
    if (!_out.is_open()) return;
    _out << RecordJson(record).dump() << '\n';
    // Flushed at each launch, hash and end, so that a crash cuts the replay
    // at most a hash interval before it.
    if (record.kind == 'e' || record.kind == 'l' || record.kind == 'h') _out.flush();
}

void ReplayWriter::Close() {
    if (_out.is_open()) _out.close();
}

}  // namespace lab
