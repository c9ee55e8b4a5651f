// The baked font atlas kept in a file between starts.

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/gl/cache_file.h"
#include "platform/gl/font_atlas.h"

namespace platform {
namespace {

// The key covers the font and the baking figures, not the order of the fields. A change to what
// Serialize writes needs a new magic, or older files could pass both checks.
constexpr char kMagic[8] = {'M', 'L', 'A', 'T', 'L', 'A', 'S', '2'};
// Two corners and two texture coordinates of two floats each, and the advance.
constexpr std::size_t kGlyphFloats = 9;
// Bounds the key so that the largest possible file has a size known beforehand.
constexpr std::size_t kMaxKeyBytes = 4096;

// What the atlas was baked from: the font file as it was then, and how.
std::string CacheKey(const std::filesystem::path& ttf, std::uintmax_t size, std::filesystem::file_time_type written,
                     float bakePixels, int oversampling, int first, int last, int atlasSize) {
    // Compared as one string: a difference in any part makes Parse refuse the file.
    return fmt::format("{}|{}|{}|{}|{}|{}-{}|{}", ttf.string(), size, written.time_since_epoch().count(), bakePixels,
                       oversampling, first, last, atlasSize);
}

}  // namespace

std::vector<char> FontAtlas::Serialize(const std::string& key) const {
    // Rows below the last glyph are empty and not kept, nor the shapes,
    // which are drawn again.
    std::size_t rows = kAtlasSize - kShapeRows;
    // Walks up from the last glyph row to the lowest one with any coverage. If that is row 599,
    // 600 rows or 614400 bytes are kept instead of the full 1048576.
    while (rows > 0 && std::all_of(_coverage.begin() + static_cast<std::ptrdiff_t>((rows - 1) * kAtlasSize),
                                   _coverage.begin() + static_cast<std::ptrdiff_t>(rows * kAtlasSize),
                                   [](std::uint8_t c) { return c == 0; })) {
        --rows;
    }
    CacheWriter out;
    out.PutHeader(kMagic);
    out.PutSized(key);
    out.Put(_ascent);
    out.Put(_lineHeight);
    out.Put(static_cast<std::uint32_t>(rows));
    // The codepoints are not stored; Parse relies on the same range in the same order.
    for (int c = kFirst; c <= kLast; ++c) {
        const Glyph& g = _glyphs[static_cast<std::size_t>(c)];
        const float values[kGlyphFloats] = {g.p0.x, g.p0.y, g.p1.x, g.p1.y, g.uv0.x, g.uv0.y, g.uv1.x, g.uv1.y, g.advance};
        out.Put(values, sizeof(values));
    }
    out.Put(_coverage.data(), rows * kAtlasSize);
    return out.Take();
}

// Takes the fields in the order Serialize put them. The first one that is missing or out of range
// ends the attempt, and the half-filled atlas is freed on return.
std::unique_ptr<FontAtlas> FontAtlas::Parse(const std::vector<char>& bytes, const std::string& key) {
    CacheReader in(bytes);
    std::string stored;
    if (!in.GetHeader(kMagic) || !in.GetSized(stored) || stored != key) return nullptr;
    std::uint32_t rows = 0;

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // The limit on rows keeps the later read inside the coverage buffer and out of the shapes'
    // strip.
    if (!in.Get(atlas->_ascent) || !in.Get(atlas->_lineHeight) || !in.Get(rows) || rows > kAtlasSize - kShapeRows) return nullptr;
    auto sane = [](float v) { return std::isfinite(v) && std::abs(v) < 1e4f; };
    // Layout divides by the line height, so zero, negative and NaN are refused.
    if (!sane(atlas->_ascent) || !sane(atlas->_lineHeight) || !(atlas->_lineHeight > 0.0f)) return nullptr;
    atlas->_glyphs.resize(kLast + 1);
    for (int c = kFirst; c <= kLast; ++c) {
        float v[kGlyphFloats];
        if (!in.Get(v, sizeof(v)) || !std::all_of(v, v + kGlyphFloats, sane)) return nullptr;
        // Texture coordinates past the atlas would read another glyph's pixels.
        if (!std::all_of(v + 4, v + 8, [](float uv) { return uv >= 0.0f && uv <= 1.0f; })) return nullptr;
        atlas->_glyphs[static_cast<std::size_t>(c)] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
    }
    // The zeros stand for the empty rows that Serialize left out.
    atlas->_coverage.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // Bytes left over mean that the file is not what Serialize wrote.
    if (!in.Get(atlas->_coverage.data(), static_cast<std::size_t>(rows) * kAtlasSize) || !in.AtEnd()) return nullptr;
    atlas->DrawShapes();
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::LoadCached(const std::filesystem::path& ttf,
                                                 const std::filesystem::path& cacheFile, std::string& error) {
    std::error_code fileError;
    const auto size = std::filesystem::file_size(ttf, fileError);
    const auto written = fileError ? std::filesystem::file_time_type() : std::filesystem::last_write_time(ttf, fileError);
    // Without the font's own figures no cache can be told current; the load says why.
    if (fileError) return Load(ttf, error);
    // An absolute path, so the same relative name used from another folder gives another key.
    const std::string key = CacheKey(std::filesystem::absolute(ttf, fileError), size, written, kBakePixels,
                                     kOversampling, kFirst, kLast, kAtlasSize);
    // Such a font is baked at each start, with no cache read or written.
    if (key.size() > kMaxKeyBytes) return Load(ttf, error);

    // An upper bound, not the exact size: 8 + 12 + 4096 + 12 + 8064 + 1048576 = 1060768 bytes.
    // Anything larger cannot be a cache of ours and is not read.
    constexpr std::size_t kMostBytes = sizeof(kMagic) + 12 + kMaxKeyBytes + 12 +
                                       (kLast - kFirst + 1) * kGlyphFloats * sizeof(float) +
                                       static_cast<std::size_t>(kAtlasSize) * kAtlasSize;
    // Looks at the name itself, so a link to nowhere counts as present. On a first start nothing
    // is there, and the message below is not logged.
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(cacheFile, fileError));
    if (present) {
        if (const auto bytes = ReadCacheFile(cacheFile, kMostBytes)) {
            if (auto atlas = Parse(*bytes, key)) return atlas;
        }
    }
    auto atlas = Load(ttf, error);
    if (!atlas) return nullptr;
    // Out of date (another font file) reads the same as damaged: both are baked again.
    if (present) engine::Log::Info(fmt::format("Font atlas cache {} is out of date or damaged; baked again", cacheFile.string()));
    // A failed write is only logged; the atlas in memory is complete and is returned all the same.
    if (const std::string failure = WriteCacheFile(cacheFile, atlas->Serialize(key)); !failure.empty()) {
        engine::Log::Warning(fmt::format("Font atlas cache {} not written: {}", cacheFile.string(), failure));
    }
    return atlas;
}

}  // namespace platform
