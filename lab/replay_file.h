#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/lifecycle/app_lifecycle.h"

namespace lab {

// A replay holds all that a game's outcome depends on, one JSON value a
// line: a header object, then records in frame order, the end record last.
//   header   {"mergelane_replay":1,"seed":S,"screen":[W,H],"now":ISO,"store":{...},
//             "ads":{...},"step":SECONDS,"hash_every":N,"balance":{...},"background":B}
//   [F,"l",ISO,SEED]        a launch of the game before step F (a restart after the first)
//   [F,"d"|"u"|"m",X,Y]     the pointer went down, up or moved to X,Y at step F
//   [F,"c",{...}]           the ad network's settings changed before step F
//   [F,"a",FORMAT,PAID]     an ad closed before step F, its reward paid or not
//   [F,"p",EVENT,N]         the app's EVENT (minimised, restored, focus lost, focus gained) before
//                           step F, after N steps of a paused app since the record before
//   [F,"k",SECONDS]         the wall clock was sent on by SECONDS before step F
//   [F,"h",HEX]             the state hash before step F
//   [F,"e",HEX]             the end: the state hash after the last step, F steps in all
struct ReplayRecord {
    std::int64_t frame = 0;
    char kind = 'h';
    float x = 0, y = 0;       // d u m
    std::string text;         // l: wall clock; a: format; h e: hash; p: event
    std::uint64_t seed = 0;   // l
    bool paid = false;        // a
    std::int64_t steps = 0;   // p
    double seconds = 0;       // k
    nlohmann::json settings;  // c
};

struct ReplayHeader {
    std::uint64_t seed = 0;
    int width = 1080, height = 1920;
    std::string now;           // ISO 8601 UTC, whole seconds
    nlohmann::json store = nlohmann::json::object();  // the prefs fixture the game starts from
    nlohmann::json ads = nlohmann::json::object();    // the ad network's settings at start
    double step = 1.0 / 60.0;  // real seconds of every step
    int hashEvery = 600;
    nlohmann::json balance = nlohmann::json::object();  // the balance overrides played with
    bool background = false;  // whether losing the focus left the game running
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayRecord> records;
};

// Reads a whole replay; false, with a line saying what is wrong and where,
// for a file that is damaged (unreadable, cut short, out of order, unknown).
// With `cutShort`, a replay without its end record (a game that crashed) is
// read as far as it goes.
bool ReadReplay(const std::filesystem::path& file, Replay& replay, std::string& error, bool cutShort = false);

nlohmann::json HeaderJson(const ReplayHeader& header);
nlohmann::json RecordJson(const ReplayRecord& record);

// Appends records as they happen, so that a game that crashes leaves its
// replay up to the crash.
class ReplayWriter {
public:
    bool Open(const std::filesystem::path& file, const ReplayHeader& header);
    bool IsOpen() const { return _out.is_open(); }
    void Write(const ReplayRecord& record);
    void Close();

private:
    std::ofstream _out;
};

std::string HashText(std::uint64_t hash);

// The app event a replay names, if it is one.
std::optional<engine::AppEvent> AppEventNamed(std::string_view name);

}  // namespace lab
