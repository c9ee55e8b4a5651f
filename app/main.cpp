#include <string_view>

#include "app/game_app.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "lab/lab_command.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "lab") return lab::RunLabCommand(argc, argv);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    return app::RunGame(parsed.options,
                        parsed.options.demo ? app::DemoSetup() : app::MergelaneSetup());
}
