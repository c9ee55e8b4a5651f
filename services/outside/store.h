#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

namespace Ostrevan {

// An asynchronous operation of the store's review interface.
struct ReviewOperation {
    ENGINE_NAMED_NESTED_ENUM(Error, NoError, NetworkError, PlayStoreNotFound, InvalidRequest, InternalError)
    std::atomic<bool> isDone{false};
    std::atomic<Error> error{Error::NoError};
    // The review information a request answers with (opaque).
    std::string reviewInfo;
};
inline std::string_view ReviewErrorName(ReviewOperation::Error error) {
    return engine::EnumName(error, ReviewOperation::Error::InternalError);
}

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) = 0;
};

// The store: its in-app review and its pages.
class Store {
public:
    virtual ~Store() = default;
    virtual std::unique_ptr<ReviewManager> CreateReviewManager() = 0;
    // Opens a store or web address with the OS; false when it is refused.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace Ostrevan
