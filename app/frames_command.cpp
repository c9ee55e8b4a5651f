/*
 * Answers the `frames` request with the number of work times recorded, and the median, 99th
 * percentile and largest of both work and period in milliseconds; a figure with nothing behind it
 * goes out as null.
 */
#include "app/automation.h"
#include "app/commands.h"
#include "app/frame_driver.h"

namespace app {
namespace {

Json Figures(const DurationFigures& figures) {
    auto value = [](std::optional<double> ms) { return ms ? Json(*ms) : Json(nullptr); };
    return {{"median", value(figures.Median())}, {"p99", value(figures.P99())}, {"max", value(figures.Max())}};
}

}  // namespace

void RegisterFramesCommand(Automation& automation) {
    automation.Register("frames", [&automation](const Request&) {
        const FrameStats stats = automation.Frames().TakeStats();
        return Json{{"count", stats.work.Count()}, {"work_ms", Figures(stats.work)}, {"period_ms", Figures(stats.period)}};
    });
}

}  // namespace app
