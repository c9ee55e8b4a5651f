#include "app/widget_probe.h"

#include "app/request.h"

namespace app {

void RequireWidgets() { throw RequestError("UI widgets are not available in this build yet"); }

std::optional<WidgetView> FindWidget(engine::World&, std::string_view) { return std::nullopt; }

}  // namespace app
