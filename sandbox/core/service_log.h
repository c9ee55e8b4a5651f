#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/journal.h"

namespace sandbox {

// What the game sent to the outside services in this process, each
// {"service", "name", "params"}, read back by index. Any thread.
class ServiceLog {
public:
    void Add(std::string service, std::string name, nlohmann::ordered_json params = nlohmann::ordered_json::object());
    std::size_t Count() const;
    std::vector<nlohmann::ordered_json> Since(std::size_t since) const;

private:
    mutable std::mutex _mutex;
    engine::Journal<nlohmann::ordered_json> _entries;
};

// A file that only ever gets whole lines: each line is appended with one
// write on a descriptor opened for appending, so a kill at any moment leaves
// every earlier line whole; the start of a line that a kill cut short is
// dropped when the file is next opened, before anything is appended.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // False (with one error line for the first failure) when it cannot be written.
    bool Append(const nlohmann::ordered_json& record);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::mutex _mutex;
    int _fd = -1;
    bool _reported = false;
};

}  // namespace sandbox
