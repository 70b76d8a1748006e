#include "Ov2Reader.h"

#include "ByteArena.h"
#include "Ov2Dylib.h"
#include "Ov2Format.h"
#include "PoiStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov2 {

namespace {

using namespace format;

std::string at(size_t offset)
{
    return " at byte " + std::to_string(offset);
}

size_t minimumLength(unsigned type)
{
    switch (type) {
    case kDeleted:
        return kRecordHeaderSize;
    case kSkipper:
        return kSkipperSize;
    default:
        return kPoiHeaderSize + 1;
    }
}

// Some of a file's bytes: `size` bytes from the file's offset `base`, of a file of
// `fileSize` bytes; `last` when they reach its end.
struct Window {
    const unsigned char* bytes;
    size_t size;
    size_t base;
    size_t fileSize;
    bool last;
};

// Checks every record and hands each POI to onPoi(latitude units, longitude
// units, description, its length, extra bytes, their length); the extra bytes are an
// extended record's after the description's NUL, null for a simple record. A window that
// is not the last stops at the first record not wholly in it and gives its place in
// `unfinished`. With `overlong`, a skipper block that runs past the end is told there
// (the first one) and the records after the skipper are read on.
template <typename OnPoi>
Ov2Status walkRecords(const Window& window, OnPoi&& onPoi, size_t* unfinished = nullptr, Ov2Status* overlong = nullptr)
{
    const unsigned char* bytes = window.bytes;
    size_t pos = 0;
    while (pos < window.size) {
        const size_t offset = window.base + pos;
        const size_t inWindow = window.size - pos;
        const size_t left = window.fileSize - offset;
        if (!window.last && inWindow < kSkipperSize) {
            *unfinished = pos;
            return Ov2Status::success();
        }
        unsigned type = bytes[pos];
        if (type > kExtendedPoi)
            return Ov2Status::failureAt(OV2_ERROR_RECORD_TYPE, offset,
                    "unknown record type " + std::to_string(type) + at(offset));
        if (left < kRecordHeaderSize)
            return Ov2Status::failureAt(OV2_ERROR_TRUNCATED, offset, "truncated record" + at(offset) + ": "
                    + std::to_string(left) + " bytes left, too few for its length");
        int64_t length = readInt32(bytes + pos + 1);
        if (length < int64_t(minimumLength(type)))
            return Ov2Status::failureAt(OV2_ERROR_LENGTH, offset, "record" + at(offset) + " too short for type "
                    + std::to_string(type) + ": length " + std::to_string(length) + ", at least "
                    + std::to_string(minimumLength(type)));
        if (uint64_t(length) > left) {
            Ov2Status truncated = Ov2Status::failureAt(OV2_ERROR_TRUNCATED, offset,
                "truncated record" + at(offset) + ": type " + std::to_string(type) + ", length "
                    + std::to_string(length) + ", only " + std::to_string(left) + " bytes left");
            if (type != kSkipper || !overlong)
                return truncated;
            if (overlong->ok())
                *overlong = std::move(truncated);
        }
        if (type == kSkipper) {
            // The block's records follow at once.
            pos += kSkipperSize;
            continue;
        }
        if (uint64_t(length) > inWindow) {
            *unfinished = pos;
            return Ov2Status::success();
        }
        if (type == kDeleted) {
            pos += size_t(length);
            continue;
        }
        const unsigned char* text = bytes + pos + kPoiHeaderSize;
        const void* nul = std::memchr(text, 0, size_t(length) - kPoiHeaderSize);
        if (!nul)
            return Ov2Status::failureAt(OV2_ERROR_UNTERMINATED, offset, "description" + at(offset + kPoiHeaderSize)
                    + " has no NUL inside its record of " + std::to_string(length) + " bytes" + at(offset));
        const size_t textLength = size_t(static_cast<const unsigned char*>(nul) - text);
        const unsigned char* extra = type == kExtendedPoi ? text + textLength + 1 : nullptr;
        const size_t extraLength = extra ? size_t(length) - kPoiHeaderSize - textLength - 1 : 0;
        onPoi(readInt32(bytes + pos + kLatitudeAt), readInt32(bytes + pos + kLongitudeAt), text, textLength, extra,
            extraLength);
        pos += size_t(length);
    }
    return Ov2Status::success();
}

template <typename OnPoi>
Ov2Status walkRecords(const unsigned char* bytes, size_t size, OnPoi&& onPoi)
{
    return walkRecords(Window{bytes, size, 0, size, true}, onPoi);
}

// A regular file read from start to end through a window of its bytes, each record whole
// in it: memory holds a few megabytes rather than the file, and a file that another
// program shortens or rewrites meanwhile gives an error, never the fault (SIGBUS) that a
// mapping of it would.
class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Ov2Status open(const char* path)
    {
        if (!path)
            return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no file name given");
        mPath = path;
        // Non-blocking, so that a FIFO given by mistake cannot hang the open.
        mFd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (mFd < 0)
            return Ov2Status::systemFailure(OV2_ERROR_OPEN, "cannot open " + mPath, errno);
        struct stat info;
        if (::fstat(mFd, &info) != 0)
            return Ov2Status::systemFailure(OV2_ERROR_READ, "cannot read " + mPath, errno);
        if (!S_ISREG(info.st_mode))
            return Ov2Status::failure(OV2_ERROR_OPEN, "cannot open " + mPath + ": not a regular file");
        mSize = size_t(info.st_size);
        return Ov2Status::success();
    }

    // Walks the records from the file's start, as walkRecords over the whole file would.
    // The descriptions handed to onPoi stay in place until the window moves on or goes,
    // which windowDone() is told first.
    template <typename OnPoi, typename WindowDone>
    Ov2Status walk(OnPoi&& onPoi, WindowDone&& windowDone, Ov2Status* overlong = nullptr)
    {
        constexpr size_t kWindowBytes = size_t(4) << 20;
        std::vector<unsigned char> window(std::min(kWindowBytes, std::max<size_t>(mSize, kSkipperSize)));
        size_t base = 0;
        size_t filled = 0;
        bool last = false;
        for (;;) {
            while (!last && filled < window.size()) {
                const ssize_t got = ::pread(mFd, window.data() + filled, window.size() - filled, off_t(base + filled));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return Ov2Status::systemFailure(OV2_ERROR_READ, "cannot read " + mPath, errno);
                last = got == 0;
                filled += size_t(got);
            }
            // At the end the file's size is what could be read, whatever it was at the start.
            const size_t fileSize = last ? base + filled : std::max(mSize, base + filled);
            size_t unfinished = filled;
            const Ov2Status status
                = walkRecords(Window {window.data(), filled, base, fileSize, last}, onPoi, &unfinished, overlong);
            // The POIs before a fault are handed over too, while the window still holds them.
            windowDone();
            if (!status.ok() || last)
                return status;
            if (unfinished == 0) {
                // A record longer than the window: the window grows until it holds it, or the file ends.
                window.resize(window.size() * 2);
                continue;
            }
            std::memmove(window.data(), window.data() + unfinished, filled - unfinished);
            base += unfinished;
            filled -= unfinished;
        }
    }

private:
    std::string mPath;
    int mFd = -1;
    size_t mSize = 0;
};

// Two walks over the records: the first sizes the store, the second fills it. A file
// changed between them walks otherwise the second time: what no longer fits is an error,
// never written past the room made.
template <typename Walk>
Ov2Status fill(Walk&& walk, PoiStore& store)
{
    store.release();
    size_t count = 0;
    size_t textSize = 0;
    size_t extraCount = 0;
    size_t extraSize = 0;
    Ov2Status status = walk(
        [&](int32_t, int32_t, const unsigned char*, size_t length, const unsigned char* extra, size_t extraLength) {
            ++count;
            textSize += length + 1;
            if (extra) {
                ++extraCount;
                extraSize += extraLength + 1;
            }
        });
    if (!status.ok())
        return status;
    if (count > size_t(INT32_MAX))
        return Ov2Status::failure(OV2_ERROR_LIMIT, "the file holds more than " + std::to_string(INT32_MAX) + " POIs");

    ByteArena text;
    text.allocate(textSize);
    std::vector<PoiEntry> entries;
    entries.reserve(count);
    ByteArena extraText;
    extraText.allocate(extraSize);
    std::vector<PoiExtra> extras;
    extras.reserve(extraCount);
    size_t kept = 0;
    size_t extraKept = 0;
    bool changed = false;
    status = walk([&](int32_t latitude, int32_t longitude, const unsigned char* description, size_t length,
                      const unsigned char* extra, size_t extraLength) {
        changed = changed || entries.size() == count || length + 1 > textSize - kept
            || (extra && (extras.size() == extraCount || extraLength + 1 > extraSize - extraKept));
        if (changed)
            return;
        if (extra) {
            std::memcpy(extraText.data() + extraKept, extra, extraLength);
            extraText.data()[extraKept + extraLength] = '\0';
            extras.push_back({entries.size(), extraKept, extraLength});
            extraKept += extraLength + 1;
        }
        std::memcpy(text.data() + kept, description, length + 1);
        entries.push_back({toDegrees(latitude), toDegrees(longitude), kept});
        kept += length + 1;
    });
    if (status.ok() && changed)
        status = Ov2Status::failure(OV2_ERROR_READ, "the file changed while it was read");
    if (!status.ok())
        return status;
    store.adopt(std::move(text), std::move(entries), std::move(extraText), std::move(extras));
    return Ov2Status::success();
}

bool isFault(const Ov2Status& status)
{
    switch (status.code) {
    case OV2_ERROR_RECORD_TYPE:
    case OV2_ERROR_TRUNCATED:
    case OV2_ERROR_LENGTH:
    case OV2_ERROR_UNTERMINATED:
        return true;
    default:
        return false;
    }
}

Ov2PoiRef asRef(const Ov2PoiRecord& record)
{
    return {record.description, record.length, record.latitude, record.longitude};
}

// Hands the file's POIs to handOver(total, pois, count) in blocks once the file is checked
// (up to its first fault with goodPart); handOver's true stops the handing over.
template <typename HandOver> Ov2Status visitFile(const char* path, bool goodPart, HandOver&& handOver)
{
    FileReader file;
    Ov2Status status = file.open(path);
    if (!status.ok())
        return status;
    size_t count = 0;
    Ov2Status overlong;
    status = file.walk([&](int32_t, int32_t, const unsigned char*, size_t, const unsigned char*, size_t) { ++count; },
        [] {}, goodPart ? &overlong : nullptr);
    if (!status.ok() && !(goodPart && isFault(status)))
        return status;
    // Where reading stops, or else the skipper block that runs past the end.
    const Ov2Status fault = status.ok() ? overlong : status;
    if (count > size_t(INT32_MAX))
        return Ov2Status::failure(OV2_ERROR_LIMIT, "the file holds more than " + std::to_string(INT32_MAX) + " POIs");

    constexpr int32_t kBlock = 1024;
    Ov2PoiRecord block[kBlock];
    int32_t filled = 0;
    size_t handed = 0;
    bool stopped = false;
    bool changed = false;
    auto flush = [&] {
        if (filled > 0 && !stopped)
            stopped = handOver(int32_t(count), block, filled);
        filled = 0;
    };
    // The file is read again: should it have changed since the check, this says where.
    Ov2Status ignored;
    status = file.walk(
        [&](int32_t latitude, int32_t longitude, const unsigned char* text, size_t length, const unsigned char* extra,
            size_t extraLength) {
            if (stopped)
                return;
            if (handed == count) {
                changed = stopped = true;
                return;
            }
            ++handed;
            // Positions are converted here: the file's units become degrees as readOv2 gives them.
            block[filled++] = {reinterpret_cast<const char*>(text), int32_t(length), toDegrees(latitude),
                toDegrees(longitude), reinterpret_cast<const char*>(extra), int32_t(extraLength)};
            if (filled == kBlock)
                flush();
        },
        flush, goodPart ? &ignored : nullptr);
    if (changed)
        return Ov2Status::failure(OV2_ERROR_READ, "the file changed while it was read");
    // The same fault again, or where the file changed meanwhile.
    return status.ok() ? fault : status;
}

} // namespace

Ov2Status Ov2Reader::visit(const char* path, Ov2PoiVisitor visitor, void* context)
{
    if (!visitor)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no visitor given");
    Ov2PoiRef refs[1024];
    return visitFile(path, false, [&](int32_t total, const Ov2PoiRecord* records, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            refs[i] = asRef(records[i]);
        return visitor(context, total, refs, count) != 0;
    });
}

Ov2Status Ov2Reader::visitRecords(const char* path, int32_t flags, Ov2RecordVisitor visitor, void* context)
{
    if (!visitor)
        return Ov2Status::failure(OV2_ERROR_ARGUMENT, "no visitor given");
    return visitFile(
        path, (flags & OV2_READ_GOOD_PART) != 0, [&](int32_t total, const Ov2PoiRecord* records, int32_t count) {
            return visitor(context, total, records, count) != 0;
        });
}

Ov2Status Ov2Reader::read(const char* path, PoiStore& store)
{
    store.release();
    FileReader file;
    const Ov2Status status = file.open(path);
    if (!status.ok())
        return status;
    // The store copies each description as it comes.
    return fill([&file](auto&& onPoi) { return file.walk(onPoi, [] {}); }, store);
}

Ov2Status Ov2Reader::parse(const unsigned char* bytes, size_t size, PoiStore& store)
{
    return fill([bytes, size](auto&& onPoi) { return walkRecords(bytes, size, onPoi); }, store);
}

} // namespace ov2
