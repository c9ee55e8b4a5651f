#pragma once

#include "services/ads/ad_type_base.h"
#include "services/core/handler_list.h"

namespace Ostrevan {

// The banner at a fixed screen edge. Its displayed flag follows the layer's
// own show and hide calls, not the network's load state.
class Banner final : public AdTypeBase {
public:
    static constexpr AdFormat kFormat = AdFormat::Banner;

    Banner();

    bool IsReady() override { return true; }
    bool Show() override;
    void Hide();
    bool IsDisplayed() const { return _isBannerDisplayed; }
    void Dispose() override;

private:
    void CreateMaxBannerAd();

    bool _isBannerDisplayed = false;
    Subscription _loadFailed;
};

}  // namespace Ostrevan
