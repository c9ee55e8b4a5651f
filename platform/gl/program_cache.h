#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Linked GLSL programs kept between starts as the driver's own binaries, in
// one file. Loading a kept binary skips the GLSL compiler, which on the
// software renderer is the slowest and largest step before the first frame
// (its first program alone, 7 ms and 8 MB). A binary the driver refuses
// (another driver build, a damaged file) is built from source again and kept
// anew. Needs a current context.
class ProgramCache {
public:
    // `file`: none keeps nothing. `driver`: names the driver build, so that
    // another one never gets these binaries.
    ProgramCache(std::filesystem::path file, std::string driver);

    // The program from its kept binary, else built from source (0, with the
    // compiler's words in `error`, when that fails).
    unsigned int Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    // Writes the file when a program was built from source; the reason it
    // could not be written, or empty.
    std::string Save();

    // How many programs came from kept binaries.
    int Loaded() const { return _loaded; }

private:
    struct Binary {
        std::uint32_t format = 0;
        std::vector<char> bytes;
    };

    std::filesystem::path _file;
    std::string _driver;
    bool _supported = false;
    bool _changed = false;
    int _loaded = 0;
    // By the program's sources.
    std::map<std::string, Binary> _binaries;
};

}  // namespace platform
