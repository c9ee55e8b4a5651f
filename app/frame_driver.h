#pragma once

namespace engine {
class Platform;
class World;
}  // namespace engine

namespace app {

// Runs the frames of the main loop: the backend's events, one world step
// of the backend's frame time, the drawing.
class FrameDriver {
public:
    FrameDriver(engine::World& world, engine::Platform& platform);

    // One frame; false, with nothing run, once the game is to stop (the
    // window was closed or a quit signal came).
    bool Run();
    // Keeps a window alive between automation requests without advancing the
    // game: events and drawing only.
    bool Idle();
    bool Stopping() const;

    engine::World& World() { return _world; }
    engine::Platform& Platform() { return _platform; }

private:
    engine::World& _world;
    engine::Platform& _platform;
    bool _closed = false;
};

}  // namespace app
