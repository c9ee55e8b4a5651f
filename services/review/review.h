#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace Ostrevan {

// The layer's store review prompt: one flow at a time.
class Review {
public:
    // Warns "Review is already working" while a flow is under way.
    static void RequestReview();
    static bool IsWorking();
};

// The game's own store review prompt, a component of the game scene. The
// stage lifecycle calls StoreReview() once, when the fourth stage is won.
class CustomReviewManager final : public engine::Component {
public:
    // The first one made; later ones do not replace it. Its game's thread's.
    static thread_local CustomReviewManager* instance;

    // Two seconds later, asks the store for its review dialog. Nothing is
    // logged or stored; whether the dialog shows is the store's decision.
    void StoreReview();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DelayedReview();
    engine::Routine RunFlow();
};

}  // namespace Ostrevan
