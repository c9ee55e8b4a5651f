#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the window keeps in the data directory between starts (the baked font,
// the linked programs) is written and read back through these. Each file
// opens with its kind's eight-byte magic and the byte order it was written in.

// Read back as another number on a machine of the other byte order.
inline constexpr std::uint32_t kCacheByteOrder = 0x01020304;

class CacheWriter {
public:
    void PutHeader(const char (&magic)[8]) {
        Put(magic, sizeof(magic));
        Put(kCacheByteOrder);
    }
    // Its size, then its bytes.
    template <typename Bytes>
    void PutSized(const Bytes& bytes) {
        Put(static_cast<std::uint32_t>(bytes.size()));
        Put(bytes.data(), bytes.size());
    }
    template <typename T>
    void Put(const T& value) {
        Put(&value, sizeof(T));
    }
    void Put(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const char*>(data);
        _bytes.insert(_bytes.end(), bytes, bytes + size);
    }
    std::vector<char> Take() { return std::move(_bytes); }

private:
    std::vector<char> _bytes;
};

// Reads fields in order; a read past the end fails and reads nothing.
class CacheReader {
public:
    explicit CacheReader(const std::vector<char>& bytes) : _bytes(bytes) {}
    // Whether the file is of this kind and byte order.
    bool GetHeader(const char (&magic)[8]) {
        char got[sizeof(magic)];
        std::uint32_t order = 0;
        return Get(got, sizeof(got)) && std::memcmp(got, magic, sizeof(got)) == 0 && Get(order) &&
               order == kCacheByteOrder;
    }
    // What PutSized wrote; a size past the end fails.
    template <typename Bytes>
    bool GetSized(Bytes& out) {
        std::uint32_t size = 0;
        if (!Get(size) || size > _bytes.size() - _at) return false;
        out.assign(_bytes.data() + _at, _bytes.data() + _at + size);
        _at += size;
        return true;
    }
    template <typename T>
    bool Get(T& value) {
        return Get(&value, sizeof(T));
    }
    bool Get(void* out, std::size_t size) {
        if (_bytes.size() - _at < size) return false;
        std::memcpy(out, _bytes.data() + _at, size);
        _at += size;
        return true;
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    const std::vector<char>& _bytes;
    std::size_t _at = 0;
};

// The file's bytes; nothing when it cannot be read or is larger than `most`.
std::optional<std::vector<char>> ReadCacheFile(const std::filesystem::path& file, std::size_t most);

// Written whole under a private name, then renamed into place: a reader
// never sees half a file, and a link planted at the name is replaced, not
// written through. The reason it failed, or empty.
std::string WriteCacheFile(const std::filesystem::path& file, const std::vector<char>& bytes);

}  // namespace platform
