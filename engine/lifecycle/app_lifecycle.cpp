/*
 * Turns window events into focus and pause changes for the world. Report updates the window flags,
 * then Settle works out from them and the background setting whether to pause, and acts only when
 * that differs from the world's state. SetRunsInBackground ends in the same Settle.
 */
#include "engine/lifecycle/app_lifecycle.h"

#include <fmt/format.h>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

std::string_view AppEventName(AppEvent event) {
    switch (event) {
        case AppEvent::Minimised: return "minimised";
        case AppEvent::Restored: return "restored";
        case AppEvent::FocusLost: return "focus lost";
        case AppEvent::FocusGained: return "focus gained";
    }
    return "unknown";
}

void AppLifecycle::Report(AppEvent event) {
    // Kept from before the switch, so a repeated FocusLost or FocusGained sends no second
    // OnApplicationFocus; listeners still hear the repeat.
    const bool wasFocused = _focused;
    switch (event) {
        case AppEvent::Minimised: _minimised = true; break;
        case AppEvent::Restored: _minimised = false; break;
        case AppEvent::FocusLost: _focused = false; break;
        case AppEvent::FocusGained: _focused = true; break;
    }
    if (wasFocused && !_focused) SendFocus(false);
    Settle();
    if (!wasFocused && _focused) SendFocus(true);
    for (const auto& listener : _listeners) listener(event);
}

void AppLifecycle::SetRunsInBackground(bool runs) {
    _runsInBackground = runs;
    Settle();
}

void AppLifecycle::SendFocus(bool focused) {
    _world.SendToComponents("OnApplicationFocus", [focused](Component& component) {
        component.OnApplicationFocus(focused);
    });
}

void AppLifecycle::Settle() {
    // Minimising outweighs focus: after Minimised and FocusLost, FocusGained alone leaves the app
    // paused until Restored arrives.
    const bool pause = _minimised || (!_focused && !_runsInBackground);
    if (pause == _world.Paused()) return;
    if (pause) {
        // Let go of a held finger while input still counts: the first frame
        // after the resume sees it lifted instead of a drag that never ends.
        _world.System<Input>().ReleasePointer();
    }
    // Changed before the components are told, so their OnApplicationPause handlers run with the
    // new state already in place.
    _world.SetPaused(pause);
    if (AudioBackend* audio = Audio::Backend()) audio->SetPaused(pause);
    Log::Info(pause ? "App paused: game time stands still" : "App resumed");
    _world.SendToComponents("OnApplicationPause", [pause](Component& component) {
        component.OnApplicationPause(pause);
    });
}

}  // namespace engine
