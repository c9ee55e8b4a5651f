/*
 * Records a world's steps into a replay and plays one back into another world, comparing state
 * hashes on the way. Both systems count frames the same way: the number rises at EndOfFrame, so
 * whatever belongs to one step carries one number. Within a frame the recorder writes app events
 * and clock moves first, then ad settings and outcomes, the hash, and the pointer last. The player
 * depends on that order: BeforeStep takes the leading events and clock moves before the step, and
 * Tick takes the rest at the Input stage.
 */
#include "lab/replay_systems.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/input.h"
#include "lab/state_hash.h"

namespace lab {
namespace {

const char* FormatName(Ostrevan::AdFormat format) {
    return format == Ostrevan::AdFormat::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

nlohmann::json AdSettingsJson(const sandbox::AdNetworkConfig& c) {
    return {{"fill", c.fill}, {"load_fail", c.loadFail}, {"display_fail", c.displayFail},
            {"load_seconds", c.loadSeconds}};
}

// Fields missing from `j` keep the value in `c`: an object with only "fill" leaves the other three
// alone.
sandbox::AdNetworkConfig AdSettingsFrom(const nlohmann::json& j, sandbox::AdNetworkConfig c) {
    c.fill = j.value("fill", c.fill);
    c.loadFail = j.value("load_fail", c.loadFail);
    c.displayFail = j.value("display_fail", c.displayFail);
    c.loadSeconds = j.value("load_seconds", c.loadSeconds);
    return c;
}

// To be called once, as each call adds a listener and two would note every event twice. Real time
// and the wall clock are read here so that what passed before isn't taken for a pause or a clock
// move.
void ReplayRecorder::Start(ReplayWriter& writer, std::int64_t firstFrame, int hashEvery, bool keepLastHash) {
    _writer = &writer;
    _frame = firstFrame;
    _hashEvery = hashEvery;
    _keepLastHash = keepLastHash;
    _realtime = _world.Time().realtimeSinceStartup;
    _wall = engine::WallClock::Now();
    // Holds the shared cell and not `this`, so an event that comes after the recorder is gone
    // finds null and does nothing.
    _world.System<engine::AppLifecycle>().AddListener([self = _self](engine::AppEvent event) {
        if (*self != nullptr) (*self)->Heard(event);
    });
}

ReplayRecorder::~ReplayRecorder() {
    *_self = nullptr;
    // The end record carries the frame of the hash kept, taken before that step ran. The writer
    // must therefore outlive the recorder.
    if (_writer != nullptr && _keepLastHash && _lastHash) {
        _writer->Write({.frame = _lastHash->first, .kind = 'e', .text = HashText(_lastHash->second)});
    }
}

void ReplayRecorder::WatchAds(sandbox::SandboxAdNetwork* ads) {
    _ads = ads;
    // Taken as already recorded, so only a later change gets a record.
    if (_ads) _settings = _ads->Config();
}

void ReplayRecorder::Tick(engine::FrameStage stage) {
    if (_writer == nullptr) return;
    if (stage == engine::FrameStage::Input) BetweenSteps();
    // By this stage the step's pointer has been applied.
    if (stage == engine::FrameStage::Physics) Pointer();
    if (stage == engine::FrameStage::EndOfFrame) ++_frame;
}

void ReplayRecorder::Heard(engine::AppEvent event) {
    if (_writer == nullptr) return;
    // No step has begun, so the whole gap since the last look counts as paused. A clock move found
    // on the way is queued ahead of the event itself.
    const std::int64_t paused = NoteTime(0.0);
    _heard.push_back({.frame = _frame, .kind = 'p', .text = std::string(engine::AppEventName(event)), .steps = paused});
}

std::int64_t ReplayRecorder::NoteTime(double ownStep) {
    const double real = _world.Time().realtimeSinceStartup;
    const engine::WallTime wall = engine::WallClock::Now();
    const double realGap = real - _realtime;
    // With steps of 1/60 s, a gap of 11/60 s and an own step of 1/60 s, 10 paused steps are left.
    // Rounding absorbs the float error, and the floor of 0 covers a gap shorter than the step.
    const auto paused = std::max<std::int64_t>(0, std::llround((realGap - ownStep) / _step));
    // A real wall clock moves by itself, so only a virtual one can show that it was sent on.
    if (engine::WallClock::IsVirtual()) {
        // Steps move the wall clock as far as real time, but for a nanosecond's
        // rounding each: what is left in whole milliseconds was sent on.
        const double moved = std::chrono::duration<double>(wall - _wall).count() - realGap;
        // If real time went 0.5 s and the wall clock 3600.500000002 s, this gives 3600. Less than
        // half a millisecond becomes 0 and is not recorded.
        const double seconds = std::round(moved * 1e3) / 1e3;
        if (seconds != 0.0) _heard.push_back({.frame = _frame, .kind = 'k', .seconds = seconds});
    }
    // The next look measures from here, so no gap is counted twice.
    _realtime = real;
    _wall = wall;
    return paused;
}

void ReplayRecorder::BetweenSteps() {
    const float ownStep = _world.Time().unscaledDeltaTime;
    // A step of zero length keeps the former value, as NoteTime divides by it.
    if (ownStep > 0.0f) _step = ownStep;
    // Called for the clock's move and the new starting points; the count it answers isn't used.
    NoteTime(ownStep);
    for (ReplayRecord& record : _heard) {
        // An event heard during step 41 is written as this one begins and so gets 42. That keeps
        // the frames in order and has the player report it before step 42.
        record.frame = _frame;
        _writer->Write(record);
    }
    _heard.clear();
    if (_ads) {
        // Compared as they are each step, made into JSON only when they change.
        if (const sandbox::AdNetworkConfig& settings = _ads->Config(); settings != _settings) {
            _settings = settings;
            _writer->Write({.frame = _frame, .kind = 'c', .settings = AdSettingsJson(settings)});
        }
        const auto showing = _ads->Showing();
        // Showing when the last step began and not now, so it closed in between. It was paid if
        // the reward count rose meanwhile: 3 at the show and 4 now means paid.
        if (_showing && !showing) {
            _writer->Write({.frame = _frame, .kind = 'a', .text = FormatName(*_showing),
                            .paid = _ads->Counters().rewards > _rewardsAtShow});
        }
        if (showing && !_showing) _rewardsAtShow = _ads->Counters().rewards;
        _showing = showing;
    }
    // With 600, hashes fall at frames 600, 1200 and so on; frame 0 has none.
    const bool due = _frame > 0 && _frame % _hashEvery == 0;
    if (!due && !_keepLastHash) return;
    // Taken after the ad records are written, as the player applies those before it checks the
    // hash. One hash serves both the record and the one kept for the end.
    const std::uint64_t hash = StateHash(_world);
    if (due) _writer->Write({.frame = _frame, .kind = 'h', .text = HashText(hash)});
    _lastHash = {_frame, hash};
}

void ReplayRecorder::Pointer() {
    const engine::Input& input = _world.System<engine::Input>();
    const glm::vec2 at = input.Position();
    char kind = 0;
    if (input.Pressed()) {
        kind = 'd';
    } else if (input.Released()) {
        kind = 'u';
    } else if (at != _position) {
        // Only a changed position is written, so a resting pointer costs no records.
        kind = 'm';
    }
    // Updated after a press or release too, or the next step would record the same place again as
    // a move.
    _position = at;
    if (kind != 0) _writer->Write({.frame = _frame, .kind = kind, .x = at.x, .y = at.y});
}

// Both `replay` and `result` are kept by address and must outlive the playback.
void ReplayPlayer::Start(const Replay& replay, std::size_t first, std::size_t last, std::int64_t firstFrame,
                         PlaybackResult& result) {
    _replay = &replay;
    _next = first;
    _last = last;
    _frame = firstFrame;
    _result = &result;
}

// Callers stop checking once `divergedAt` is set, so the first divergence is the one reported. A
// failed check is counted as well.
void ReplayPlayer::Check(const ReplayRecord& record, const char* what) {
    const std::string hash = HashText(StateHash(_world));
    ++_result->hashesChecked;
    if (hash == record.text) return;
    _result->divergedAt = record.frame;
    _result->divergence = fmt::format("the {} state hash before frame {} is {}, recorded {}", what, record.frame, hash,
                                      record.text);
}

void ReplayPlayer::BeforeStep() {
    if (_replay == nullptr) return;
    const auto step = static_cast<float>(_replay->header.step);
    for (; _next < _last && !_result->divergedAt; ++_next) {
        const ReplayRecord& record = _replay->records[_next];
        // Stops at the first record of another kind or frame and leaves `_next` on it for Tick to
        // take.
        if (record.frame != _frame || (record.kind != 'p' && record.kind != 'k' && record.kind != 'l')) break;
        if (record.kind == 'l') continue;  // the launch this world is
        if (record.kind == 'k') {
            engine::WallClock::Add(record.seconds);
            continue;
        }
        // The paused steps move real time and the wall clock only, as they did.
        for (std::int64_t i = 0; i < record.steps; ++i) _world.Time().AdvancePaused(step);
        // Reported after its paused steps, because the recorder counted those that came before the
        // event.
        if (const auto event = AppEventNamed(record.text)) _world.System<engine::AppLifecycle>().Report(*event);
    }
}

void ReplayPlayer::Tick(engine::FrameStage stage) {
    if (_replay == nullptr) return;
    if (stage == engine::FrameStage::EndOfFrame) {
        ++_frame;
        return;
    }
    if (stage != engine::FrameStage::Input) return;
    engine::Input& input = _world.System<engine::Input>();
    // The replay is the finger: the device's own events go unheard.
    input.ClearQueue();
    for (; _next < _last && _replay->records[_next].frame <= _frame; ++_next) {
        const ReplayRecord& record = _replay->records[_next];
        // Records of past frames are passed over, never played late. After a divergence the rest
        // go unplayed, so no more touches reach the world.
        if (record.frame < _frame || _result->divergedAt) continue;
        switch (record.kind) {
        case 'c':
            if (_ads) _ads->Configure(AdSettingsFrom(record.settings, _ads->Config()));
            break;
        // When a replayed touch has already closed the ad, none is showing and nothing is left to
        // do.
        case 'a':
            // Closed by something other than a touch (an automation request): closed here too.
            if (_ads && _ads->Showing()) _ads->Finish(record.paid);
            break;
        case 'h': Check(record, "recorded"); break;
        case 'e':
            Check(record, "end");
            // No divergence was set on the way in, so this tells whether the end hash itself
            // matched.
            _result->ended = !_result->divergedAt;
            break;
        case 'd': input.Enqueue({.action = engine::PointerEvent::Action::Down, .position = {record.x, record.y}}); break;
        case 'u': input.Enqueue({.action = engine::PointerEvent::Action::Up, .position = {record.x, record.y}}); break;
        case 'm': input.Enqueue({.action = engine::PointerEvent::Action::Move, .position = {record.x, record.y}}); break;
        // App events, clock moves and launches are BeforeStep's work; here they are only stepped
        // over.
        default: break;
        }
    }
}

}  // namespace lab
