/*
 * Asks the store for review information and then launches the review dialog with it, along two
 * independent paths. Review::RequestReview starts ShowReview on the main thread dispatcher, reuses
 * one ReviewManager held in ReviewState, and logs progress and errors. CustomReviewManager runs
 * its own routines with a fresh manager for each flow and does not look at isWorking, so the
 * one-flow rule covers the first path alone.
 */
#include "services/review/review.h"

#include <memory>

#include "services/core/kestrune_logger.h"
#include "services/core/main_thread_dispatcher.h"
#include "services/core/service_layer.h"
#include "services/outside/outside_services.h"
#include "services/outside/store.h"

namespace Ostrevan {
namespace {

constexpr float kPollSeconds = 0.2f;

struct ReviewState {
    bool isWorking = false;
    std::unique_ptr<ReviewManager> reviewManager;
};

ReviewState& R() { return ServiceLayerState::Get<ReviewState>(); }

// Made on first use and kept for later flows. Without a store, or when it gives no manager, this
// returns null and the next call tries again.
ReviewManager* LayerManager() {
    if (!R().reviewManager && Outside().store) R().reviewManager = Outside().store->CreateReviewManager();
    return R().reviewManager.get();
}

// Polls the operations' done flags in real time; the flag is only touched on
// the main thread.
engine::Routine ShowReview() {
    // RequestReview refuses while this is set, so each way out of the routine has to clear it
    // first.
    R().isWorking = true;
    ReviewManager* manager = LayerManager();
    if (manager == nullptr) {
        R().isWorking = false;
        co_return;
    }
    const auto request = manager->RequestReviewFlow();
    // The flag is checked before the first wait: an operation done after 0.5 s is noticed at the
    // fourth check, about 0.6 s in.
    while (!request->isDone) {
        KestruneLogger::Info("Waiting for review flow operation to finish");
        co_await engine::WaitForSecondsRealtime(kPollSeconds);
    }
    if (request->error != ReviewOperation::Error::NoError) {
        KestruneLogger::Error(std::string(ReviewErrorName(request->error)));
        R().isWorking = false;
        co_return;
    }
    const auto launch = manager->LaunchReviewFlow(request->reviewInfo);
    while (!launch->isDone) {
        KestruneLogger::Info("Waiting for launch flow operation to finish");
        co_await engine::WaitForSecondsRealtime(kPollSeconds);
    }
    if (launch->error != ReviewOperation::Error::NoError) {
        KestruneLogger::Error(std::string(ReviewErrorName(launch->error)));
    }
    R().isWorking = false;
}

}  // namespace

void Review::RequestReview() {
    if (R().isWorking) {
        KestruneLogger::Warn("Review is already working");
        return;
    }
    MainThreadDispatcher::Instance().StartRoutine(ShowReview());
}

bool Review::IsWorking() { return R().isWorking; }

thread_local CustomReviewManager* CustomReviewManager::instance = nullptr;

void CustomReviewManager::Awake() {
    if (instance == nullptr) instance = this;
}

void CustomReviewManager::OnDestroy() {
    // Destroying a later duplicate must leave the registered first one in place.
    if (instance == this) instance = nullptr;
}

void CustomReviewManager::StoreReview() { StartRoutine(DelayedReview()); }

engine::Routine CustomReviewManager::DelayedReview() {
    co_await engine::WaitForSeconds(2.0f);
    StartRoutine(RunFlow());
}

engine::Routine CustomReviewManager::RunFlow() {
    Store* store = Outside().store;
    if (store == nullptr) co_return;
    // Owned by the routine itself, so the manager stays alive across both waits below.
    std::unique_ptr<ReviewManager> manager = store->CreateReviewManager();
    if (!manager) co_return;
    const auto request = manager->RequestReviewFlow();
    while (!request->isDone) co_await engine::NextFrame{};
    if (request->error != ReviewOperation::Error::NoError) co_return;
    const auto launch = manager->LaunchReviewFlow(request->reviewInfo);
    while (!launch->isDone) co_await engine::NextFrame{};
}

}  // namespace Ostrevan
