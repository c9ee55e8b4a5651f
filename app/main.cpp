/*
 * Picks what the process does: a lab command line is handled before the game's parser sees it, a
 * settled exit status ends the run, and anything else reaches RunGame.
 */
#include "app/game_app.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/std_streams.h"
#include "engine/core/runtime.h"
#include "lab/lab_command.h"

int main(int argc, char** argv) {
    engine::OwnRuntime runtime;
    app::GuardStandardStreams();
    if (lab::TakesCommandLine(argc, argv)) return lab::RunCommandLine(argc, argv);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    return app::RunGame(parsed.options,
                        parsed.options.demo ? app::DemoSetup() : app::MergelaneSetup());
}
