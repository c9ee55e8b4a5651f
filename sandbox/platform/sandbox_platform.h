#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "sandbox/core/notification_thread.h"
#include "sandbox/core/service_log.h"
#include "services/outside/platform_preferences.h"
#include "services/outside/social_sdk.h"
#include "services/outside/store.h"

namespace engine {
class GameObject;
}

namespace sandbox {

// The platform preferences a consent-management platform writes: the JSON
// object in `platform_prefs.json` of the data directory, read at every access.
// A damaged file reads as empty, with one error line; it is never rewritten.
class SandboxPlatformPreferences final : public Ostrevan::PlatformPreferences {
public:
    explicit SandboxPlatformPreferences(std::filesystem::path file) : _file(std::move(file)) {}
    std::string GetString(const std::string& key, const std::string& fallback) override;
    int GetInt(const std::string& key, int fallback) override;

private:
    nlohmann::json Read();
    std::filesystem::path _file;
    bool _reported = false;
};

// The stand-in social SDK and its audience network.
class SandboxSocialSdk final : public Ostrevan::SocialSdk {
public:
    bool IsInitialized() override { return _initialized; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override { ++_activations; }
    void SetDataProcessingOptions(const std::vector<std::string>& options) override { _options = options; }
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;

    void SetFailInit(bool fail) { _failInit = fail; }
    int Activations() const { return _activations; }
    const std::vector<std::string>& DataProcessingOptions() const { return _options; }
    std::pair<int, int> CountryAndState() const { return {_country, _state}; }

private:
    bool _initialized = false, _failInit = false;
    int _activations = 0, _country = -1, _state = -1;
    std::vector<std::string> _options;
};

// The stand-in store: its review dialog is a small in-game panel (and a log
// line); store addresses of the schemes http, https and market go to the
// desktop's opener, started without a shell, when opening is switched on.
class SandboxStore final : public Ostrevan::Store {
public:
    static constexpr float kDialogSeconds = 4.0f;
    // Real seconds the store takes to answer a review request.
    static constexpr double kRequestSeconds = 0.5;

    SandboxStore(ServiceLog& log, bool launchOpener) : _log(log), _launch(launchOpener) {}
    ~SandboxStore() override;

    std::unique_ptr<Ostrevan::ReviewManager> CreateReviewManager() override;
    bool OpenUrl(const std::string& url) override;

    void ShowReviewDialog();
    bool DialogShown() const;
    void SetReviewError(Ostrevan::ReviewOperation::Error error) { _error = error; }
    Ostrevan::ReviewOperation::Error ReviewError() const { return _error; }
    void Flush() { _thread.Flush(); }

    // Answers the review requests that are due at `now` (real seconds), on
    // the store's own thread. Main thread, every frame.
    void Tick(double now);
    // Queues the answer to one request.
    void Answer(std::shared_ptr<Ostrevan::ReviewOperation> operation);

    // Whether a store or web address may be handed to the opener.
    static bool IsAllowedUrl(const std::string& url);

private:
    ServiceLog& _log;
    bool _launch;
    Ostrevan::ReviewOperation::Error _error = Ostrevan::ReviewOperation::Error::NoError;
    engine::Ref<engine::GameObject> _dialog;
    struct PendingAnswer {
        std::shared_ptr<Ostrevan::ReviewOperation> operation;
        double due;
    };
    std::vector<PendingAnswer> _pending;
    double _now = 0.0;
    NotificationThread _thread;
};

}  // namespace sandbox
