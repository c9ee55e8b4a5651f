#include <memory>

#include "app/automation.h"
#include "app/commands.h"
#include "app/feedback_recorder.h"

namespace app {

void RegisterSoundCommands(Automation& automation) {
    // Owned by the request, so it leaves with the automation, before the
    // platform whose backends it stands in front of.
    auto recorder = std::make_shared<FeedbackRecorder>();
    automation.Register("sounds", [recorder](const Request& request) {
        return recorder->Since(request.Index("since"));
    });
}

}  // namespace app
