// Writing OV2 files through the library: exact bytes, positions that never
// move, refused POIs, and saves that fail without harming the old file.

#include "Ov2Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ov2test;

namespace {

// The four ways a save is made to fail in failedWriteKeepsTheOldFile; data rows carry them as int.
enum class Failure { ReadOnlyFolder, ReadOnlyFile, FileSizeLimit, MissingFolder };

QByteArray path8(const QString& path)
{
    // QFile::encodeName gives the name in the local 8-bit encoding that the library's path
    // arguments take.
    return QFile::encodeName(path);
}

// The positions of every record of a file written by the library, in units.
QList<QPair<qint32, qint32>> writtenUnits(const QByteArray& bytes)
{
    QList<QPair<qint32, qint32>> units;
    // Walks records by their length field until fewer than 13 bytes, one header, remain; each
    // record's latitude sits at offset 9 and its longitude at offset 5, and the pair puts latitude
    // first.
    for (qsizetype pos = 0; pos + 13 <= bytes.size();) {
        qint32 length = qFromLittleEndian<qint32>(bytes.constData() + pos + 1);
        units.append({qFromLittleEndian<qint32>(bytes.constData() + pos + 9),
            qFromLittleEndian<qint32>(bytes.constData() + pos + 5)});
        // The length counts the whole record, header included, so this steps to the next record's
        // type byte.
        pos += length;
    }
    return units;
}

// Runs as an ordinary user when the tests run as root, whom permissions do not stop.
class Unprivileged {
public:
    Unprivileged()
    {
        if (geteuid() == 0) {
            // The group goes first: once the effective user is no longer 0, setegid would no
            // longer be allowed. Id 65534 is used for both.
            mGroupDropped = setegid(65534) == 0;
            mUserDropped = seteuid(65534) == 0;
        }
    }
    // Restores the user first, for the same reason in reverse: only as root again can the group be
    // set back. Only what was dropped is restored.
    ~Unprivileged()
    {
        if (mUserDropped)
            (void)seteuid(0);
        if (mGroupDropped)
            (void)setegid(0);
    }

private:
    bool mGroupDropped = false;
    bool mUserDropped = false;
};

// A caller's POIs, handed to writeOv2Each block by block.
struct Source {
    std::vector<std::string> descriptions;
    std::vector<std::pair<double, double>> positions;
    int calls = 0;

    // Fills out with up to capacity POIs starting at index first and returns how many it gave; 0
    // once first reaches the end. The pointers point into descriptions, which must outlive the
    // write.
    static int32_t give(void* context, int32_t first, Ov2PoiRef* out, int32_t capacity)
    {
        auto& source = *static_cast<Source*>(context);
        ++source.calls;
        int32_t given = 0;
        for (size_t i = size_t(first); i < source.descriptions.size() && given < capacity; ++i, ++given) {
            const std::string& text = source.descriptions[i];
            // The length is given, not looked for, so a NUL inside a description reaches the
            // writer, which checks for it.
            out[given] = {text.data(), int32_t(text.size()), source.positions[i].first, source.positions[i].second};
        }
        return given;
    }
};

// count POIs whose positions move steadily with i; every seventh has a Latin-1 byte and " >06".
Source manyPois(int count)
{
    Source source;
    for (int i = 0; i < count; ++i) {
        source.descriptions.push_back("POI " + std::to_string(i) + (i % 7 ? "" : " Caff\xe8 >06"));
        source.positions.push_back({i * 0.00123 - 45, 170 - i * 0.0457});
    }
    return source;
}

// What readOv2Records handed over, kept to be handed to writeOv2Records.
struct Records {
    QByteArrayList descriptions;
    QByteArrayList extras;
    QList<bool> extended;
    QList<QPair<double, double>> positions;

    // Callback for readOv2Records: copies each block's POIs; a null extra pointer marks a simple
    // record, kept as extended false with empty extra bytes.
    static int32_t take(void* context, int32_t, const Ov2PoiRecord* pois, int32_t count)
    {
        auto& records = *static_cast<Records*>(context);
        for (int32_t i = 0; i < count; ++i) {
            records.descriptions.append(QByteArray(pois[i].description, pois[i].length));
            records.extras.append(QByteArray(pois[i].extra, pois[i].extra ? pois[i].extraLength : 0));
            records.extended.append(pois[i].extra != nullptr);
            records.positions.append({pois[i].latitude, pois[i].longitude});
        }
        return 0;
    }

    // Hands the kept POIs back to writeOv2Records block by block; the extra pointer is passed only
    // for extended records, so a simple record stays simple when written back.
    static int32_t give(void* context, int32_t first, Ov2PoiRecord* out, int32_t capacity)
    {
        auto& records = *static_cast<Records*>(context);
        int32_t given = 0;
        for (qsizetype i = first; i < records.descriptions.size() && given < capacity; ++i, ++given) {
            const QByteArray& extra = records.extras[i];
            out[given] = {records.descriptions[i].constData(), int32_t(records.descriptions[i].size()),
                records.positions[i].first, records.positions[i].second,
                records.extended[i] ? extra.constData() : nullptr, int32_t(extra.size())};
        }
        return given;
    }
};

} // namespace

class TestOv2Write : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesGoldenBytes();
    void roundsPositionsToNearestUnit_data();
    void roundsPositionsToNearestUnit();
    void openAndSaveNeverMovesAPoi();
    void roundTripIsByteIdentical();
    void extendedRecordsWrittenBackWhole();
    void writesDescriptionsWhole_data();
    void writesDescriptionsWhole();
    void refusedPoiBlocksTheWrite_data();
    void refusedPoiBlocksTheWrite();
    void writeEachGivesTheListsBytes();
    void writeEachRefusesABadPoi_data();
    void writeEachRefusesABadPoi();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void replacesExistingFileKeepingItsMode();
    void savesThroughALink();
    void savesOverTheLongestName();
    void rejectsUnusableTargets();

private:
    QString path(const QString& name) const { return mDir->filePath(name); }

    // Held by pointer so that init can put a fresh folder in its place for each test.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TestOv2Write::init()
{
    // A folder of its own for each test, so that each can list what is left in it.
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // Empties the library's list, so each test writes only what it adds.
    initOv2();
}

void TestOv2Write::writesGoldenBytes()
{
    // The second POI has negative positions and a Latin-1 byte, so the exact bytes check both the
    // sign and the unaltered text; the two records are 18 and 23 bytes.
    const QList<Poi> pois{{"Roma", 41.9028, 12.4964}, {"Caff\xe8 >06", -45.4642, -9.19}};
    addPois(pois);
    QCOMPARE(listedPois(), pois);
    QCOMPARE(writeOv2(path8(path("golden.ov2")).constData()), OV2_OK);
    QCOMPARE(ov2LastError(), "");
    QCOMPARE(readFile(path("golden.ov2")).toHex(' '),
        QByteArray("02 12 00 00 00 68 11 13 00 48 f0 3f 00 52 6f 6d 61 00 "
                   "02 17 00 00 00 28 fa f1 ff 8c a0 ba ff 43 61 66 66 e8 20 3e 30 36 00"));
    // Only the target is left: nothing temporary stays beside it after the save.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files), QStringList{"golden.ov2"});
}

void TestOv2Write::roundsPositionsToNearestUnit_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("units");

    // 43.123456 degrees is 4312345.6 units, rounding up to 4312346; 43.123454 is 4312345.4,
    // rounding down.
    QTest::newRow("up") << 43.123456 << 4312346;
    QTest::newRow("down") << 43.123454 << 4312345;
    // Negatives round to the nearest unit just as positives do, mirrored.
    QTest::newRow("negative, away from zero") << -43.123456 << -4312346;
    QTest::newRow("negative, towards zero") << -43.123454 << -4312345;
    // -0.4 units goes to 0, and -0.6 to -1.
    QTest::newRow("tiny negative to zero") << -0.000004 << 0;
    QTest::newRow("tiny negative to -1") << -0.000006 << -1;
    QTest::newRow("tiny positive to 1") << 0.000006 << 1;
    QTest::newRow("one unit below zero") << -0.00001 << -1;
    // 17999999.6 units round to a whole 18000000.
    QTest::newRow("a whole degree from below") << 179.999996 << 18000000;
    QTest::newRow("a whole degree from above, negative") << -179.999996 << -18000000;
    // The file's extremes are written exactly as INT32_MAX and INT32_MIN.
    QTest::newRow("largest the file holds") << 21474.83647 << INT32_MAX;
    QTest::newRow("smallest the file holds") << -21474.83648 << INT32_MIN;
}

void TestOv2Write::roundsPositionsToNearestUnit()
{
    QFETCH(double, degrees);
    QFETCH(int, units);

    // The value is tried as a latitude and as a longitude, each with 0 for the other.
    QCOMPARE(addOv2Poi("latitude", degrees, 0), OV2_OK);
    QCOMPARE(addOv2Poi("longitude", 0, degrees), OV2_OK);
    QCOMPARE(writeOv2(path8(path("r.ov2")).constData()), OV2_OK);
    QCOMPARE(writtenUnits(readFile(path("r.ov2"))), (QList<QPair<qint32, qint32>>{{units, 0}, {0, units}}));
}

// The program shows positions with six decimals and saves what it shows.
void TestOv2Write::openAndSaveNeverMovesAPoi()
{
    // Each unit is formatted to six decimals and parsed back, and the file must hold the very same
    // unit: unit 1 becomes "0.000010", then 0.00001, and must be written as 1 again.
    QList<QPair<qint32, qint32>> units;
    // Every longitude from -250000 to 250000 units, with a third of it, truncated, as the
    // latitude.
    for (qint32 u = -250000; u <= 250000; ++u)
        units.append({u / 3, u});
    // Then the whole longitude range in steps of 997 units, with half of it as the latitude.
    for (qint32 u = -18000000; u <= 18000000; u += 997)
        units.append({u / 2, u});
    for (const auto& [latitude, longitude] : units) {
        double shownLatitude = QString::number(latitude / 100000.0, 'f', 6).toDouble();
        double shownLongitude = QString::number(longitude / 100000.0, 'f', 6).toDouble();
        QCOMPARE(addOv2Poi("p", shownLatitude, shownLongitude), OV2_OK);
    }
    QCOMPARE(writeOv2(path8(path("sweep.ov2")).constData()), OV2_OK);
    QCOMPARE(writtenUnits(readFile(path("sweep.ov2"))), units);
}

void TestOv2Write::roundTripIsByteIdentical()
{
    const QByteArray thousand(1000, 'k');
    // Skipper blocks, deleted records and an extended record make up the file read; only their
    // POIs reach the list.
    const QByteArray original = skipperBlock(poiRecord(4190280, 1249640, "Roma >06 1234")
                                    + deletedRecord("old") + poiRecord(-1, 1, "", 3, QByteArray("id\0x\0", 5)))
        + deletedRecord({}) + skipperBlock(poiRecord(-3386880, -15120930, "Caff\xe8 \x9c\xff"))
        + poiRecord(INT32_MAX, INT32_MIN, thousand);
    QVERIFY(writeFile(path("original.ov2"), original));
    QCOMPARE(readOv2(path8(path("original.ov2")).constData()), OV2_OK);
    const QList<Poi> pois = listedPois();
    QCOMPARE(pois.size(), 4);

    // addPois starts the list afresh with the POIs given; a.ov2 holds four records, not eight.
    addPois(pois);
    QCOMPARE(writeOv2(path8(path("a.ov2")).constData()), OV2_OK);
    QCOMPARE(readOv2(path8(path("a.ov2")).constData()), OV2_OK);
    QCOMPARE(listedPois(), pois);
    addPois(listedPois());
    QCOMPARE(writeOv2(path8(path("b.ov2")).constData()), OV2_OK);

    // Only simple records come out: the extended POI is written back as type 2, because the list
    // was rebuilt from listedPois, which holds no extra bytes.
    const QByteArray expected = poiRecord(4190280, 1249640, "Roma >06 1234") + poiRecord(-1, 1, "")
        + poiRecord(-3386880, -15120930, "Caff\xe8 \x9c\xff") + poiRecord(INT32_MAX, INT32_MIN, thousand);
    QCOMPARE(readFile(path("a.ov2")).toHex(' '), expected.toHex(' '));
    // A second round trip changes nothing.
    QCOMPARE(readFile(path("b.ov2")), readFile(path("a.ov2")));
}

void TestOv2Write::writesDescriptionsWhole_data()
{
    QTest::addColumn<QByteArray>("description");

    QByteArray everyByte;
    // Every byte value but 0, which would end a description.
    for (int c = 1; c < 256; ++c)
        everyByte.append(char(c));
    QTest::newRow("every Latin-1 byte") << everyByte;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("1000 characters") << QByteArray(1000, 'd');
    QTest::newRow("larger than the write buffer") << QByteArray(3 << 20, '\xe9');
}

void TestOv2Write::writesDescriptionsWhole()
{
    QFETCH(QByteArray, description);

    addPois({{"before", 1, 2}, {description, -3, 4}, {"after", 5, -6}});
    QCOMPARE(writeOv2(path8(path("d.ov2")).constData()), OV2_OK);
    // Positions in whole degrees become units times 100000.
    const QByteArray expected = poiRecord(100000, 200000, "before") + poiRecord(-300000, 400000, description)
        + poiRecord(500000, -600000, "after");
    QVERIFY(readFile(path("d.ov2")) == expected);
    QCOMPARE(readOv2(path8(path("d.ov2")).constData()), OV2_OK);
    QCOMPARE(getOv2PoiCount(), 3);
    QVERIFY(QByteArray(getOv2Poi(1, nullptr, nullptr)) == description);
}

// An extended record's unique id and extra data are read and written back byte for byte,
// through the list and through the calls that take blocks; simple records stay simple.
void TestOv2Write::extendedRecordsWrittenBackWhole()
{
    const QByteArray idAndExtra("ID-4711\0+39 055 123456\0", 23);
    const QByteArray odd("\0\xff\x01", 3); // no unique id, then bytes no NUL ends
    // Five POIs: extended with an id and extra data, a simple one, extended with the odd bytes and
    // an empty description, extended with no extra bytes, and one at the extremes with 5000 extra
    // bytes.
    const QByteArray records = poiRecord(4377000, 1125000, "Caff\xe8 Firenze", 3, idAndExtra)
        + poiRecord(4190280, 1249640, "Roma") + poiRecord(-1, 1, "", 3, odd) + poiRecord(7, 8, "bare", 3)
        + poiRecord(INT32_MAX, INT32_MIN, QByteArray(1000, 'k'), 3, QByteArray(5000, 'x'));
    // Wrapped in a skipper block with a deleted record after it; the write-back must leave both
    // out and give exactly the records.
    QVERIFY(writeFile(path("original.ov2"), skipperBlock(records) + deletedRecord("old")));

    QCOMPARE(readOv2(path8(path("original.ov2")).constData()), OV2_OK);
    const QList<Poi> pois = listedPois();
    const QList<QByteArray> expected {idAndExtra, {}, odd, "", QByteArray(5000, 'x')};
    QList<QByteArray> extras;
    int32_t length = -1;
    for (int32_t i = 0; i < getOv2PoiCount(); ++i) {
        const char* extra = getOv2PoiExtra(i, &length);
        // Only the simple record at index 1 has no extra pointer; "bare" gives a present but empty
        // one.
        QCOMPARE(extra == nullptr, i == 1);
        extras.append(extra ? QByteArray(extra, length) : QByteArray());
    }
    QCOMPARE(extras, expected);
    // Past the end: null, with the length set to 0.
    QCOMPARE(getOv2PoiExtra(5, &length), nullptr);
    QCOMPARE(length, 0);
    // The length pointer may be null.
    QCOMPARE(getOv2PoiExtra(-1, nullptr), nullptr);

    initOv2();
    for (int i = 0; i < pois.size(); ++i) {
        const Poi& poi = pois[i];
        // Index 1 was simple and is added as such; all the others go through addOv2ExtendedPoi
        // with their exact extra bytes.
        QCOMPARE(i == 1 ? addOv2Poi(poi.description.constData(), poi.latitude, poi.longitude)
                        : addOv2ExtendedPoi(poi.description.constData(), poi.latitude, poi.longitude,
                            extras[i].constData(), int32_t(extras[i].size())),
            OV2_OK);
    }
    QCOMPARE(writeOv2(path8(path("list.ov2")).constData()), OV2_OK);
    QCOMPARE(readFile(path("list.ov2")).toHex(' '), records.toHex(' '));

    Records read;
    // Flags of 0: the file is whole, so the strict read must succeed.
    QCOMPARE(readOv2Records(path8(path("original.ov2")).constData(), 0, &Records::take, &read), OV2_OK);
    QCOMPARE(read.extras, expected);
    QCOMPARE(writeOv2Records(path8(path("blocks.ov2")).constData(), &Records::give, &read), OV2_OK);
    QCOMPARE(readFile(path("blocks.ov2")).toHex(' '), records.toHex(' '));

    // Extra bytes that are not there, or of no length, stop the write as a refused POI does.
    initOv2();
    // A null buffer is refused even with a length of 0, and so is a negative length; neither adds
    // a POI.
    QCOMPARE(addOv2ExtendedPoi("x", 1, 2, nullptr, 0), OV2_ERROR_ARGUMENT);
    QCOMPARE(addOv2ExtendedPoi("x", 1, 2, "id", -1), OV2_ERROR_ARGUMENT);
    QCOMPARE(getOv2PoiCount(), 0);
    // The list is empty, yet the refusals since initOv2 still make the write incomplete.
    QCOMPARE(writeOv2(path8(path("list.ov2")).constData()), OV2_ERROR_INCOMPLETE);
    // POI 2 now gets a description with a NUL inside it, which writeOv2Records refuses.
    read.extras[2] = "id";
    read.extended[2] = true;
    read.descriptions[2] = QByteArray("bad\0x", 5);
    QCOMPARE(writeOv2Records(path8(path("blocks.ov2")).constData(), &Records::give, &read), OV2_ERROR_ARGUMENT);
    // The refused write leaves blocks.ov2 as the earlier successful write made it.
    QCOMPARE(readFile(path("blocks.ov2")).toHex(' '), records.toHex(' '));
}

void TestOv2Write::refusedPoiBlocksTheWrite_data()
{
    QTest::addColumn<bool>("hasDescription");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("no description") << false << 1.0 << 2.0;
    QTest::newRow("latitude not a number") << true << qQNaN() << 2.0;
    QTest::newRow("longitude infinite") << true << 1.0 << -qInf();
    // 21474.83648 is one unit past INT32_MAX; -21474.8365 is -2147483650 units, two below
    // INT32_MIN.
    QTest::newRow("latitude beyond the file") << true << 21474.83648 << 2.0;
    QTest::newRow("longitude beyond the file") << true << 1.0 << -21474.8365;
}

void TestOv2Write::refusedPoiBlocksTheWrite()
{
    QFETCH(bool, hasDescription);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    const QByteArray old = poiRecord(1, 2, "old");
    QVERIFY(writeFile(path("keep.ov2"), old));
    QCOMPARE(addOv2Poi("good", 1, 2), OV2_OK);
    // The refused POI is not added; the good ones around it are.
    QCOMPARE(addOv2Poi(hasDescription ? "bad" : nullptr, latitude, longitude), OV2_ERROR_ARGUMENT);
    QVERIFY(*ov2LastError());
    QCOMPARE(getOv2PoiCount(), 1);
    QCOMPARE(addOv2Poi("good too", 3, 4), OV2_OK);

    // One POI refused since the list began makes the whole write fail, and keep.ov2 is not
    // touched.
    QCOMPARE(writeOv2(path8(path("keep.ov2")).constData()), OV2_ERROR_INCOMPLETE);
    // The message starts with the number of refused POIs.
    QVERIFY2(QByteArray(ov2LastError()).startsWith("1 POI"), ov2LastError());
    QCOMPARE(readFile(path("keep.ov2")), old);

    // addPois starts a fresh list, after which the write succeeds with only "good" in it.
    addPois({{"good", 1, 2}});
    QCOMPARE(writeOv2(path8(path("keep.ov2")).constData()), OV2_OK);
    QCOMPARE(readFile(path("keep.ov2")), poiRecord(100000, 200000, "good"));
}

void TestOv2Write::writeEachGivesTheListsBytes()
{
    // More than one block, and an empty source.
    Source source = manyPois(2500);
    for (size_t i = 0; i < source.descriptions.size(); ++i)
        QCOMPARE(addOv2Poi(source.descriptions[i].c_str(), source.positions[i].first, source.positions[i].second), OV2_OK);
    QCOMPARE(writeOv2(path8(path("list.ov2")).constData()), OV2_OK);
    QCOMPARE(writeOv2Each(path8(path("each.ov2")).constData(), &Source::give, &source), OV2_OK);
    QCOMPARE(readFile(path("each.ov2")), readFile(path("list.ov2")));
    // Three calls for 2500 POIs; writing from a Source leaves the library's list as it was.
    QCOMPARE(source.calls, 3);
    QCOMPARE(getOv2PoiCount(), 2500);

    Source none;
    QCOMPARE(writeOv2Each(path8(path("each.ov2")).constData(), &Source::give, &none), OV2_OK);
    // An empty source still writes, replacing the earlier file with an empty one.
    QCOMPARE(readFile(path("each.ov2")), QByteArray());
}

void TestOv2Write::writeEachRefusesABadPoi_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("NUL inside the description") << QByteArray("bad\0text", 8) << 1.0 << 2.0;
    QTest::newRow("latitude not a number") << QByteArray("bad") << qQNaN() << 2.0;
    QTest::newRow("longitude beyond the file") << QByteArray("bad") << 1.0 << -21474.8365;
}

void TestOv2Write::writeEachRefusesABadPoi()
{
    QFETCH(QByteArray, description);
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    const QByteArray old = poiRecord(1, 2, "old");
    QVERIFY(writeFile(path("keep.ov2"), old));
    Source source = manyPois(1500);
    // The bad POI sits well past the start of the source; the old file must still survive.
    source.descriptions[1200] = description.toStdString();
    source.positions[1200] = {latitude, longitude};
    QCOMPARE(writeOv2Each(path8(path("keep.ov2")).constData(), &Source::give, &source), OV2_ERROR_ARGUMENT);
    // The message names the index of the refused POI.
    QVERIFY2(QByteArray(ov2LastError()).contains("POI 1200"), ov2LastError());
    QCOMPARE(readFile(path("keep.ov2")), old);
    // Hidden files are included, so a temporary file left beside keep.ov2 would show.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.ov2"});
}

void TestOv2Write::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("failureCase");

    QTest::newRow("folder that cannot be written") << int(Failure::ReadOnlyFolder);
    QTest::newRow("read-only file in a folder that can be written") << int(Failure::ReadOnlyFile);
    QTest::newRow("disk full part way (file size limit)") << int(Failure::FileSizeLimit);
    QTest::newRow("folder that does not exist") << int(Failure::MissingFolder);
}

void TestOv2Write::failedWriteKeepsTheOldFile()
{
    QFETCH(int, failureCase);
    const auto failure = Failure(failureCase);

    QList<Poi> pois;
    // 2000 POIs of over 50 bytes each, far more than the 4096-byte file size limit below.
    for (int i = 0; i < 2000; ++i)
        pois.append({"a POI with a description of some length, number " + QByteArray::number(i), i / 100.0, -i / 50.0});
    addPois(pois);

    // The missing-folder row points into a folder that is never created, so no old file exists
    // there.
    const QString folder = failure == Failure::MissingFolder ? path("missing") : path("locked");
    if (failure != Failure::MissingFolder)
        QVERIFY(QDir(mDir->path()).mkdir("locked"));
    const QString target = folder + "/old.ov2";
    const QByteArray old = poiRecord(1, 2, "the file that was there");
    if (failure != Failure::MissingFolder)
        QVERIFY(writeFile(target, old));

    int result = OV2_OK;
    if (failure == Failure::ReadOnlyFolder || failure == Failure::ReadOnlyFile) {
        // Declared before Unprivileged, so it runs after the user is root again and gives the
        // folder back its write permission, which lets the temporary folder be removed.
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const auto everyone = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        // Takes write away from group and others on the test's own folder, leaving it to the owner
        // only.
        QVERIFY(QFile::setPermissions(mDir->path(), everyone | QFile::WriteOwner));
        const bool lockFolder = failure == Failure::ReadOnlyFolder;
        // Read-only folder row: no one may write into the folder. Read-only file row: the folder
        // is writable by all, but the target becomes readable only.
        QVERIFY(QFile::setPermissions(folder, lockFolder ? everyone : everyone | writable));
        if (!lockFolder)
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        Unprivileged user;
        // AT_EACCESS checks with the effective ids just set; if writing is still allowed, as for
        // root when the switch failed, the row cannot make the save fail and is skipped.
        if (faccessat(AT_FDCWD, QFile::encodeName(lockFolder ? folder : target).constData(), W_OK, AT_EACCESS) == 0)
            QSKIP("this user may write anywhere");
        result = writeOv2(path8(target).constData());
    } else if (failure == Failure::FileSizeLimit) {
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        // Any write past 4096 bytes fails.
        small.rlim_cur = 4096;
        // Going over the limit raises SIGXFSZ, which would end the test process; with it ignored,
        // the write call returns an error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        result = writeOv2(path8(target).constData());
        // The limit and the signal handler are put back at once, before the QCOMPARE calls below,
        // which could leave the function early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    } else {
        result = writeOv2(path8(target).constData());
    }

    // Every way of failing is told as a write error that names the target.
    QCOMPARE(result, OV2_ERROR_WRITE);
    QVERIFY2(QString::fromLocal8Bit(ov2LastError()).contains(target), ov2LastError());
    if (failure != Failure::MissingFolder) {
        QCOMPARE(readFile(target), old);
        // The folder holds only the old file: no temporary file stayed behind.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"old.ov2"});
    }
    // A failed save keeps the list.
    QCOMPARE(getOv2PoiCount(), 2000);
}

void TestOv2Write::replacesExistingFileKeepingItsMode()
{
    const QString target = path("mode.ov2");
    // The old file is far longer than the new one; the new content must replace it whole, with no
    // tail of the old left.
    QVERIFY(writeFile(target, QByteArray(100000, 'o')));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const auto mode = QFile::permissions(target);

    addPois({{"new", 1, 1}});
    QCOMPARE(writeOv2(path8(target).constData()), OV2_OK);
    QCOMPARE(readFile(target), poiRecord(100000, 100000, "new"));
    // The mode set above survives the replace.
    QCOMPARE(QFile::permissions(target), mode);
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mode.ov2"});
}

void TestOv2Write::savesThroughALink()
{
    QVERIFY(writeFile(path("real.ov2"), "old"));
    // link.ov2 is a symbolic link to real.ov2.
    QVERIFY(QFile::link(path("real.ov2"), path("link.ov2")));

    addPois({{"through the link", 1, 1}});
    QCOMPARE(writeOv2(path8(path("link.ov2")).constData()), OV2_OK);
    // The save goes through the link: the link stays a link, and the file it points at gets the
    // new bytes.
    QVERIFY(QFileInfo(path("link.ov2")).isSymLink());
    QCOMPARE(readFile(path("real.ov2")), poiRecord(100000, 100000, "through the link"));
}

// A name of 254 characters is legal; the temporary file beside it must still fit.
void TestOv2Write::savesOverTheLongestName()
{
    // 250 + 4 = 254 characters.
    const QString name = QString(250, QChar('n')) + ".ov2";
    QVERIFY(writeFile(path(name), "old"));

    addPois({{"kept under a long name", 1, 1}});
    QCOMPARE(writeOv2(path8(path(name)).constData()), OV2_OK);
    QCOMPARE(readFile(path(name)), poiRecord(100000, 100000, "kept under a long name"));
    // Only the long name remains afterwards.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestOv2Write::rejectsUnusableTargets()
{
    addPois({{"x", 1, 1}});
    // Null and empty paths are refused as argument errors.
    QCOMPARE(writeOv2(nullptr), OV2_ERROR_ARGUMENT);
    QCOMPARE(writeOv2(""), OV2_ERROR_ARGUMENT);

    QVERIFY(QDir(mDir->path()).mkdir("folder.ov2"));
    // A folder cannot be replaced by the file: write error, the folder stays, and nothing else
    // appears beside it.
    QCOMPARE(writeOv2(path8(path("folder.ov2")).constData()), OV2_ERROR_WRITE);
    QVERIFY(QFileInfo(path("folder.ov2")).isDir());
    QCOMPARE(QDir(mDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"folder.ov2"});
}

QTEST_GUILESS_MAIN(TestOv2Write)
#include "tst_ov2write.moc"
