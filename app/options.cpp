/*
 * Turns the command line into Options, or into an exit status when the run should stop at once.
 * Option text passes a check function first, where the option has one, and lands in a local
 * variable; only after the whole parse has succeeded are the locals of the options actually given
 * copied into the optionals. An unset optional therefore means that the option was absent, not
 * that it was zero. The checks return an empty string for good text and the error message
 * otherwise, as CLI11 expects of a validator.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/iso_time.h"

namespace app {
namespace {

constexpr int kMaxScreenSide = 16384;

// Takes the text only if it is a number from its first character to its last. from_chars stops at
// the first character it cannot use, so "1080px" reads 1080 but ends before the "p" and is
// refused. It does accept a minus sign, hence the test for a positive value. `out` may have been
// written even when the answer is false.
bool ParseSide(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && out > 0 &&
           out <= kMaxScreenSide;
}

// "WxH" with both sides whole numbers of pixels.
std::string CheckScreen(const std::string& text) {
    // "1080x1920" splits at index 4 into "1080" and "1920". A second "x" stays in the height, so
    // "1080x1920x2" fails there, and "1080x" leaves an empty height, which fails too.
    const auto x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
        !ParseSide(std::string_view(text).substr(x + 1), h)) {
        return fmt::format("expected WIDTHxHEIGHT in pixels (1 to {}), got '{}'", kMaxScreenSide, text);
    }
    return {};
}

// CLI11 would read "-1" as the largest seed; a seed is written as it is used.
std::string CheckSeed(const std::string& text) {
    std::uint64_t seed = 0;
    // Reading into an unsigned type makes from_chars refuse a minus sign, so "-1" fails here
    // instead of wrapping round. 18446744073709551616, one past the largest, comes back as out of
    // range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return fmt::format("expected a whole number from 0 to {}, got '{}'", UINT64_MAX, text);
    }
    return {};
}

// CLI11 would take 1e3, 0x10 or a number past the largest; a count (of
// frames, of milliseconds) is written in decimal digits.
std::string CheckCount(const std::string& text) {
    std::int64_t count = 0;
    // "1e3" stops after the 1 and "0x10" after the 0, so neither reaches the end of the text. The
    // type is signed, so "-5" does parse and needs the separate test below zero.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || count < 0) {
        return fmt::format("expected a whole number from 0 to {}, got '{}'", INT64_MAX, text);
    }
    return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;

    CLI::App cli{"Mergelane: merge soldiers on the board, send them down the lane.", "mergelane"};
    cli.set_version_flag("--version", fmt::format("mergelane {}", MERGELANE_VERSION));
    cli.footer("The balance lab: mergelane lab --help. Replays: --record FILE writes this game as one; "
               "mergelane --replay FILE [--headless] plays one back and checks it.");

    // The three flags write straight into the options, as false already means "not asked for".
    cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames, virtual clocks)");
    cli.add_flag("--automation", options.automation,
                 "Answer automation requests, one JSON object per line on stdin");
    cli.add_flag("--demo", options.demo, "Show the renderer's demo scene instead of the game");

    // CLI11 keeps a reference to this variable and to the ones like it below and fills them during
    // parse, so they must stay in scope until then.
    std::string dataDir;
    auto* dataDirOption = cli.add_option("--data-dir", dataDir,
                                         "Data directory (default $XDG_DATA_HOME/mergelane or ~/.local/share/mergelane)")
                              ->type_name("DIR");
    std::string assets;
    auto* assetsOption = cli.add_option("--assets", assets,
                                        "Assets folder (default $MERGELANE_ASSETS, else the installed ../share/mergelane)")
                             ->type_name("DIR");
    std::uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source")->type_name("N")->check(CheckSeed);
    std::string now;
    auto* nowOption = cli.add_option("--now", now, "Wall clock at start, e.g. 2026-03-01T12:00:00Z")
                          ->type_name("ISO-8601-UTC")
                          ->check([](const std::string& text) {
                              return ParseIsoUtc(text) ? std::string{}
                                                       : fmt::format("expected an ISO 8601 UTC time from {} to {} such as 2026-03-01T12:00:00Z, got '{}'",
                                                                     kFirstWallYear, kLastWallYear, text);
                          });
    std::string screen;
    auto* screenOption = cli.add_option("--screen", screen, "Screen size in pixels (headless default 1080x1920)")
                             ->type_name("WxH")
                             ->check(CheckScreen);
    std::int64_t frames = 0;
    auto* framesOption = cli.add_option("--frames", frames, "Run this many frames, then exit")
                             ->type_name("N")
                             ->check(CheckCount);
    std::string screenshot;
    auto* screenshotOption = cli.add_option("--screenshot", screenshot,
                                            "Render --frames frames (default 1) in a window and write a PNG")
                                 ->type_name("PATH");
    std::string fixture;
    auto* fixtureOption = cli.add_option("--prefs", fixture,
                                         "Write the keys of this JSON object into the preference store first")
                              ->type_name("FILE");

    std::int64_t prefsWait = 0;
    auto* prefsWaitOption =
        cli.add_option("--prefs-wait", prefsWait,
                       "Milliseconds a flush waits for another program holding the preference store (default 1000)")
            ->type_name("MS")
            ->check(CheckCount);

    const std::map<std::string, Antialiasing> antialiasingNames = {
        {"auto", Antialiasing::Auto}, {"on", Antialiasing::On}, {"off", Antialiasing::Off}};
    std::string antialiasing;
    auto* antialiasingOption =
        cli.add_option("--antialiasing", antialiasing,
                       "Smooth edges: on, off, or auto (on for hardware renderers, off for the software one); "
                       "kept for later runs")
            ->type_name("on|off|auto")
            ->check(CLI::IsMember({"on", "off", "auto"}));

    std::string background;
    auto* backgroundOption =
        cli.add_option("--background", background,
                       "While another window has the focus: pause (the default) or run; kept for later runs. "
                       "A minimised game always pauses")
            ->type_name("pause|run")
            ->check(CLI::IsMember({"pause", "run"}));

    // Excluding by name needs the other option to be registered already, so these lines follow the
    // flags they mention. CLI11 applies an exclusion both ways, whichever option comes first on
    // the command line.
    screenshotOption->excludes("--automation");
    screenshotOption->excludes("--headless");
    framesOption->excludes("--automation");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests arrive as exceptions too. exit() prints the fitting text and
        // returns the status; the optionals are still unset at this point.
        parsed.exitStatus = cli.exit(error);
        // CLI11 answers --help and --version with success.
        return parsed;
    }

    // An option tests true when it was given, so "--frames 0" sets frames to 0 while leaving it
    // out keeps the optional unset.
    if (*dataDirOption) options.dataDir = dataDir;
    if (*assetsOption) options.assets = assets;
    if (*seedOption) options.seed = seed;
    // The check has already parsed this text once, so the result holds a time here.
    if (*nowOption) options.now = ParseIsoUtc(now);
    if (*screenOption) {
        const auto x = screen.find('x');
        // emplace() makes the optional hold 0 and returns a reference for ParseSide to overwrite;
        // "1080x1920" gives 1080 here and 1920 on the next line. The results can be ignored
        // because CheckScreen accepted the same text.
        ParseSide(std::string_view(screen).substr(0, x), options.screenWidth.emplace());
        ParseSide(std::string_view(screen).substr(x + 1), options.screenHeight.emplace());
    }
    if (*framesOption) options.frames = frames;
    if (*screenshotOption) options.screenshot = screenshot;
    if (*fixtureOption) options.prefsFixture = fixture;
    // IsMember let through only the three names in the map, so at() finds its key. A name added to
    // one must be added to the other.
    if (*antialiasingOption) options.antialiasing = antialiasingNames.at(antialiasing);
    if (*backgroundOption) options.background = background == "run" ? Background::Run : Background::Pause;
    // A wait of 0 is stored as zero milliseconds, which differs from the unset default.
    if (*prefsWaitOption) options.prefsWait = std::chrono::milliseconds(prefsWait);
    return parsed;
}

}  // namespace app
