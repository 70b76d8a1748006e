/*
 * Holds the POI list as entries with their positions and description offsets, one arena of
 * NUL-ended descriptions stored back to back, and an index-sorted list of extras that point into a
 * second arena. A description's length is derived from the next entry's offset, so descriptions
 * must be appended in entry order. add undoes its own pushes when a later step throws.
 */
#include "PoiStore.h"

#include <algorithm>
#include <utility>

namespace ov2 {

size_t PoiStore::descriptionLength(size_t index) const
{
    // For offsets 0 and 6, the first description is 6 - 0 - 1 = 5 bytes, the 1 being its NUL. The
    // last entry ends at the arena's size instead.
    size_t end = index + 1 < mEntries.size() ? mEntries[index + 1].textOffset : mText.size();
    return end - mEntries[index].textOffset - 1;
}

const PoiExtra* PoiStore::extra(size_t index) const
{
    // A binary search works because extras are kept in ascending index order.
    auto found = std::lower_bound(mExtras.begin(), mExtras.end(), index,
        [](const PoiExtra& extra, size_t wanted) { return extra.index < wanted; });
    return found != mExtras.end() && found->index == index ? &*found : nullptr;
}

void PoiStore::add(
    const char* description, size_t length, double latitude, double longitude, const char* extra, size_t extraLength)
{
    if (extra) {
        // mEntries.size() is the index the entry pushed below will take.
        mExtras.push_back({mEntries.size(), mExtraText.size(), extraLength});
        try {
            mExtraText.appendString(extra, extraLength);
        } catch (...) {
            mExtras.pop_back();
            throw;
        }
    }
    // The extra bytes already stored stay unlisted when what follows fails.
    try {
        mEntries.push_back({latitude, longitude, mText.size()});
    } catch (...) {
        if (extra)
            mExtras.pop_back();
        throw;
    }
    try {
        mText.appendString(description, length);
    } catch (...) {
        mEntries.pop_back();
        if (extra)
            mExtras.pop_back();
        throw;
    }
}

void PoiStore::adopt(
    ByteArena&& text, std::vector<PoiEntry>&& entries, ByteArena&& extraText, std::vector<PoiExtra>&& extras)
{
    mText = std::move(text);
    mEntries = std::move(entries);
    mExtraText = std::move(extraText);
    mExtras = std::move(extras);
}

void PoiStore::release()
{
    mText.release();
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<PoiEntry>().swap(mEntries);
    mExtraText.release();
    std::vector<PoiExtra>().swap(mExtras);
}

} // namespace ov2
