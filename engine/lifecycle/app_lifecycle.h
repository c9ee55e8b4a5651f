#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

// What the platform reports of the app's window, or the automation protocol
// in its place. Minimised and restored are the phone's background and
// foreground; the focus is the keyboard's.
enum class AppEvent { Minimised, Restored, FocusLost, FocusGained };

std::string_view AppEventName(AppEvent event);

// The app's life as a phone app has it: paused while its window is
// minimised, and while another window has the focus unless it runs in the
// background. Paused, game time stands still and sound is held (real time
// and the wall clock run on); resumed, both go on where they were. Every
// change reaches the components of the world as OnApplicationFocus and
// OnApplicationPause: losing the focus before the pause, the resume before
// regaining the focus, so that what focus starts plays at once.
class AppLifecycle final : public WorldSystem {
public:
    explicit AppLifecycle(World& world) : _world(world) {}

    static AppLifecycle& Current() { return World::Current().System<AppLifecycle>(); }

    // The one way in: every event of the app's life passes here. Reported
    // between frames, never from inside one (a contract).
    void Report(AppEvent event);
    // Called after each reported event has taken effect (a replay records them).
    void AddListener(std::function<void(AppEvent)> listener) { _listeners.push_back(std::move(listener)); }

    // Whether losing the focus leaves the game running; a minimised app
    // pauses either way. Taking effect at once.
    void SetRunsInBackground(bool runs);
    bool RunsInBackground() const { return _runsInBackground; }

    bool Paused() const { return _world.Paused(); }
    bool Focused() const { return _focused; }
    bool Minimised() const { return _minimised; }

private:
    void SendFocus(bool focused);
    // Pauses or resumes as the window's state now calls for.
    void Settle();

    World& _world;
    std::vector<std::function<void(AppEvent)>> _listeners;
    bool _focused = true;
    bool _minimised = false;
    bool _runsInBackground = false;
};

}  // namespace engine
