#include "sandbox/core/service_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace sandbox {

void ServiceLog::Add(std::string service, std::string name, nlohmann::ordered_json params) {
    nlohmann::ordered_json entry;
    entry["service"] = std::move(service);
    entry["name"] = std::move(name);
    entry["params"] = std::move(params);
    const std::lock_guard lock(_mutex);
    _entries.Add(std::move(entry));
}

std::size_t ServiceLog::Count() const {
    const std::lock_guard lock(_mutex);
    return _entries.Count();
}

std::vector<nlohmann::ordered_json> ServiceLog::Since(std::size_t since) const {
    const std::lock_guard lock(_mutex);
    return _entries.Since(since);
}

namespace {

// Size of the file up to and including its last newline.
off_t WholeLinesSize(int fd, off_t size) {
    char chunk[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof chunk));
        const ssize_t got = ::pread(fd, chunk, static_cast<std::size_t>(end - start), start);
        if (got != end - start) return size;  // unreadable: leave it as it is
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (chunk[i] == '\n') return start + i + 1;
        }
        end = start;
    }
    return 0;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {
    // Never through a link: the events go to the data directory's own file.
    const engine::OpenedFile opened = engine::OpenRegularFile(_path, O_RDWR | O_CREAT | O_APPEND);
    _fd = opened.fd;
    if (_fd < 0) {
        _reported = true;
        engine::Log::Error(fmt::format("cannot open {} ({}): its events are not written", _path.string(), opened.error));
        return;
    }
    // A kill in the middle of a large write can leave the start of a line:
    // the kernel may stop a write between pages. That event never finished,
    // so it goes, and the next line starts on a line of its own.
    const off_t size = ::lseek(_fd, 0, SEEK_END);
    if (size <= 0) return;
    const off_t whole = WholeLinesSize(_fd, size);
    if (whole < size && ::ftruncate(_fd, whole) == 0) {
        engine::Log::Warning(fmt::format("{}: dropped an unfinished last line ({} bytes) of an interrupted write",
                                         _path.string(), size - whole));
    }
}

JsonLinesFile::~JsonLinesFile() {
    if (_fd >= 0) ::close(_fd);
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // Replacement of bad UTF-8 keeps one odd text from losing the whole event.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::lock_guard lock(_mutex);
    bool written = false;
    if (_fd >= 0) {
        const off_t before = ::lseek(_fd, 0, SEEK_END);
        ssize_t result;
        do {
            result = ::write(_fd, line.data(), line.size());
        } while (result < 0 && errno == EINTR);
        written = result == static_cast<ssize_t>(line.size());
        // A short write (a full disk) would leave part of a line: take it back.
        if (!written && result > 0 && before >= 0 && ::ftruncate(_fd, before) != 0) {
            engine::Log::Error(fmt::format("{} ends in a partial line", _path.string()));
        }
    }
    if (!written && !_reported) {
        _reported = true;
        engine::Log::Error(fmt::format("cannot append to {}: {}", _path.string(), std::strerror(errno)));
    }
    return written;
}

}  // namespace sandbox
