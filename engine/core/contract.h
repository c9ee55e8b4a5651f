#pragma once

#include <source_location>

// Checks of the engine's own rules. A broken rule is a bug in the calling
// code, not bad input: the check names the rule and aborts, so that no guard
// around a component call or a routine can swallow it and play on from a
// state the engine does not promise.
//
// ENGINE_CONTRACT is on in every build: it is for checks that cost a test of
// a flag or a pointer. ENGINE_DEBUG_CONTRACT is for checks that cost more; it
// is on in Debug and sanitised builds and compiled out elsewhere (the
// condition is then not evaluated).
namespace engine::contract {

// Logs "contract broken: <rule>" with the failed check and where it sits,
// to stderr and the log file whatever the log's settings, and aborts.
[[noreturn]] void Broken(const char* rule, const char* check,
                         std::source_location where = std::source_location::current());

// True on the main thread of the calling thread's runtime (see Runtime).
bool OnMainThread();

}  // namespace engine::contract

#define ENGINE_CONTRACT(condition, rule)                                  \
    do {                                                                  \
        if (!(condition)) [[unlikely]] ::engine::contract::Broken(rule, #condition); \
    } while (false)

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define ENGINE_DEBUG_CONTRACTS 1
#define ENGINE_DEBUG_CONTRACT(condition, rule) ENGINE_CONTRACT(condition, rule)
#else
#define ENGINE_DEBUG_CONTRACTS 0
#define ENGINE_DEBUG_CONTRACT(condition, rule) \
    do {                                       \
        if (false) static_cast<void>(condition); \
    } while (false)
#endif

// At an entry that is for the main thread only: `api` names it in the rule.
// A thread id per call, so checked builds only.
#define ENGINE_MAIN_THREAD(api) \
    ENGINE_DEBUG_CONTRACT(::engine::contract::OnMainThread(), api " are used on the main thread only")
