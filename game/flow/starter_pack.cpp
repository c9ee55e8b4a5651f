/*
 * Runs the starter pack offer, from the losses that open it to its expiry or grant. The third
 * counted loss shows the offer and starts its timer, which stores an encoded end time and hands it
 * to a countdown routine that updates the screen until time is up. The end time and the flags are
 * written to Prefs as well as held in memory, so a later session can resume the same offer.
 * Granting is separate from the countdown and happens once.
 */
#include "game/flow/starter_pack.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/core/define.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/temp_item_manager.h"
#include "game/core/balance.h"
#include "game/flow/game_manager.h"

namespace game {
namespace starter_pack {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::uint64_t kLocalKind = 1ULL << 63;
// Decoding clears both top bits, so the marking never reaches the tick count.
constexpr std::uint64_t kKindBits = 3ULL << 62;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

}  // namespace

// Setting bit 63 makes the signed decimal negative. For example, one day after the Unix epoch is
// 621356832000000000 ticks, stored as "-8602015204854775808".
std::string EncodeEndTime(Clock::time_point end) {
    const std::int64_t ticks =
        std::chrono::duration_cast<Ticks>(end.time_since_epoch()).count() + kUnixEpochTicks;
    const auto marked = static_cast<std::uint64_t>(ticks) | kLocalKind;
    return std::to_string(static_cast<std::int64_t>(marked));
}

std::optional<Clock::time_point> DecodeEndTime(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: empty text, trailing characters or a value too large for
    // 64 bits gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~kKindBits);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

std::string FormatRemaining(Clock::duration remaining) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    // Part seconds are dropped, so 3725.9 s left reads "01:02:05".
    const auto hours = (total / 3600) % 24;
    return fmt::format("{:02}:{:02}:{:02}", hours, (total / 60) % 60, total % 60);
}

}  // namespace starter_pack

void GameManager::CountStarterPackLoss() {
    if (_isGetStarterPack || IsStarterPackTimeOut || Level < 3) return;
    // Tests for exactly 3: the first two losses only count, the third opens the popup, and further
    // ones do nothing.
    if (++_failCount != 3) return;
    // If the offer was shown before, its clock is left alone and only the sound and popup follow.
    if (!IsShowStarterPack) {
        IsShowStarterPack = true;
        engine::Prefs::SetInt(PrefKeys::ShowStarterPack, 1);
        engine::Prefs::Save();
        StartStarterPackTimer();
    }
    Managers::Sound().Play("NewLevelPopup", 1.0f);
    if (GameScreen* screen = GameScene()) screen->OpenStarterPack();
}

void GameManager::StartStarterPackTimer() {
    std::optional<starter_pack::Clock::time_point> end;
    if (engine::Prefs::HasKey(PrefKeys::StarterEndTime)) {
        const std::string stored = engine::Prefs::GetString(PrefKeys::StarterEndTime);
        end = starter_pack::DecodeEndTime(stored);
        if (!end) {
            engine::Log::Error(fmt::format("Stored \"StarterEndTime\" \"{}\" is no end time; the offer runs a "
                                           "day from now",
                                           stored));
        }
    }
    // Reached with no stored end or an unreadable one. The new end is saved before the countdown
    // starts, so calling again resumes it instead of granting another day.
    if (!end) {
        end = engine::WallClock::Now() + starter_pack::kOfferLength;
        engine::Prefs::SetString(PrefKeys::StarterEndTime, starter_pack::EncodeEndTime(*end));
        engine::Prefs::Save();
    }
    // Stopping the earlier routine keeps a repeated call from leaving two countdowns running.
    StopRoutine(_countdown);
    _countdown = StartRoutine(StarterPackCountdown(*end));
}

engine::Routine GameManager::StarterPackCountdown(std::chrono::system_clock::time_point end) {
    while (true) {
        // Measured from the wall clock on every pass, so late wake-ups do not add up. An end
        // already in the past leaves the loop at once and expires the offer.
        const auto remaining = end - engine::WallClock::Now();
        if (remaining < std::chrono::system_clock::duration::zero()) break;
        if (GameScreen* screen = GameScene()) screen->SetTimerText(starter_pack::FormatRemaining(remaining));
        co_await Util::WaitGet(1.0f);
    }
    IsStarterPackTimeOut = true;
    if (GameScreen* screen = GameScene()) screen->OFFStarterPackBtn();
    engine::Prefs::SetInt(PrefKeys::StarterPackTimeOut, 1);
    engine::Prefs::Save();
}

void GameManager::GetStarterPack() {
    if (_isGetStarterPack) return;
    // Nothing below flushes until the flag does: the video count the caller
    // wrote, the reserve, the coins and the flag reach the store together.
    TempItemManager* reserve = Managers::TempItem();
    std::vector<std::string> boxes(5, "PBox");
    boxes.insert(boxes.end(), 20, "NBox");
    if (reserve != nullptr) reserve->AddTempItems(boxes);
    Managers::Data().AddCoin(Balance::Current().starterPackCoins);
    if (reserve != nullptr) reserve->AddTempItems({"9", "4", "4"});
    // Runs while IsStarterPackGranted() is still false. The handler must not save Prefs itself, or
    // the rewards could be stored ahead of the flag.
    if (_onStarterPackGranted) _onStarterPackGranted();
    _isGetStarterPack = true;
    engine::Prefs::SetInt(PrefKeys::StarterPack, 1);
    engine::Prefs::Save();
}

}  // namespace game
