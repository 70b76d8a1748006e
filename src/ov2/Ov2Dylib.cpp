/*
 * A C interface over one POI list kept between calls, plus OV2 file reading and writing through
 * callbacks. Each status-returning call goes through report, which stores the message and offset
 * that ov2LastError and ov2LastErrorOffset return until the next report; guarded also turns
 * running out of memory into a status code. initOv2, readOv2 and deInitOv2 empty the list first.
 * Both add calls count refusals, and writeOv2 writes nothing while any refusal since the last
 * emptying stands. The Each and Records calls stream a file without the list.
 */
#include "Ov2Dylib.h"

#include "Distance.h"
#include "Ov2Format.h"
#include "Ov2Reader.h"
#include "Ov2Status.h"
#include "Ov2Writer.h"
#include "PoiStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using ov2::Ov2Status;

namespace {

// The one list the library keeps between calls, and what the last call said.
ov2::PoiStore gStore;
std::string gLastError;
// Starts at -1; each report overwrites it with the status's offset.
int64_t gLastOffset = -1;
// POIs that addOv2Poi refused since the list was last emptied or replaced.
size_t gRefused = 0;

int32_t report(const Ov2Status& status)
{
    gLastOffset = status.offset;
    // Copying the message can itself fail for memory; the text is then emptied so no exception
    // leaves, and the code is still returned.
    try {
        gLastError = status.message;
    } catch (...) {
        gLastError.clear();
    }
    return status.code;
}

// No exception may cross the C interface.
template <typename Operation>
int32_t guarded(Operation&& operation)
{
    try {
        return report(operation());
    } catch (const std::bad_alloc&) {
        // This failure is reported too, so ov2LastError reads "not enough memory".
        return report(Ov2Status::failure(OV2_ERROR_NO_MEMORY, "not enough memory"));
    }
}

void emptyList()
{
    gStore.release();
    // Clearing refusals here lets writeOv2 work again once a list is emptied or replaced.
    gRefused = 0;
}

std::string shortNumber(double value)
{
    char text[32];
    // Ten significant digits: 200.5 prints as "200.5" and 1e300 as "1e+300", well within 32 bytes.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

Ov2Status addPoi(
    const char* description, double latitude, double longitude, const char* extra = nullptr, int32_t extraLength = 0)
{
    using namespace ov2::format;
    if (!description)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no description given");
    if (extra && extraLength < 0)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "extra bytes of negative length");
    size_t length = std::strlen(description);
    // The header, description, one byte more and the extra bytes must fit an int32 total; the
    // checks subtract from INT32_MAX so none of them can overflow.
    if (size_t(extraLength) > size_t(INT32_MAX) - kPoiHeaderSize - 1
        || length > size_t(INT32_MAX) - kPoiHeaderSize - 1 - size_t(extraLength))
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "a description of " + std::to_string(length) + " bytes is too long for a record");
    int32_t units = 0;
    // Only a range check: the units themselves are dropped.
    if (!toUnits(latitude, units) || !toUnits(longitude, units))
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "position " + shortNumber(latitude) + ", "
                + shortNumber(longitude) + " lies beyond what an OV2 file holds");
    // The count stays within int32_t, which getOv2PoiCount returns.
    if (gStore.count() >= size_t(INT32_MAX))
        return Ov2Status::failure(OV2_ERROR_LIMIT, "the list already holds " + std::to_string(INT32_MAX) + " POIs");
    gStore.add(description, length, latitude, longitude, extra, size_t(extraLength));
    return Ov2Status::success();
}

} // namespace

extern "C" {

int32_t initOv2(void)
{
    emptyList();
    return report(Ov2Status::success());
}

int32_t readOv2(const char* path)
{
    emptyList();
    return guarded([path] { return ov2::Ov2Reader::read(path, gStore); });
}

int32_t getOv2PoiCount(void)
{
    return int32_t(gStore.count());
}

const char* getOv2Poi(int32_t index, double* latitude, double* longitude)
{
    // Out of range gives coordinates 0.0 and a literal "", never null; null output pointers are
    // skipped.
    bool inRange = index >= 0 && size_t(index) < gStore.count();
    if (latitude)
        *latitude = inRange ? gStore.entry(size_t(index)).latitude : 0.0;
    if (longitude)
        *longitude = inRange ? gStore.entry(size_t(index)).longitude : 0.0;
    return inRange ? gStore.description(size_t(index)) : "";
}

int32_t getOv2Pois(int32_t first, int32_t count, Ov2PoiRef* out)
{
    if (!out || first < 0 || count < 1 || size_t(first) >= gStore.count())
        return 0;
    // Adding in size_t cannot overflow; with 10 POIs, first 8 and count 5, end is 10 and 2 are
    // written.
    size_t end = std::min(gStore.count(), size_t(first) + size_t(count));
    for (size_t i = size_t(first); i < end; ++i) {
        const ov2::PoiEntry& entry = gStore.entry(i);
        *out++ = {gStore.description(i), int32_t(gStore.descriptionLength(i)), entry.latitude, entry.longitude};
    }
    return int32_t(end - size_t(first));
}

const char* getOv2PoiExtra(int32_t index, int32_t* length)
{
    // A negative index, or no extra for the POI, reports length 0 and returns null.
    const ov2::PoiExtra* extra = index >= 0 ? gStore.extra(size_t(index)) : nullptr;
    if (length)
        *length = extra ? int32_t(extra->length) : 0;
    return extra ? gStore.extraBytes(*extra) : nullptr;
}

int32_t deInitOv2(void)
{
    emptyList();
    return report(Ov2Status::success());
}

int32_t addOv2Poi(const char* description, double latitude, double longitude)
{
    int32_t code = guarded([=] { return addPoi(description, latitude, longitude); });
    // Any failure counts, a lack of memory included.
    if (code != OV2_OK)
        ++gRefused;
    return code;
}

int32_t addOv2ExtendedPoi(
    const char* description, double latitude, double longitude, const char* extra, int32_t extraLength)
{
    int32_t code = guarded([=] {
        // Unlike addPoi's default of none, the extended call needs extra bytes.
        if (!extra)
            return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no extra bytes given");
        return addPoi(description, latitude, longitude, extra, extraLength);
    });
    if (code != OV2_OK)
        ++gRefused;
    return code;
}

int32_t writeOv2(const char* path)
{
    if (gRefused > 0)
        return report(Ov2Status::failure(OV2_ERROR_INCOMPLETE, std::to_string(gRefused)
                + " POI(s) were refused since the list was emptied; writing would lose them"));
    return guarded([path] { return ov2::Ov2Writer::write(gStore, path); });
}

int32_t readOv2Each(const char* path, Ov2PoiVisitor visit, void* context)
{
    return guarded([=] { return ov2::Ov2Reader::visit(path, visit, context); });
}

int32_t writeOv2Each(const char* path, Ov2PoiSource source, void* context)
{
    return guarded([=] { return ov2::Ov2Writer::writeFrom(path, source, context); });
}

int32_t readOv2Records(const char* path, int32_t flags, Ov2RecordVisitor visit, void* context)
{
    return guarded([=] { return ov2::Ov2Reader::visitRecords(path, flags, visit, context); });
}

int32_t writeOv2Records(const char* path, Ov2RecordSource source, void* context)
{
    return guarded([=] { return ov2::Ov2Writer::writeRecordsFrom(path, source, context); });
}

double DistLatLong(double lat1, double lon1, double lat2, double lon2)
{
    // Reports nothing, so the last error stays as it was.
    return ov2::greatCircleKm(lat1, lon1, lat2, lon2);
}

const char* ov2LastError(void)
{
    // The pointer can change with the next reported call, which rewrites the string.
    return gLastError.c_str();
}

int64_t ov2LastErrorOffset(void)
{
    return gLastOffset;
}

} // extern "C"
