/*
 * Defines the factory behind the format table and instantiates it for the three formats here,
 * where their classes are complete; the header only declares them.
 */
#include "services/ads/ad_formats.h"

#include "services/ads/banner.h"
#include "services/ads/interstitial.h"
#include "services/ads/rewarded.h"

namespace Ostrevan {

template <class Format>
std::unique_ptr<AdTypeBase> MakeAdFormat() {
    return std::make_unique<Format>();
}

template std::unique_ptr<AdTypeBase> MakeAdFormat<Banner>();
template std::unique_ptr<AdTypeBase> MakeAdFormat<Interstitial>();
template std::unique_ptr<AdTypeBase> MakeAdFormat<Rewarded>();

// Each class sits in the row of its own kind (the manager casts by kind).
static_assert(AdFormatOf(Banner::kFormat).kind == Banner::kFormat &&
              AdFormatOf(Banner::kFormat).make == &MakeAdFormat<Banner>);
static_assert(AdFormatOf(Interstitial::kFormat).kind == Interstitial::kFormat &&
              AdFormatOf(Interstitial::kFormat).make == &MakeAdFormat<Interstitial>);
// AdFormatIndex falls through to the last row, index 2, without comparing its kind, so the kind
// test here is what proves that row right.
static_assert(AdFormatOf(Rewarded::kFormat).kind == Rewarded::kFormat &&
              AdFormatOf(Rewarded::kFormat).make == &MakeAdFormat<Rewarded>);

}  // namespace Ostrevan
