/*
 * Turns POIs into OV2 record bytes and streams them into a SafeFile, which is committed only after
 * every record has been handed over. Two roads feed the same writeRecord. writeRecords walks a
 * PoiStore in index order and pairs each entry with its extra bytes through one forward cursor.
 * writeFromSource pulls blocks of 1024 POIs from a caller's callback until a block comes back
 * short. Any failure returns before commit.
 */
#include "Ov2Writer.h"

#include "Ov2Dylib.h"
#include "Ov2Format.h"
#include "PoiStore.h"
#include "SafeFile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ov2 {

namespace {

using namespace format;

// Hands one POI's record to out(bytes, count): description is followed by its NUL, and
// an extended record's extra bytes by nothing of the writer's own.
template <typename Out>
Ov2Status writeRecord(size_t index, const char* description, size_t length, double latitudeDegrees,
    double longitudeDegrees, const char* extra, size_t extraLength, Out&& out)
{
    int32_t latitude = 0;
    int32_t longitude = 0;
    // Both positions are converted before anything reaches out, so a refused position adds no
    // bytes for this POI.
    if (!toUnits(latitudeDegrees, latitude) || !toUnits(longitudeDegrees, longitude))
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "POI " + std::to_string(index) + " lies beyond what an OV2 file holds");
    // The int32 length field counts header, description, its NUL and extra bytes. The bounds are
    // written as subtractions from INT32_MAX so the sum can never overflow. For example, length =
    // INT32_MAX - kPoiHeaderSize - 1 passes only with extraLength 0, which gives a record of
    // exactly INT32_MAX bytes.
    if (length > size_t(INT32_MAX) - kPoiHeaderSize - 1
        || extraLength > size_t(INT32_MAX) - kPoiHeaderSize - 1 - length)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "the description of POI " + std::to_string(index) + " is too long for a record");
    unsigned char header[kPoiHeaderSize];
    header[0] = extra ? kExtendedPoi : kSimplePoi;
    writeInt32(header + 1, int32_t(kPoiHeaderSize + length + 1 + extraLength));
    writeInt32(header + kLongitudeAt, longitude);
    writeInt32(header + kLatitudeAt, latitude);
    out(header, sizeof header);
    out(description, length);
    // The one-byte empty literal supplies the description's NUL. The extra bytes go out exactly as
    // given, with nothing added after them.
    out("", 1);
    if (extra)
        out(extra, extraLength);
    return Ov2Status::success();
}

// Hands every record's bytes to out(bytes, count), in list order.
template <typename Out>
Ov2Status writeRecords(const PoiStore& store, Out&& out)
{
    const std::vector<PoiExtra>& extras = store.extras();
    size_t nextExtra = 0;
    for (size_t i = 0; i < store.count(); ++i) {
        const PoiEntry& poi = store.entry(i);
        // This relies on the store's extras being in ascending index order with at most one per
        // index, so a single pass matches each one to its entry.
        const PoiExtra* extra
            = nextExtra < extras.size() && extras[nextExtra].index == i ? &extras[nextExtra++] : nullptr;
        Ov2Status status = writeRecord(i, store.description(i), store.descriptionLength(i), poi.latitude, poi.longitude,
            extra ? store.extraBytes(*extra) : nullptr, extra ? extra->length : 0, out);
        if (!status.ok())
            return status;
    }
    return Ov2Status::success();
}

const char* extraOf(const Ov2PoiRef&)
{
    return nullptr;
}

int32_t extraLengthOf(const Ov2PoiRef&)
{
    return 0;
}

const char* extraOf(const Ov2PoiRecord& poi)
{
    return poi.extra;
}

int32_t extraLengthOf(const Ov2PoiRecord& poi)
{
    return poi.extraLength;
}

// The POIs a caller's source gives, block by block, Ov2PoiRef or Ov2PoiRecord.
template <typename Poi, typename Source> Ov2Status writeFromSource(const char* path, Source&& source)
{
    // An empty path is refused like a null one, before any file is opened.
    if (!path || !*path)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no file name or source given");
    SafeFile file;
    Ov2Status status = file.open(path);
    if (!status.ok())
        return status;
    auto out = [&file](const void* bytes, size_t count) { file.write(bytes, count); };
    constexpr int32_t kBlock = 1024;
    Poi pois[kBlock];
    int32_t first = 0;
    for (;;) {
        // Clamping keeps a negative or oversized return from indexing past pois. Any count below
        // kBlock, 0 included, ends the list. For example, with 2500 POIs the source is asked at
        // first 0, 1024 and 2048; the third call gives 452 and the loop stops.
        const int32_t given = std::clamp(source(first, pois, kBlock), 0, kBlock);
        for (int32_t i = 0; i < given; ++i) {
            const Poi& poi = pois[i];
            const char* extra = extraOf(poi);
            const int32_t extraLength = extraLengthOf(poi);
            // A NUL inside the declared length is refused because a reader ends the description at
            // its first NUL. memchr reads only poi.length bytes.
            if (!poi.description || poi.length < 0 || std::memchr(poi.description, 0, size_t(poi.length))
                || (extra && extraLength < 0))
                return Ov2Status::failure(OV2_ERROR_ARGUMENT, "POI " + std::to_string(first + i) + " has no description it can hold");
            status = writeRecord(size_t(first) + size_t(i), poi.description, size_t(poi.length), poi.latitude,
                poi.longitude, extra, extra ? size_t(extraLength) : 0, out);
            if (!status.ok())
                return status;
        }
        if (given < kBlock)
            break;
        // first is passed to the source as an int32, so the loop stops before the next block's
        // start would pass INT32_MAX.
        if (first > INT32_MAX - kBlock)
            return Ov2Status::failure(OV2_ERROR_LIMIT, "more than " + std::to_string(INT32_MAX) + " POIs");
        first += kBlock;
    }
    // This is reached only when every block was written without a refused POI.
    return file.commit();
}

} // namespace

Ov2Status Ov2Writer::write(const PoiStore& store, const char* path)
{
    if (!path || !*path)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no file name given");
    SafeFile file;
    Ov2Status status = file.open(path);
    if (!status.ok())
        return status;
    // A refused POI returns here, so the SafeFile goes out of scope without commit.
    status = writeRecords(store, [&file](const void* bytes, size_t count) { file.write(bytes, count); });
    if (!status.ok())
        return status;
    return file.commit();
}

Ov2Status Ov2Writer::writeFrom(const char* path, Ov2PoiSource source, void* context)
{
    // A null source is refused before the path is looked at, and it shares the path's message.
    if (!source)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no file name or source given");
    return writeFromSource<Ov2PoiRef>(
        path, [&](int32_t first, Ov2PoiRef* out, int32_t capacity) { return source(context, first, out, capacity); });
}

Ov2Status Ov2Writer::writeRecordsFrom(const char* path, Ov2RecordSource source, void* context)
{
    if (!source)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no file name or source given");
    return writeFromSource<Ov2PoiRecord>(path,
        [&](int32_t first, Ov2PoiRecord* out, int32_t capacity) { return source(context, first, out, capacity); });
}

} // namespace ov2
