#pragma once

#include <functional>
#include <memory>

namespace Ostrevan {

struct AdSettings;
class AdMediation;

// One ad format, owned by AdsManager.
class AdTypeBase {
public:
    virtual ~AdTypeBase() = default;
    virtual bool IsReady() = 0;
    // True when a show was asked of the network.
    virtual bool Show() = 0;
    // Stops listening to the network; the object is dropped afterwards.
    virtual void Dispose() = 0;

protected:
    // The ad settings as they are now (read at every use), or defaults when
    // the asset has gone.
    static const AdSettings& Settings();
    // The mediation service, or nothing when none is wired in.
    static AdMediation* Mediation();

    // Runs `action` later unless this format is gone by then: for waits and
    // answers that may outlive it.
    std::function<void()> WhileAlive(std::function<void()> action) const;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// The load-retry policy of the two full-screen formats: every failed load is
// tried again after 25 s times the count of failures in a row, at most 75 s.
class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int MaxRetryCount = 3;
    static constexpr int RetryInterval = 25;

    int RetryAttempt() const { return _retryAttempt; }

protected:
    virtual void Load() = 0;
    void OnLoadSucceeded() { _retryAttempt = 0; }
    void OnLoadFailed();

private:
    int _retryAttempt = 0;
};

}  // namespace Ostrevan
