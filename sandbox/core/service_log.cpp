#include "sandbox/core/service_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"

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

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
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
