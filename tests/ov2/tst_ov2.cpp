// Reading OV2 files through the library: every record type, damaged files,
// and the list the library keeps between calls.

#include "Ov2Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace ov2test;

// Qt Test runs each private slot as a test, feeding it one row at a time from the slot of the same
// name ending in _data; init runs before each of those runs, so every row starts from an emptied
// library list.
class TestOv2 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void readsRecords_data();
    void readsRecords();
    void rejectsMalformedFiles_data();
    void rejectsMalformedFiles();
    void rejectsWhatIsNotAReadableFile_data();
    void rejectsWhatIsNotAReadableFile();
    void outOfRangeIndexGivesEmptyPoi_data();
    void outOfRangeIndexGivesEmptyPoi();
    void bulkReadTakesARange_data();
    void bulkReadTakesARange();
    void initAndDeInitEmptyTheList();
    void visitHandsOverTheFileInBlocks();
    void goodPartOfADamagedFile_data();
    void goodPartOfADamagedFile();
    void filesLongerThanAReadingWindow();

private:
    // Writes the bytes to a new file f1.ov2, f2.ov2 and so on in the shared temporary folder;
    // mFiles is never reset, so names stay unique across all tests and rows of one run. A write
    // that fails aborts the whole run with qFatal rather than failing one row.
    QString fixture(const QByteArray& bytes);
    // The whole list through the bulk read, which must agree with getOv2Poi.
    static QList<Poi> bulkPois();
    void loadGoodFile();

    // One folder for the whole test object, removed with it; every fixture of every test lands
    // here.
    QTemporaryDir mDir;
    int mFiles = 0;
};

void TestOv2::init()
{
    QVERIFY(mDir.isValid());
    // Empties the list the library keeps between calls, so a row cannot see POIs that a previous
    // row loaded.
    initOv2();
}

QString TestOv2::fixture(const QByteArray& bytes)
{
    QString path = mDir.filePath(QStringLiteral("f%1.ov2").arg(++mFiles));
    if (!writeFile(path, bytes))
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

QList<Poi> TestOv2::bulkPois()
{
    // One slot more than there are POIs, so the bulk read is asked for more than exist; the count
    // it returns, not the size of refs, bounds the loop below.
    std::vector<Ov2PoiRef> refs(size_t(getOv2PoiCount()) + 1);
    const int filled = getOv2Pois(0, int(refs.size()), refs.data());
    QList<Poi> pois;
    for (int i = 0; i < filled; ++i) {
        const Ov2PoiRef& ref = refs[size_t(i)];
        // Compares pointers, not text: the bulk read is expected to point at the same stored
        // description that getOv2Poi returns. A mismatch only warns; the list comparison in the
        // caller decides pass or fail.
        if (ref.description != getOv2Poi(i, nullptr, nullptr))
            qWarning("the bulk read's text of POI %d is not getOv2Poi's", i);
        // The text is taken by pointer and length, so bytes such as Latin-1 ones pass through
        // unchanged.
        pois.append({QByteArray(ref.description, ref.length), ref.latitude, ref.longitude});
    }
    return pois;
}

// So that a failed read must also clear what an earlier one loaded.
void TestOv2::loadGoodFile()
{
    // 100 and 200 units are 0.001 and 0.002 degrees, as initAndDeInitEmptyTheList lists them.
    QCOMPARE(readOv2(fixture(poiRecord(100, 200, "earlier")).toLocal8Bit().constData()), OV2_OK);
    QCOMPARE(getOv2PoiCount(), 1);
}

void TestOv2::readsRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Poi>>("pois");

    // Positions are in units of 1/100000 degree: 4190280 is 41.9028 and 1249640 is 12.4964, the
    // Poi values beside them.
    const QByteArray roma = poiRecord(4190280, 1249640, "Roma");
    const QByteArray milano = poiRecord(4546420, 919000, "Milano >02 123456");
    const Poi romaPoi{"Roma", 41.9028, 12.4964};
    const Poi milanoPoi{"Milano >02 123456", 45.4642, 9.19};
    const QByteArray thousand(1000, 'x');

    QTest::newRow("empty file") << QByteArray() << QList<Poi>{};
    QTest::newRow("simple POIs") << roma + milano << QList<Poi>{romaPoi, milanoPoi};
    // Type 3 with 17 bytes of identifier and extra data after the description's NUL; only "Roma"
    // may come out as the description.
    QTest::newRow("extended POI: identifier and extra data are not the description")
        << poiRecord(4190280, 1249640, "Roma", 3, QByteArray("ID-42\0extra data\0", 17)) + milano
        << QList<Poi>{romaPoi, milanoPoi};
    // A simple record whose length covers bytes after its NUL; the description ends at the first
    // NUL and the rest is passed over.
    QTest::newRow("simple POI with bytes after its NUL")
        << poiRecord(4190280, 1249640, "Roma", 2, "padding") << QList<Poi>{romaPoi};
    QTest::newRow("skipper block holding POIs")
        << skipperBlock(roma + milano) << QList<Poi>{romaPoi, milanoPoi};
    // Skipper blocks may nest and may be empty; the POI after them is still read.
    QTest::newRow("nested and empty skipper blocks, then a POI outside them")
        << skipperBlock(skipperBlock(roma) + skipperBlock({})) + milano << QList<Poi>{romaPoi, milanoPoi};
    // A deleted record's body is never looked into, even when it holds a whole POI record, so
    // "old" must not be listed.
    QTest::newRow("deleted records between POIs")
        << deletedRecord("gone") + roma + deletedRecord(poiRecord(1, 1, "old")) + deletedRecord({}) + milano
        << QList<Poi>{romaPoi, milanoPoi};
    QTest::newRow("only skipper blocks and deleted records")
        << skipperBlock(deletedRecord("x")) + deletedRecord({}) << QList<Poi>{};
    QTest::newRow("empty description") << poiRecord(0, 0, "") << QList<Poi>{{"", 0, 0}};
    // 100000 units make exactly one degree, so the expected position is 1 and -1.
    QTest::newRow("1000-character description")
        << poiRecord(100000, -100000, thousand) << QList<Poi>{{thousand, 1, -1}};
    // A single unit below zero comes out as -0.00001 degrees, so the sign is kept even for the
    // smallest value.
    QTest::newRow("negative coordinates")
        << poiRecord(-3386880, -15120930, "Sydney") + poiRecord(-1, -1, "just south-west")
        << QList<Poi>{{"Sydney", -33.8688, -151.2093}, {"just south-west", -0.00001, -0.00001}};
    // The extremes of a 32-bit unit: INT32_MIN is -21474.83648 degrees and INT32_MAX is
    // 21474.83647.
    QTest::newRow("extreme units") << poiRecord(INT32_MIN, INT32_MAX, "edge")
                                   << QList<Poi>{{"edge", -21474.83648, 21474.83647}};
    // Description bytes come back as stored, with no conversion of bytes above 0x7f.
    QTest::newRow("Latin-1 bytes kept as they are")
        << poiRecord(0, 0, "Caff\xe8 \x80 \xff\xa0")
        << QList<Poi>{{"Caff\xe8 \x80 \xff\xa0", 0, 0}};
}

void TestOv2::readsRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Poi>, pois);

    // Loading a one-POI file first shows that a successful read replaces the list rather than
    // adding to it.
    loadGoodFile();
    QCOMPARE(readOv2(fixture(bytes).toLocal8Bit().constData()), OV2_OK);
    // A successful read leaves an empty error text and an offset of -1.
    QCOMPARE(ov2LastError(), "");
    QCOMPARE(ov2LastErrorOffset(), -1);
    QCOMPARE(listedPois(), pois);
    QCOMPARE(bulkPois(), pois);
}

void TestOv2::rejectsMalformedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // A simple record is 13 bytes of header (type byte, 4-byte length, two 4-byte positions) plus
    // the description and its NUL: 13 + 4 + 1 = 18.
    const QByteArray good = poiRecord(4190280, 1249640, "Roma"); // 18 bytes
    // Sixteen bytes after a skipper's type and length give the 21 bytes a skipper record needs at
    // least.
    const QByteArray box(16, '\0');

    QTest::newRow("unknown record type") << QByteArray("\x04\x05\0\0\0", 5) << OV2_ERROR_RECORD_TYPE
                                         << "unknown record type 4 at byte 0";
    // The stray byte's offset: the skipper block is 21 + 18 = 39 bytes, then another POI of 18, so
    // 57.
    QTest::newRow("unknown record type after POIs")
        << skipperBlock(good) + good + QByteArray(1, '\xff') << OV2_ERROR_RECORD_TYPE
        << "unknown record type 255 at byte 57";
    // Three bytes after a whole POI: a type byte and only two of the four length bytes, so the
    // record at 18 is cut short.
    QTest::newRow("length field cut short") << good + QByteArray("\x02\x0e\0", 3) << OV2_ERROR_TRUNCATED
                                            << "truncated record at byte 18";
    QTest::newRow("lone type byte") << QByteArray(1, '\0') << OV2_ERROR_TRUNCATED
                                    << "truncated record at byte 0";
    // The second POI declares 18 bytes but only 17 remain; the message names both numbers.
    QTest::newRow("POI running past the end") << good + good.left(17) << OV2_ERROR_TRUNCATED
                                              << "truncated record at byte 18: type 2, length 18, only 17";
    // The deleted record declares 100 bytes, but only its 5 header bytes and 3 body bytes exist.
    QTest::newRow("deleted record running past the end")
        << record(0, 100, "abc") << OV2_ERROR_TRUNCATED << "truncated record at byte 0";
    // Declared length 21 + 18 + 1 = 40, one more than the 39 bytes in the file.
    QTest::newRow("skipper block running past the end")
        << record(1, 21 + good.size() + 1, box) + good << OV2_ERROR_TRUNCATED << "truncated record at byte 0";
    // Only 8 of a skipper's 16 box bytes exist, 13 bytes in all.
    QTest::newRow("skipper record cut short")
        << record(1, 21, box.left(8)) << OV2_ERROR_TRUNCATED << "truncated record at byte 0";
    // Length 13 is only the header, leaving no byte for a NUL: this is a length error, not an
    // unterminated description.
    QTest::newRow("POI without room for a NUL")
        << record(2, 13, int32le(1) + int32le(2)) << OV2_ERROR_LENGTH << "record at byte 0 too short for type 2";
    QTest::newRow("POI of negative length")
        << record(2, -1, good) << OV2_ERROR_LENGTH << "length -1";
    QTest::newRow("extended POI of length 0")
        << record(3, 0, good) << OV2_ERROR_LENGTH << "too short for type 3";
    // Length 4 is below the 5 bytes of type and length, since the length counts the whole record.
    QTest::newRow("deleted record shorter than its header")
        << good + record(0, 4, {}) << OV2_ERROR_LENGTH << "record at byte 18 too short for type 0";
    QTest::newRow("deleted record of length 0") << record(0, 0, {}) << OV2_ERROR_LENGTH << "length 0";
    // A skipper needs 21 bytes; 20 is refused by the length check before anything inside it is
    // read.
    QTest::newRow("skipper record shorter than itself")
        << record(1, 20, box) << OV2_ERROR_LENGTH << "too short for type 1: length 20, at least 21";
    // The record starts at 18 and its description at 18 + 13 = 31, which the message names.
    QTest::newRow("description without its NUL")
        << good + record(2, 17, int32le(1) + int32le(2) + "abcd") << OV2_ERROR_UNTERMINATED
        << "description at byte 31 has no NUL inside its record";
    // The NUL right after the record's 15 declared bytes does not count: the search for it stays
    // inside the record.
    QTest::newRow("NUL only past the record's end")
        << record(3, 15, int32le(1) + int32le(2) + "ab") + QByteArray(1, '\0') << OV2_ERROR_UNTERMINATED
        << "description at byte 13";
}

void TestOv2::rejectsMalformedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, message);

    // Loading first shows that a refused file also empties the list an earlier read left.
    loadGoodFile();
    QCOMPARE(readOv2(fixture(bytes).toLocal8Bit().constData()), code);
    // Messages are matched as substrings, so each row gives only the part it checks.
    QVERIFY2(QString::fromLatin1(ov2LastError()).contains(message), ov2LastError());
    // The offset on its own is the record's that the message names.
    QVERIFY(ov2LastErrorOffset() >= 0);
    QVERIFY2(QString::fromLatin1(ov2LastError()).contains(QStringLiteral("at byte %1").arg(ov2LastErrorOffset())),
             ov2LastError());
    // Nothing of a refused file is kept, not even the POIs before the fault.
    QCOMPARE(getOv2PoiCount(), 0);
    double latitude = 1;
    double longitude = 1;
    // Out of range on an empty list: the empty string comes back and both outputs are set to 0.0,
    // which is checked below after the visit.
    QCOMPARE(getOv2Poi(0, &latitude, &longitude), "");

    // Handed over POI by POI, the same file is refused before any is.
    int visits = 0;
    // A lambda without captures converts to the plain function pointer readOv2Each takes; it
    // counts calls and returns 0, which collect below also uses to mean go on.
    const auto visit = [](void* context, int32_t, const Ov2PoiRef*, int32_t) {
        ++*static_cast<int*>(context);
        return 0;
    };
    // A second copy of the bytes under a new file name, read this time through the callback.
    QCOMPARE(readOv2Each(fixture(bytes).toLocal8Bit().constData(), visit, &visits), code);
    QVERIFY2(QString::fromLatin1(ov2LastError()).contains(message), ov2LastError());
    // No call at all: the whole file is checked before the first POI is handed over.
    QCOMPARE(visits, 0);
    QCOMPARE(latitude, 0.0);
    QCOMPARE(longitude, 0.0);
}

void TestOv2::rejectsWhatIsNotAReadableFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");

    QTest::newRow("missing file") << QStringLiteral("missing.ov2") << OV2_ERROR_OPEN;
    // An empty name makes mDir.filePath give the folder itself, which cannot be read as a file.
    QTest::newRow("folder") << QString() << OV2_ERROR_OPEN;
}

void TestOv2::rejectsWhatIsNotAReadableFile()
{
    QFETCH(QString, path);
    QFETCH(int, code);

    loadGoodFile();
    QString full = mDir.filePath(path);
    QCOMPARE(readOv2(QFile::encodeName(full).constData()), code);
    // The message holds the path in the form QDir::cleanPath gives it, for the folder row too.
    QVERIFY2(QString::fromLocal8Bit(ov2LastError()).contains(QDir::cleanPath(full)), ov2LastError());
    // Opening fails before any record is seen, so there is no offset.
    QCOMPARE(ov2LastErrorOffset(), -1);
    QCOMPARE(getOv2PoiCount(), 0);

    loadGoodFile();
    // A null path is refused as an argument error, and it too empties the list.
    QCOMPARE(readOv2(nullptr), OV2_ERROR_ARGUMENT);
    QCOMPARE(getOv2PoiCount(), 0);
}

void TestOv2::outOfRangeIndexGivesEmptyPoi_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("-1") << -1;
    // The file below holds two POIs, so 2 is the first index past the end.
    QTest::newRow("count") << 2;
    QTest::newRow("INT32_MAX") << INT32_MAX;
    QTest::newRow("INT32_MIN") << INT32_MIN;
}

void TestOv2::outOfRangeIndexGivesEmptyPoi()
{
    QFETCH(int, index);

    // No loadGoodFile here: the two-POI file is read straight after init.
    QCOMPARE(readOv2(fixture(poiRecord(1, 2, "a") + poiRecord(3, 4, "b")).toLocal8Bit().constData()), OV2_OK);
    double latitude = 7;
    double longitude = 7;
    // The outputs start at 7 so that the zeroing can be seen.
    QCOMPARE(getOv2Poi(index, &latitude, &longitude), "");
    QCOMPARE(latitude, 0.0);
    QCOMPARE(longitude, 0.0);
    QCOMPARE(getOv2Poi(index, nullptr, nullptr), "");
    // Either output may be null on its own; "b" was written with longitude 4 units, that is
    // 0.00004 degrees.
    QCOMPARE(getOv2Poi(1, nullptr, &longitude), "b");
    QCOMPARE(longitude, 0.00004);
}

void TestOv2::bulkReadTakesARange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArrayList>("descriptions");

    // The three POIs hold "a", "bb" and "c"; POI n has latitude 1 + 2n and longitude 2 + 2n units,
    // as the loop in bulkReadTakesARange checks.
    QTest::newRow("all") << 0 << 3 << QByteArrayList{"a", "bb", "c"};
    QTest::newRow("middle") << 1 << 1 << QByteArrayList{"bb"};
    // A count past the end is cut to the POIs there are: from index 1, that leaves 2.
    QTest::newRow("past the end") << 1 << INT32_MAX << QByteArrayList{"bb", "c"};
    QTest::newRow("first at the count") << 3 << 1 << QByteArrayList{};
    // A negative first gives nothing rather than being moved to 0.
    QTest::newRow("negative first") << -1 << 2 << QByteArrayList{};
    QTest::newRow("no count") << 0 << 0 << QByteArrayList{};
}

void TestOv2::bulkReadTakesARange()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QByteArrayList, descriptions);

    const QByteArray bytes = poiRecord(1, 2, "a") + poiRecord(3, 4, "bb") + poiRecord(5, 6, "c");
    QCOMPARE(readOv2(fixture(bytes).toLocal8Bit().constData()), OV2_OK);
    // Zeroed so that the slot after the last one filled can be checked to be untouched.
    Ov2PoiRef refs[4] = {};
    QCOMPARE(getOv2Pois(first, count, refs), int(descriptions.size()));
    for (int i = 0; i < descriptions.size(); ++i) {
        QCOMPARE(QByteArray(refs[i].description, refs[i].length), descriptions[i]);
        QCOMPARE(refs[i].latitude, (1 + 2 * (first + i)) / 100000.0);
        QCOMPARE(refs[i].longitude, (2 + 2 * (first + i)) / 100000.0);
    }
    // The entry just after the filled ones keeps its null description: nothing is written beyond
    // the count returned.
    QCOMPARE(refs[descriptions.size()].description, nullptr);
    // A null output array gives 0.
    QCOMPARE(getOv2Pois(0, 1, nullptr), 0);
}

void TestOv2::initAndDeInitEmptyTheList()
{
    loadGoodFile();
    // deInitOv2 also empties the list, and a later loadGoodFile still works after it.
    QCOMPARE(deInitOv2(), OV2_OK);
    QCOMPARE(getOv2PoiCount(), 0);

    loadGoodFile();
    // A POI added by hand goes after the ones read, in the same list.
    QCOMPARE(addOv2Poi("added", 1.5, -2.25), OV2_OK);
    QCOMPARE(listedPois(), (QList<Poi>{{"earlier", 0.001, 0.002}, {"added", 1.5, -2.25}}));
    // initOv2 empties the list, whatever filled it.
    QCOMPARE(initOv2(), OV2_OK);
    QCOMPARE(getOv2PoiCount(), 0);
    QCOMPARE(getOv2Poi(0, nullptr, nullptr), "");
}

namespace {

// Collects what readOv2Each hands over; total stays -1 until the first call, and a stopAfter of -1
// never matches, since calls counts from 1.
struct Visits {
    QList<Poi> pois;
    int calls = 0;
    int total = -1;
    int stopAfter = -1;
};

// Callback for readOv2Each: appends each POI of the block and returns 1 on the call numbered
// stopAfter to end the read early, 0 otherwise.
int32_t collect(void* context, int32_t total, const Ov2PoiRef* pois, int32_t count)
{
    Visits& visits = *static_cast<Visits*>(context);
    ++visits.calls;
    visits.total = total;
    for (int i = 0; i < count; ++i)
        visits.pois.append({QByteArray(pois[i].description, pois[i].length), pois[i].latitude, pois[i].longitude});
    return visits.calls == visits.stopAfter ? 1 : 0;
}

// The same from readOv2Records, with each POI's extra bytes ("-" for none).
struct Records {
    // The "-" kept for a record without extra bytes keeps a simple record apart from an extended
    // one whose extra bytes are empty.
    QList<Poi> pois;
    QByteArrayList extras;
    int total = -1;
};

int32_t collectRecords(void* context, int32_t total, const Ov2PoiRecord* pois, int32_t count)
{
    Records& records = *static_cast<Records*>(context);
    records.total = total;
    for (int i = 0; i < count; ++i) {
        const Ov2PoiRecord& poi = pois[i];
        records.pois.append({QByteArray(poi.description, poi.length), poi.latitude, poi.longitude});
        records.extras.append(poi.extra ? QByteArray(poi.extra, poi.extraLength) : QByteArray("-"));
    }
    return 0;
}

}  // namespace

void TestOv2::visitHandsOverTheFileInBlocks()
{
    // One deleted record, one skipper holding one POI, then 2500 POIs: 2501 in all, every third
    // with a Latin-1 byte.
    QByteArray bytes = deletedRecord("gone") + skipperBlock(poiRecord(1, 2, "in a block"));
    for (int i = 0; i < 2500; ++i)
        bytes += poiRecord(i * 7 - 9000, 18000 - i, "POI " + QByteArray::number(i) + (i % 3 ? "" : " Caff\xe8"));
    const QString path = fixture(bytes);
    QCOMPARE(readOv2(path.toLocal8Bit().constData()), OV2_OK);
    const QList<Poi> listed = bulkPois();
    // The list from the bulk read is the reference that both visits below are compared against.
    QCOMPARE(listed.size(), 2501);

    Visits visits;
    QCOMPARE(readOv2Each(path.toLocal8Bit().constData(), collect, &visits), OV2_OK);
    QCOMPARE(visits.pois, listed);
    QCOMPARE(visits.total, 2501);
    // Three calls for 2501 POIs; the stopped read below shows that the first block holds 1024, so
    // the blocks are 1024, 1024 and 453.
    QCOMPARE(visits.calls, 3);
    // The library's own list is left as it was.
    QCOMPARE(getOv2PoiCount(), 2501);

    Visits stopped;
    stopped.stopAfter = 1;
    // Stopping from the callback is not an error: the read still returns OV2_OK.
    QCOMPARE(readOv2Each(path.toLocal8Bit().constData(), collect, &stopped), OV2_OK);
    QCOMPARE(stopped.calls, 1);
    QCOMPARE(stopped.pois, listed.mid(0, 1024));

    Visits none;
    // An empty file ends the read without a single call.
    QCOMPARE(readOv2Each(fixture({}).toLocal8Bit().constData(), collect, &none), OV2_OK);
    QCOMPARE(none.calls, 0);
}

void TestOv2::goodPartOfADamagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<Poi>>("pois");
    QTest::addColumn<QByteArrayList>("extras");

    const QByteArray roma = poiRecord(4190280, 1249640, "Roma"); // 18 bytes
    // Extended record: 13 header bytes, then 8 for "Firenze" and its NUL, then 23 extra bytes, 44
    // in all, so roma and firenze together make 62.
    const QByteArray firenze = poiRecord(4377000, 1125000, "Firenze", 3, QByteArray("ID-4711\0+39 055 123456\0", 23));
    const QByteArray both = roma + firenze; // 62 bytes
    const QList<Poi> read {{"Roma", 41.9028, 12.4964}, {"Firenze", 43.77, 11.25}};
    const QByteArrayList extras {"-", QByteArray("ID-4711\0+39 055 123456\0", 23)};
    // Sixteen bytes of box coordinates for the skipper records below.
    const QByteArray box = int32le(1800000) + int32le(900000) + int32le(-1800000) + int32le(-900000);

    // A lone zero byte at 62 is a type with no length; both POIs before it are handed over.
    QTest::newRow("trailing zero byte") << both + QByteArray(1, '\0') << OV2_ERROR_TRUNCATED << 62 << read << extras;
    QTest::newRow("last record cut short") << both + roma.chopped(1) << OV2_ERROR_TRUNCATED << 62 << read << extras;
    // Five bytes short inside Firenze's extra data: the fault is Firenze's record at 18, so only
    // Roma is handed over.
    QTest::newRow("extended record cut inside its extra data")
        << roma + firenze.chopped(5) << OV2_ERROR_TRUNCATED << 18 << read.mid(0, 1) << extras.mid(0, 1);
    // The skipper claims one byte more than the file holds; with the flag its contents are read on
    // and handed over, while the fault is still told at 0.
    QTest::newRow("skipper block one byte too long: its records are read on")
        << record(1, 21 + both.size() + 1, box) + both << OV2_ERROR_TRUNCATED << 0 << read << extras;
    // Roma is 18 bytes, the skipper record 21 and Firenze 44, so the type 7 record starts at 18 +
    // 21 + 44 = 83.
    QTest::newRow("nested skipper too long, then a record of no known type")
        << roma + record(1, 1000, box) + firenze + QByteArray("\x07\0\0\0\0", 5) << OV2_ERROR_RECORD_TYPE << 83 << read
        << extras;
    // The offset is the record's start, 62, not its description's at 75.
    QTest::newRow("description without its NUL")
        << both + record(2, 17, int32le(1) + int32le(2) + "abcd") << OV2_ERROR_UNTERMINATED << 62 << read << extras;
    QTest::newRow("record too short for its type")
        << roma + record(0, 2, {}) + firenze << OV2_ERROR_LENGTH << 18 << read.mid(0, 1) << extras.mid(0, 1);
    // deletedRecord("x") is 5 header bytes and one body byte, so the type 9 byte stands at 6 and
    // nothing comes before it to hand over.
    QTest::newRow("damage before any POI") << deletedRecord("x") + QByteArray(1, '\x09') + both << OV2_ERROR_RECORD_TYPE
                                           << 6 << QList<Poi> {} << QByteArrayList {};
}

// A damaged file hands over what stands before the damage when asked to, and nothing
// otherwise; the damage is told as without the flag.
void TestOv2::goodPartOfADamagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(int, offset);
    QFETCH(QList<Poi>, pois);
    QFETCH(QByteArrayList, extras);

    const QByteArray path = fixture(bytes).toLocal8Bit();
    Records records;
    // Handing over the good part does not turn the result into success: the fault's code comes
    // back.
    QCOMPARE(readOv2Records(path.constData(), OV2_READ_GOOD_PART, collectRecords, &records), code);
    QCOMPARE(ov2LastErrorOffset(), offset);
    QVERIFY2(QByteArray(ov2LastError()).contains("at byte " + QByteArray::number(offset)), ov2LastError());
    QCOMPARE(records.pois, pois);
    QCOMPARE(records.extras, extras);
    // total is -1 when the callback was never called.
    QCOMPARE(records.total, pois.isEmpty() ? -1 : int(pois.size()));

    // Without the flag the first fault refuses the file, a skipper block too long included.
    Records refused;
    // Flags of 0 ask for no good part: any fault refuses the file.
    const int32_t strict = readOv2Records(path.constData(), 0, collectRecords, &refused);
    QVERIFY(strict < 0);
    QCOMPARE(refused.total, -1);
    loadGoodFile();
    // readOv2 refuses the same file with the same code and leaves the list empty.
    QCOMPARE(readOv2(path.constData()), strict);
    QCOMPARE(getOv2PoiCount(), 0);
}

// A file of many megabytes, read a few at a time: records across every boundary, one
// POI longer than any window, blocks and deleted records; then the same file damaged far
// past its first megabytes.
void TestOv2::filesLongerThanAReadingWindow()
{
    QByteArray bytes;
    QList<Poi> expected;
    QList<int> starts;
    // Records where each POI starts, in the same order as expected, so starts[n] is POI n's
    // offset.
    auto add = [&](int i, const QByteArray& description) {
        starts << int(bytes.size());
        bytes += poiRecord(i, -i, description);
        expected.append({description, i / 100000.0, -i / 100000.0});
    };
    for (int i = 0; i < 250000; ++i) {
        // Descriptions from 0 to 149 bytes long, so records fall across any boundary.
        add(i, QByteArray((i * 37) % 150, char('a' + i % 26)));
        // A deleted record of up to 699 bytes after every 5000th POI.
        if (i % 5000 == 0)
            bytes += deletedRecord(QByteArray(i % 700, 'x'));
        // A second POI at i 120000 with a description of 6 MiB.
        if (i == 120000)
            add(i, QByteArray(6 << 20, 'L'));
        if (i % 70000 == 0) {
            // The POI inside a skipper block starts after the skipper's own 21 bytes.
            starts << int(bytes.size() + 21);
            bytes += skipperBlock(poiRecord(7, 8, "in a block"));
            expected.append({"in a block", 7 / 100000.0, 8 / 100000.0});
        }
    }
    const QByteArray path = fixture(bytes).toLocal8Bit();
    QCOMPARE(readOv2(path.constData()), OV2_OK);
    QCOMPARE(bulkPois(), expected);
    Visits visits;
    QCOMPARE(readOv2Each(path.constData(), collect, &visits), OV2_OK);
    QCOMPARE(visits.total, int(expected.size()));
    QVERIFY(visits.pois == expected);

    // Cut inside a record far on, and a record of no known type there: refused where it
    // starts, nothing handed over.
    const int far = starts[200000];
    QByteArray unknown = bytes;
    // Overwrites the type byte of POI 200000's record with 9, a type the reader does not know.
    unknown[far] = 9;
    // The first case keeps only 10 bytes of that record, fewer than its 13-byte header.
    for (const auto& [damaged, code] : {std::pair{bytes.left(far + 10), OV2_ERROR_TRUNCATED},
                                        {unknown, OV2_ERROR_RECORD_TYPE}}) {
        const QByteArray damagedPath = fixture(damaged).toLocal8Bit();
        QCOMPARE(readOv2(damagedPath.constData()), code);
        QCOMPARE(ov2LastErrorOffset(), far);
        Visits refused;
        QCOMPARE(readOv2Each(damagedPath.constData(), collect, &refused), code);
        QCOMPARE(ov2LastErrorOffset(), far);
        QCOMPARE(refused.calls, 0);
        // What stands before the damage is handed over when asked for.
        Records part;
        QCOMPARE(readOv2Records(damagedPath.constData(), OV2_READ_GOOD_PART, collectRecords, &part), code);
        QCOMPARE(ov2LastErrorOffset(), far);
        // Exactly the 200000 POIs before the damaged one are handed over.
        QCOMPARE(part.total, 200000);
        QVERIFY(part.pois == expected.mid(0, 200000));
    }
}

QTEST_GUILESS_MAIN(TestOv2)
#include "tst_ov2.moc"
