/*
 * A Subscription is checked as the owner of one handler in a HandlerList: a move hands the handler
 * on, Reset or destruction removes it, and a list cleared or destroyed first leaves nothing to
 * remove.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "services/core/handler_list.h"

namespace Ostrevan {
namespace {

TEST(SubscriptionTest, TheHandlerStaysExactlyAsLongAsItsSubscription) {
    HandlerList<int> list;
    std::vector<int> heard;
    {
        Subscription first = list.Subscribe([&](int value) { heard.push_back(value); });
        Subscription moved = std::move(first);
        first.Reset();  // moved from: removes nothing
        list.Invoke(1);
        Subscription replaced = list.Subscribe([&](int value) { heard.push_back(-value); });
        replaced = std::move(moved);  // drops its own handler, takes the other
        list.Invoke(2);
        EXPECT_EQ(list.Count(), 1U);
    }
    // The block's end destroyed the last holder, so 3 reaches nobody. A -2 in `heard` would mean
    // the replaced handler had survived the move assignment.
    list.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.Empty());
}

TEST(SubscriptionTest, OutlivingItsListOrAClearedListIsHarmless) {
    auto list = std::make_unique<HandlerList<>>();
    Subscription cleared = list->Subscribe([] {});
    Subscription orphan = list->Subscribe([] {});
    list->Clear();
    cleared.Reset();
    // Still held when the list goes, so its destructor also runs without a list.
    const Subscription kept = list->Subscribe([] {});
    EXPECT_EQ(list->Count(), 1U);
    list.reset();
    orphan.Reset();  // the list is gone: nothing to remove, nothing touched
}

}  // namespace
}  // namespace Ostrevan
