#pragma once

#include "engine/core/part_store.h"
#include "engine/core/runtime.h"

namespace Ostrevan {

// The layer's whole life in one session: started once the first scene has
// loaded (the outside services installed before), ended before they go.
void StartServiceLayer();
// Drops the layer's state: every format, handler, deferred event and queued
// action, back to the state at process start.
void EndServiceLayer();

// All the layer holds for the calling thread's game: one part per service,
// made on first use, kept in that game's engine runtime and dropped together
// when the layer ends (or the runtime goes). The static API reaches it.
class ServiceLayerState {
public:
    template <class Part>
    static Part& Get() {
        return engine::Runtime::Current().Get<ServiceLayerState>()._parts.Get<Part>();
    }

    ServiceLayerState() = default;
    // Sets back what the static API spells as plain variables.
    ~ServiceLayerState();
    ServiceLayerState(const ServiceLayerState&) = delete;
    ServiceLayerState& operator=(const ServiceLayerState&) = delete;

private:
    engine::PartStore _parts;
};

}  // namespace Ostrevan
