/*
 * Backs three outside services with local means: preferences parsed from a JSON file at each
 * access, a social SDK that records what it is told, and a store with a review dialog and an
 * address opener. A review request passes from SandboxReviewManager to SandboxStore::Answer, waits
 * in _pending until Tick reaches its due time, and is then completed on _thread. Launching the
 * review instead builds the dialog and completes before it returns. Tick has to keep running,
 * since requests stay unanswered without it.
 */
#include "sandbox/platform/sandbox_platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "sandbox/core/screen_cover.h"
#include "sandbox/core/ui_builder.h"

// Passed to posix_spawnp so that the opener gets the game's own environment; POSIX leaves this
// declaration to the program.
extern char** environ;

namespace sandbox {

nlohmann::json SandboxPlatformPreferences::Read() {
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::string error;
    const auto text = engine::ReadRegularFile(_file, kMaxBytes, error);
    // No text and no error text means there is nothing to report, so the result is an empty object
    // without a log line.
    if (!text && error.empty()) return nlohmann::json::object();
    // With exceptions off, malformed text parses to a discarded value. That and the null used for
    // a failed read both fail is_object below, so one branch reports both.
    nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false) : nlohmann::json();
    if (json.is_object()) return json;
    // Every access reads again, so the flag keeps a damaged file from logging each time. A file
    // repaired later is still picked up.
    if (!_reported) {
        _reported = true;
        engine::Log::Error(fmt::format("{} {}: the consent strings read as unset", _file.string(),
                                       text ? "is not a JSON object" : "cannot be read (" + error + ")"));
    }
    return nlohmann::json::object();
}

std::string SandboxPlatformPreferences::GetString(const std::string& key, const std::string& fallback) {
    const nlohmann::json prefs = Read();
    const auto found = prefs.find(key);
    return found != prefs.end() && found->is_string() ? found->get<std::string>() : fallback;
}

int SandboxPlatformPreferences::GetInt(const std::string& key, int fallback) {
    const nlohmann::json prefs = Read();
    const auto found = prefs.find(key);
    // A number written as 1.0 is a float to the parser and gives the fallback, as a string or a
    // missing key does.
    if (found == prefs.end() || !found->is_number_integer()) return fallback;
    const auto value = found->get<std::int64_t>();
    // Checked at 64 bits before narrowing: 3000000000 is above the int maximum of 2147483647, so
    // it gives the fallback and not a wrapped number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(value);
}

void SandboxSocialSdk::Init(std::function<void()> onInitialized) {
    // Thrown before the flag is set, so after a refused start IsInitialized stays false and the
    // callback has not run.
    if (_failInit) throw std::runtime_error("sandbox social SDK refused to start");
    _initialized = true;
    // Runs inside Init, with IsInitialized already true for the callback.
    if (onInitialized) onInitialized();
}

// The overload without a place leaves _country and _state alone, so they keep the last values
// given here, or -1 if there were none.
void SandboxSocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    _options = options;
    _country = country;
    _state = state;
}

namespace {

// Closes the review dialog by its button, or by itself after a few seconds.
class ReviewDialog final : public engine::Component {
public:
    float remaining = SandboxStore::kDialogSeconds;

protected:
    void Update() override {
        // Counts down from 4 seconds by the unscaled frame time, so at 0.02 seconds a frame the
        // dialog lasts about 200 frames.
        remaining -= GetWorld().Time().unscaledDeltaTime;
        if (remaining <= 0.0f) GetWorld().Destroy(GetGameObject());
    }
};

// Holds the store by reference, so the store must outlive each manager it creates.
class SandboxReviewManager final : public Ostrevan::ReviewManager {
public:
    explicit SandboxReviewManager(SandboxStore& store) : _store(store) {}

    // Answered on the store's own thread, as a real store does.
    std::shared_ptr<Ostrevan::ReviewOperation> RequestReviewFlow() override {
        auto operation = std::make_shared<Ostrevan::ReviewOperation>();
        _store.Answer(operation);
        return operation;
    }

    // The operation is done when it is returned, while the dialog is still up; the review
    // information passed in is ignored.
    std::shared_ptr<Ostrevan::ReviewOperation> LaunchReviewFlow(const std::string&) override {
        auto operation = std::make_shared<Ostrevan::ReviewOperation>();
        _store.ShowReviewDialog();
        operation->isDone = true;
        return operation;
    }

private:
    SandboxStore& _store;
};

bool SchemeIs(const std::string& url, std::string_view scheme) {
    if (url.size() <= scheme.size() + 1 || url[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

}  // namespace

// Flushes while the other members still exist. Requests still in _pending were never given to the
// thread and stay unanswered.
SandboxStore::~SandboxStore() { _thread.Flush(); }

void SandboxStore::Answer(std::shared_ptr<Ostrevan::ReviewOperation> operation) {
    // Due times count from the latest Tick: with _now at 10.0 the answer is due at 10.5, so a Tick
    // at 10.4 leaves it waiting and one at 10.5 delivers it.
    _pending.push_back({std::move(operation), _now + kRequestSeconds});
}

void SandboxStore::Tick(double now) {
    _now = now;
    // Copied here so that the thread never reads _error, which SetReviewError may change
    // meanwhile. The error in force at delivery counts, not the one at the time of the request.
    const auto error = _error;
    std::erase_if(_pending, [&](const PendingAnswer& pending) {
        // The captured shared pointer keeps the operation alive even if the requester has dropped
        // it.
        if (pending.due > now) return false;
        // The review information is written before the done flag that publishes it.
        _thread.Deliver([operation = pending.operation, error] {
            operation->error = error;
            if (error == Ostrevan::ReviewOperation::Error::NoError) operation->reviewInfo = "sandbox-review-info";
            operation->isDone = true;
        });
        return true;
    });
}

std::unique_ptr<Ostrevan::ReviewManager> SandboxStore::CreateReviewManager() {
    return std::make_unique<SandboxReviewManager>(*this);
}

void SandboxStore::ShowReviewDialog() {
    engine::Log::Info("Store review dialog shown");
    _log.Add("review", "request");
    // The request is logged before this test, so a repeated one is recorded but does not stack a
    // second dialog.
    if (DialogShown()) return;
    engine::GameObject& root = ui::Canvas("SandboxReviewDialog", 29500);
    engine::Transform& parent = root.GetTransform();
    ui::Panel(parent, "ReviewCard", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 520.0f}, {0.97f, 0.97f, 0.97f, 1.0f});
    ui::Label(parent, "ReviewTitle", "Enjoying Mergelane?", 64.0f, {0.5f, 0.5f}, {0.0f, 150.0f}, {800.0f, 100.0f},
              {0.1f, 0.1f, 0.15f, 1.0f});
    ui::Label(parent, "ReviewStars", "* * * * *", 90.0f, {0.5f, 0.5f}, {0.0f, 20.0f}, {800.0f, 120.0f},
              {0.95f, 0.7f, 0.1f, 1.0f});
    engine::Button& close = ui::TextButton(parent, "ReviewNotNowButton", "Not now", {0.5f, 0.5f}, {0.0f, -170.0f},
                                           {420.0f, 110.0f}, {0.25f, 0.45f, 0.85f, 1.0f});
    root.AddComponent<ReviewDialog>();
    root.AddComponent<ScreenCover>();
    // Holds a Ref because the countdown may destroy the dialog too; Get is tested before the
    // object is used.
    close.onClick.AddListener([dialog = engine::Ref<engine::GameObject>(root)] {
        if (engine::GameObject* live = dialog.Get()) live->GetWorld().Destroy(*live);
    });
    _dialog = &root;
}

bool SandboxStore::DialogShown() const {
    const engine::GameObject* dialog = _dialog.Get();
    // A dialog waiting to be destroyed counts as closed, so a new one can be shown at once.
    return dialog && !dialog->IsDestroyPending();
}

bool SandboxStore::IsAllowedUrl(const std::string& url) {
    // No control characters or blanks: the address goes to another program.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        // The cast keeps UTF-8 bytes of 0x80 and above from turning negative and counting as
        // control characters. A zero byte is refused here, so the C string given to the opener is
        // the whole address.
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
    });
    return clean && (SchemeIs(url, "https") || SchemeIs(url, "http") || SchemeIs(url, "market"));
}

bool SandboxStore::OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        engine::Log::Error("Refused to open a store address that is not http, https or market");
        return false;
    }
    _log.Add("store", "open", {{"url", url}});
    engine::Log::Info("Opening store address " + url);
    // With the opener switched off, the log entry stands for the opening and the call still
    // succeeds.
    if (!_launch) return true;
    // The address is one argument of the opener; no shell ever sees it.
    std::string program = "xdg-open";
    // argv needs writable characters, hence a copy of the const address.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself and does not report through errno. Zero means
    // the child was created, not that the page opened.
    if (result != 0) {
        engine::Log::Error(fmt::format("Could not start the desktop opener: {}", std::strerror(result)));
        return false;
    }
    // Reaped on a thread of its own, so the game does not wait for the browser.
    _thread.Post([child] {
        int status = 0;
        // Without this wait the finished child would stay a zombie process while the game runs.
        waitpid(child, &status, 0);
    });
    return true;
}

}  // namespace sandbox
