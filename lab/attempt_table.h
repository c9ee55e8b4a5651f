#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/sim_player.h"

namespace lab {

// The columns of attempts.csv, in order.
const std::vector<std::string>& AttemptColumns();
std::string AttemptHeader();
std::string AttemptLine(const AttemptRow& row);

// Reads a file written with AttemptHeader and AttemptLine a row at a time, so
// that a run of any size can be read.
class AttemptReader {
public:
    explicit AttemptReader(const std::filesystem::path& file);
    ~AttemptReader();
    AttemptReader(AttemptReader&&) noexcept;
    AttemptReader& operator=(AttemptReader&&) noexcept;

    // The next row; false at the end or at a line that is not a row, which
    // Error() then names.
    bool Next(AttemptRow& row);
    const std::string& Error() const { return _error; }
    const std::filesystem::path& File() const { return _file; }
    int Line() const { return _line; }

private:
    std::filesystem::path _file;
    std::unique_ptr<std::ifstream> _in;
    std::string _text;
    std::string _error;
    int _line = 0;
};

nlohmann::json FindingJson(const Finding& finding);
Finding FindingFrom(const nlohmann::json& json);

}  // namespace lab
