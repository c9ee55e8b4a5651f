#pragma once

#include <string>
#include <string_view>

namespace game {

// Reads of the saved progress that tell a stored value of the wrong kind (a
// tampered store) apart from an absent key: the former gets one log line
// naming the key, and both read as `fallback`. An integer outside its key's
// range (PrefKeys::IntRanges) reads as the nearest value inside, also with one
// log line naming the key.
int ReadStoredInt(std::string_view key, int fallback);
// The same within [low, high], for a key whose range depends on another value.
int ReadStoredInt(std::string_view key, int fallback, int low, int high);
std::string ReadStoredString(std::string_view key, std::string_view fallback);

}  // namespace game
