#pragma once

#include <filesystem>

namespace lab {

// Makes DIR/report.html from the run's files with tools/lab_report.py when
// python3 and its matplotlib are there; else says how to get them. False
// when no report was made.
bool MakeReport(const std::filesystem::path& dir);

}  // namespace lab
