// Fuzz target: any bytes read as an OV2 file, in memory. A damaged file must fail
// cleanly, and its good part read from disk must be sound POIs; a file that reads must
// write, and read back from disk as the same POIs, extended records' bytes included.

#include "ov2/Distance.h"
#include "ov2/Ov2Reader.h"
#include "ov2/Ov2Writer.h"
#include "ov2/PoiStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

void check(bool condition, const char* what, const ov2::Ov2Status& status = {})
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_ov2: %s (status %d: %s)\n", what, status.code, status.message.c_str());
        std::abort();
    }
}

void checkPois(const ov2::PoiStore& store)
{
    for (size_t i = 0; i < store.count(); ++i) {
        const ov2::PoiEntry& poi = store.entry(i);
        check(std::isfinite(poi.latitude) && std::isfinite(poi.longitude), "position not finite");
        check(std::strlen(store.description(i)) == store.descriptionLength(i), "description length");
    }
    if (store.count() > 1) {
        const ov2::PoiEntry& first = store.entry(0);
        const ov2::PoiEntry& last = store.entry(store.count() - 1);
        double distance = ov2::greatCircleKm(first.latitude, first.longitude, last.latitude, last.longitude);
        check(std::isfinite(distance) && distance >= 0, "distance not a finite number");
    }
}

bool sameExtra(const ov2::PoiStore& a, const ov2::PoiStore& b, size_t i)
{
    const ov2::PoiExtra* x = a.extra(i);
    const ov2::PoiExtra* y = b.extra(i);
    if (!x || !y)
        return x == y;
    return x->length == y->length && std::memcmp(a.extraBytes(*x), b.extraBytes(*y), x->length) == 0;
}

bool same(const ov2::PoiStore& a, const ov2::PoiStore& b)
{
    if (a.count() != b.count())
        return false;
    for (size_t i = 0; i < a.count(); ++i) {
        if (std::strcmp(a.description(i), b.description(i)) != 0 || a.entry(i).latitude != b.entry(i).latitude
            || a.entry(i).longitude != b.entry(i).longitude || !sameExtra(a, b, i))
            return false;
    }
    return true;
}

// A file of the fuzzer's own for what it writes, in memory when the system has a
// folder there, removed when the program ends.
struct Scratch {
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz_ov2.XXXXXX" : "/tmp/fuzz_ov2.XXXXXX";
    std::string file;
    Scratch()
    {
        check(mkdtemp(folder.data()) != nullptr, "cannot make a scratch folder");
        file = folder + "/written.ov2";
    }
    ~Scratch()
    {
        std::remove(file.c_str());
        rmdir(folder.c_str());
    }
};

const char* scratchFile()
{
    static const Scratch scratch;
    return scratch.file.c_str();
}

// What the good part of a damaged file hands over must be POIs as a whole file's are.
int32_t checkGoodPart(void* handed, int32_t total, const Ov2PoiRecord* pois, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        check(std::isfinite(pois[i].latitude) && std::isfinite(pois[i].longitude), "good part: position not finite");
        check(pois[i].length >= 0 && std::strlen(pois[i].description) == size_t(pois[i].length),
            "good part: description length");
        check(pois[i].extraLength >= 0 && (pois[i].extra != nullptr || pois[i].extraLength == 0),
            "good part: extra bytes");
    }
    *static_cast<int32_t*>(handed) += count;
    check(*static_cast<int32_t*>(handed) <= total, "good part: more POIs than its total");
    return 0;
}

void readGoodPart(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(scratchFile(), "wb");
    check(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
        "cannot write the scratch file");
    int32_t handed = 0;
    const ov2::Ov2Status status
        = ov2::Ov2Reader::visitRecords(scratchFile(), OV2_READ_GOOD_PART, checkGoodPart, &handed);
    check(!status.ok() && !status.message.empty(), "a damaged file's good part without its fault", status);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ov2::PoiStore pois;
    ov2::Ov2Status status = ov2::Ov2Reader::parse(data, size, pois);
    if (!status.ok()) {
        check(status.code < 0, "error code not negative", status);
        check(pois.count() == 0, "a failed read left POIs", status);
        check(!status.message.empty(), "a failed read without a message", status);
        readGoodPart(data, size);
        return 0;
    }
    checkPois(pois);

    status = ov2::Ov2Writer::write(pois, scratchFile());
    check(status.ok(), "cannot write what was read", status);
    ov2::PoiStore again;
    status = ov2::Ov2Reader::read(scratchFile(), again);
    check(status.ok(), "cannot read what was written", status);
    check(same(again, pois), "what was written reads differently");
    return 0;
}
