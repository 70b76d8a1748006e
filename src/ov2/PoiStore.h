#pragma once

#include "ByteArena.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ov2 {

// One POI of the list; its description lies in the store's text arena.
struct PoiEntry {
    double latitude;
    double longitude;
    size_t textOffset;
};

// What an extended POI holds after its description: `length` bytes at `offset` of the
// store's second arena.
struct PoiExtra {
    size_t index;
    size_t offset;
    size_t length;
};

// The library's list of POIs: every description NUL-terminated in one byte
// arena, one small fixed-size entry per POI, no allocation of its own per POI.
// Extended POIs keep their extra bytes in a second arena, listed in index order, so
// that simple POIs cost nothing more.
class PoiStore {
public:
    size_t count() const { return mEntries.size(); }
    const PoiEntry& entry(size_t index) const { return mEntries[index]; }
    const char* description(size_t index) const { return mText.data() + mEntries[index].textOffset; }
    // Length without the NUL: descriptions follow each other in the arena.
    size_t descriptionLength(size_t index) const;
    // The extended POIs, in index order, and the bytes of one.
    const std::vector<PoiExtra>& extras() const { return mExtras; }
    const char* extraBytes(const PoiExtra& extra) const { return mExtraText.data() + extra.offset; }
    // The extra bytes of POI index; null for a simple POI.
    const PoiExtra* extra(size_t index) const;

    // A null extra makes a simple POI. Throws std::bad_alloc and then leaves the list as it was.
    void add(const char* description, size_t length, double latitude, double longitude, const char* extra = nullptr,
        size_t extraLength = 0);
    // Takes over arenas and the entries that point into them.
    void adopt(
        ByteArena&& text, std::vector<PoiEntry>&& entries, ByteArena&& extraText, std::vector<PoiExtra>&& extras);
    void release();

private:
    ByteArena mText;
    std::vector<PoiEntry> mEntries;
    ByteArena mExtraText;
    std::vector<PoiExtra> mExtras;
};

} // namespace ov2
