/*
 * Ends the process on a broken engine rule; the message goes out through Log::Fatal first, because
 * abort runs no destructors or exit handlers.
 */
#include "engine/core/contract.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine::contract {

void Broken(const char* rule, const char* check, std::source_location where) {
    Log::Fatal(std::string("contract broken: ") + rule + " (" + check + " is false at " + where.file_name() +
               ":" + std::to_string(where.line()) + " in " + where.function_name() + ")");
    std::abort();
}

}  // namespace engine::contract
