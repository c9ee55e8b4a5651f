/*
 * Keeps the driver's binaries of linked programs in a map from source text to binary, and carries
 * that map between runs in one file. The constructor finds out whether the driver offers binaries
 * at all, then fills the map from the file or leaves it empty. Build tries the map first and
 * otherwise compiles, putting the fresh binary into the map. Only Save writes to disk, so what
 * Build adds is lost unless Save follows.
 */
#include "platform/gl/program_cache.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/gl/cache_file.h"
#include "platform/gl/gl_shader.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'M', 'L', 'P', 'R', 'O', 'G', 'S', '1'};
constexpr std::size_t kMostBytes = 16u << 20;
constexpr std::uint32_t kMostPrograms = 64;

// The zero byte parts the two sources: without it "ab" with "c" and "a" with "bc" would share the
// key "abc".
std::string KeyOf(std::string_view vertexSource, std::string_view fragmentSource) {
    std::string key(vertexSource);
    key += '\0';
    key += fragmentSource;
    return key;
}

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path file, std::string driver)
    : _file(std::move(file)), _driver(std::move(driver)) {
    GLint formats = 0;
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")) {
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    // A driver may know the call and still offer no format, so the count decides; it stays 0 when
    // the query is skipped.
    _supported = formats > 0;
    if (!_supported || _file.empty()) return;
    std::error_code fileError;
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, fileError))) return;
    const auto bytes = ReadCacheFile(_file, kMostBytes);
    bool intact = bytes.has_value();
    if (intact) {
        CacheReader in(*bytes);
        std::string storedDriver;
        std::uint32_t count = 0;
        // The chain stops at the first failure, so no entry is read for another driver, and count
        // is used only once read and found to be at most 64.
        intact = in.GetHeader(kMagic) && in.GetSized(storedDriver) && storedDriver == _driver && in.Get(count) &&
                 count <= kMostPrograms;
        for (std::uint32_t i = 0; intact && i < count; ++i) {
            std::string key;
            Binary binary;
            intact = in.GetSized(key) && in.Get(binary.format) && in.GetSized(binary.bytes);
            if (intact) _binaries[std::move(key)] = std::move(binary);
        }
        // Bytes left over after the last entry count as damage too: the file is taken whole or not
        // at all.
        intact = intact && in.AtEnd();
    }
    if (!intact) {
        // Another driver's reads the same as damaged: both are built again.
        _binaries.clear();
        engine::Log::Info(fmt::format("Program cache {} is out of date or damaged; built again", _file.string()));
    }
}

unsigned int ProgramCache::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    const std::string key = KeyOf(vertexSource, fragmentSource);
    if (auto it = _binaries.find(key); it != _binaries.end()) {
        const GLuint program = glCreateProgram();
        glProgramBinary(program, it->second.format, it->second.bytes.data(), static_cast<GLsizei>(it->second.bytes.size()));
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        // A refused format leaves an error flag behind; it is no failure of the window's.
        while (glGetError() != GL_NO_ERROR) {
        }
        if (ok == GL_TRUE) {
            ++_loaded;
            return program;
        }
        glDeleteProgram(program);
        // Taken out first, so that a failed build below leaves no refused binary to be tried
        // again.
        _binaries.erase(it);
        engine::Log::Info(fmt::format("A kept program in {} was refused by the driver; built again", _file.string()));
    }
    const unsigned int program = BuildProgram(vertexSource, fragmentSource, error, _supported);
    if (program == 0 || !_supported) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    Binary binary;
    binary.bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
    GLsizei got = 0;
    GLenum format = 0;
    if (length > 0) glGetProgramBinary(program, length, &got, &format, binary.bytes.data());
    // The driver may write fewer bytes than it announced, so the buffer is cut to what came. With
    // none, the program is still returned but not kept.
    if (got > 0) {
        binary.bytes.resize(static_cast<std::size_t>(got));
        binary.format = format;
        _binaries[key] = std::move(binary);
        _changed = true;
    }
    return program;
}

std::string ProgramCache::Save() {
    if (!_changed || _file.empty()) return {};
    _changed = false;
    CacheWriter out;
    // The constructor reads these fields in this same order, so a change here needs the same
    // change there.
    out.PutHeader(kMagic);
    out.PutSized(_driver);
    out.Put(static_cast<std::uint32_t>(_binaries.size()));
    for (const auto& [key, binary] : _binaries) {
        out.PutSized(key);
        out.Put(binary.format);
        out.PutSized(binary.bytes);
    }
    return WriteCacheFile(_file, out.Take());
}

}  // namespace platform
