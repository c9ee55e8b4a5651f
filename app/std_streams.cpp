/*
 * Finds which of the three standard descriptors are closed and opens /dev/null in their place.
 */
#include "app/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/log.h"

namespace app {
namespace {

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

void GuardStandardStreams() {
    // Asked before the loop, which fills the descriptor and would make it look open.
    const bool errorClosed = IsClosed(STDERR_FILENO);
    // Ascending order matters: a lower closed descriptor left unfilled would be the one `open`
    // returns.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (!IsClosed(fd)) continue;
        // The lowest free descriptor is the closed one itself.
        const int standIn = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
    if (errorClosed) engine::Log::SetStderrEcho(false);
}

}  // namespace app
