#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/sim_player.h"

namespace lab {

// The columns of attempts.csv, in order.
const std::vector<std::string>& AttemptColumns();
std::string AttemptHeader();
std::string AttemptLine(const AttemptRow& row);
// Reads a file written with AttemptHeader and AttemptLine; false, with the
// reason, for a file that is not one.
bool ReadAttempts(const std::filesystem::path& file, std::vector<AttemptRow>& rows, std::string& error);

nlohmann::json FindingJson(const Finding& finding);
Finding FindingFrom(const nlohmann::json& json);

}  // namespace lab
