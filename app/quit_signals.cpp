#include "app/quit_signals.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t gQuit = 0;

extern "C" void OnQuitSignal(int) { gQuit = 1; }

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a logout is a quit too, not a loss of the writes.
    sigaction(SIGHUP, &action, nullptr);
    // A reader of our answers going away must not kill us before the flush.
    std::signal(SIGPIPE, SIG_IGN);
}

bool QuitSignalled() { return gQuit != 0; }

}  // namespace app
