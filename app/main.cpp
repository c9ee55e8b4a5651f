/*
 * Parses the command line, then either leaves with the status that gave or runs the demo or the
 * game.
 */
#include "app/game_app.h"
#include "app/game_setup.h"
#include "app/options.h"

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    return app::RunGame(parsed.options,
                        parsed.options.demo ? app::DemoSetup() : app::MergelaneSetup());
}
