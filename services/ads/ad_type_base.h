#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/core/handler_list.h"
#include "services/outside/ad_mediation.h"

namespace Ostrevan {

struct AdSettings;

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
    // The ad unit id of `kind`, read at every use.
    static const std::string& UnitId(AdFormat kind);

    // Runs `action` later unless this format is gone by then: for waits and
    // answers that may outlive it.
    std::function<void()> WhileAlive(std::function<void()> action) const;

    // The first load of `kind`: after a header bid when one is configured for
    // it (writing `bidLine` first), else at once.
    void FirstLoad(AdFormat kind, std::string_view bidLine, const std::function<void()>& load) const;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// What the interstitial and the rewarded video share: the readiness and
// loads of their ad unit, the after-show event when the ad closes or fails to
// display (then a new load), and the load-retry policy: every failed load is
// tried again after 25 s times the count of failures in a row, at most 75 s.
class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int MaxRetryCount = 3;
    static constexpr int RetryInterval = 25;

    int RetryAttempt() const { return _retryAttempt; }
    bool IsReady() override;

protected:
    // Subscribes the shared handlers; the derived format adds its own after them.
    FullscreenAdType(AdFormat kind, HandlerList<>& afterShow);

    virtual void Load() = 0;
    // Asks the network to load the ad unit unless an ad is ready.
    void LoadUnit();
    void ShowUnit();
    AdFormat Kind() const { return _kind; }

    // Kept until Unsubscribe() or the end of the format.
    void Keep(Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }
    void Unsubscribe() { _subscriptions.clear(); }

private:
    void OnLoadFailed();
    void Closed();

    AdFormat _kind;
    HandlerList<>& _afterShow;
    int _retryAttempt = 0;
    std::vector<Subscription> _subscriptions;
};

}  // namespace Ostrevan
