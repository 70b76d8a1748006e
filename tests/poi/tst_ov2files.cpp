/*
 * Drives the OV2 open, import and save actions of an Applicazione window through an AppFixture
 * whose fake services hand out queued dialog answers and record the requests and messages they
 * receive. Each test starts from the fixture, window and temporary folder made in init. It builds
 * OV2 bytes with the helpers below, queues the file name or button each dialog should return,
 * calls the window's action, and then checks the rows, title, window menu, modified flag, messages
 * and bytes on disk. Answers must be queued before the call that uses them. The checks that run
 * the gpsbabel executable skip when it is not on the path.
 */
#include "ov2/Ov2Dylib.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/ListboxModel.h"
#include "platform/PoiColumn.h"
#include "poi/Ov2Files.h"
#include "poi/Ov2Reason.h"
#include "poi/PoiDocument.h"
#include "search/SearchDialog.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/FileBytes.h"
#include "support/TestMain.h"
#include "support/WindowRows.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

using enum PoiColumn::Index;

// One point as the tests write it: the description stays raw bytes, so non-ASCII bytes reach the
// file unchanged, and the coordinates are degrees that the helpers scale to 1/100000.
struct Poi {
    QByteArray description;  // Windows Latin-1, as in the file
    double latitude;
    double longitude;
};

// Encodes value as four little-endian bytes, the form every integer field of a record takes here;
// for example 22 becomes 16 00 00 00.
QByteArray int32le(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Simple (type 2) records: type, length, longitude and latitude in 1/100000 degree, text.
QByteArray ov2Bytes(const QList<Poi>& pois)
{
    // The stored length counts the whole record: 1 type byte, 4 length bytes and rest. For
    // "Colosseo", rest is 4 + 4 + 8 + 1 = 17 bytes, so the length field is 22 and the record takes
    // 22 bytes of the file.
    QByteArray bytes;
    for (const Poi& poi : pois) {
        // std::lround rounds to the nearest unit instead of truncating, so a product such as
        // 1249222.9999 still gives 1249223 for 12.49223 degrees.
        const QByteArray rest = int32le(qint32(std::lround(poi.longitude * 1e5))) +
                                int32le(qint32(std::lround(poi.latitude * 1e5))) + poi.description + '\0';
        bytes += char(2) + int32le(5 + rest.size()) + rest;
    }
    return bytes;
}

// An extended (type 3) record: what follows the description's NUL is the unique id and
// the extra data, each ended by a NUL.
QByteArray extendedBytes(const Poi& poi, const QByteArray& extra)
{
    // Same layout as a simple record except for type byte 3 and the extra bytes, which carry their
    // own NULs and follow the description's NUL; the length still counts everything, so 23 bytes
    // of extra add 23 to it.
    const QByteArray rest = int32le(qint32(std::lround(poi.longitude * 1e5)))
        + int32le(qint32(std::lround(poi.latitude * 1e5))) + poi.description + '\0' + extra;
    return char(3) + int32le(5 + rest.size()) + rest;
}

// Three points shared by many tests: short ASCII descriptions, the third holding a '>' and digits
// that must survive as part of the description.
const QList<Poi> kThree = {
    {"Colosseo", 41.89021, 12.49223},
    {"Duomo di Milano", 45.46421, 9.19193},
    {"Mole Antonelliana>011 8138511", 45.06903, 7.69327},
};

}  // namespace

// Each test slot runs between init and cleanup; a _data slot feeds rows to the slot of the same
// name.
class TestOv2Files : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openFillsRowsAndTitle();
    void openGivenFile();
    void openEmptyFile();
    void longDescriptionsGoOnTop();
    void latin1Descriptions();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void unreadableFile_data();
    void unreadableFile();
    void unreadableGivenFileLeavesWindowUntitled();
    void damagedFileGivesItsGoodPart_data();
    void damagedFileGivesItsGoodPart();
    void extendedRecordsKeepTheirFields();
    void fileCutWhileRead_data();
    void fileCutWhileRead();
    void openOverModifiedDocumentAsks_data();
    void openOverModifiedDocumentAsks();
    void clearModifiedDocumentAsks();
    void importKeepsUntitledAndRows();
    void saveWritesEveryRowAndClearsMarks();
    void saveRoundTripsBytes();
    void saveAsNamesAndTitles();
    void saveRefusesRowsOffTheGlobe_data();
    void saveRefusesRowsOffTheGlobe();
    void saveAsProposesTheDocumentsFolder();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void charactersLatin1Lacks();
    void backslashInFileName();
    void fileMenuSave();
    void gpsbabelReadsWhatWeSave();

private:
    // Writes pois as simple records into the temporary folder, replacing any file of that name,
    // and returns the full path.
    QString fixture(const QString& name, const QList<Poi>& pois)
    {
        const QString path = dir->filePath(name);
        FileBytes::Write(path, ov2Bytes(pois));
        return path;
    }
    // Opens kThree the way a user would: the queued path is what the fake open dialog returns to
    // ApriOv2. Tests that call it start from a window titled Roma.ov2 with three rows and one
    // recorded open request.
    QString openThree()
    {
        const QString path = fixture("Roma.ov2", kThree);
        f->services.openAnswers << path;
        w->ApriOv2();
        return path;
    }
    Listbox& list() { return *w->ListBox1(); }
    // One column of every row as text, in list order.
    QStringList column(int c) { return WindowRows::Column(list(), c); }

    // Owns the application, its fake services and the windows; recreated for each test.
    std::unique_ptr<AppFixture> f;
    // The fixture's first window, which most tests act on.
    Applicazione* w = nullptr;
    // Per-test folder for fixtures and saved files; a new one is made in each init.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestOv2Files::init()
{
    // The window comes from the fixture, so the fixture has to exist first.
    f = std::make_unique<AppFixture>();
    w = f->newWindow();
    dir = std::make_unique<QTemporaryDir>();
}

void TestOv2Files::cleanup()
{
    // Dropping the fixture also drops its recorded requests, messages and any answers left in the
    // queues, so nothing carries over to the next test; dir is replaced by the next init.
    f.reset();
}

void TestOv2Files::openFillsRowsAndTitle()
{
    const QString path = openThree();
    QCOMPARE(column(Description), (QStringList{"Colosseo", "Duomo di Milano", "Mole Antonelliana>011 8138511"}));
    QCOMPARE(column(Latitude), (QStringList{"41.89021", "45.46421", "45.06903"}));
    QCOMPARE(column(Longitude), (QStringList{"12.49223", "9.19193", "7.69327"}));
    QCOMPARE(column(Mod), (QStringList{"0", "0", "0"}));
    // Simple records hold no id, yet every row carries one, 36 characters long.
    QCOMPARE(column(Id).size(), 3);
    QCOMPARE(column(Id)[0].size(), 36);
    QCOMPARE(f->services.openRequests.size(), 1);
    QCOMPARE(f->services.openRequests[0].filter.Name, QString("tomtom/ov2"));
    QCOMPARE(f->services.openRequests[0].filter.Extensions, QString("ov2"));
    QCOMPARE(w->FileOv2Aperto(), path);
    QVERIFY(!w->Modificato());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Roma.ov2]"));
    QCOMPARE(f->windowMenuTexts(), QStringList{"Roma.ov2"});
    // Nothing is marked after opening, so the label reads 0 of 3.
    QCOMPARE(w->LabelSelezionati()->text(), Applicazione::lkMarked() + ":  0 / 3");
    QVERIFY(f->services.messages.isEmpty());
}

void TestOv2Files::openGivenFile()
{
    const QString path = fixture("Torino.ov2", kThree);
    Applicazione* opened = f->app.OpenNewWindow(path);
    QCOMPARE(opened->ListBox1()->ListCount(), 3);
    QCOMPARE(opened->FileOv2Aperto(), path);
    QCOMPARE(opened->windowTitle(), QString("Lumetra 1.4.0.5 [Torino.ov2]"));
    // OpenNewWindow adds a second window, so the menu lists the fixture's untitled window before
    // it.
    QCOMPARE(f->windowMenuTexts(), (QStringList{"senza nome.ov2", "Torino.ov2"}));

    // No file: nothing happens.
    w->ApriOv2DaFile(QString());
    QCOMPARE(list().ListCount(), 0);
    QVERIFY(w->FileOv2Aperto().isEmpty());
}

void TestOv2Files::openEmptyFile()
{
    // A zero-byte file is a valid empty document: it opens titled, with no rows and no message,
    // unlike the files cut short in unreadableFile.
    f->services.openAnswers << fixture("Vuoto.ov2", {});
    w->ApriOv2();
    QCOMPARE(list().ListCount(), 0);
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Vuoto.ov2]"));
    QVERIFY(f->services.messages.isEmpty());
}

void TestOv2Files::longDescriptionsGoOnTop()
{
    // Long ones at the top, later above earlier; short ones appended in order.
    QList<Poi> pois;
    QStringList top;
    QStringList bottom;
    // i % 4 != 1 makes three of every four descriptions long: i = 0, 2 and 3 get 60 'L's appended,
    // i = 1 gets "s". Prepending the long ones builds the expected top in reverse, so the list
    // starts with 1999 and its L's, while the short ones 1s, 5s, 9s and so on keep file order
    // below.
    for (int i = 0; i < 2000; ++i) {
        const bool isLong = i % 4 != 1;
        const QByteArray text = QByteArray::number(i) + (isLong ? QByteArray(60, 'L') : QByteArray("s"));
        pois << Poi{text, 45.0, 9.0};
        if (isLong)
            top.prepend(QString::fromLatin1(text));
        else
            bottom << QString::fromLatin1(text);
    }
    f->services.openAnswers << fixture("Lunghi.ov2", pois);
    w->ApriOv2();
    QCOMPARE(column(Description), top + bottom);
}

void TestOv2Files::latin1Descriptions()
{
    // Bytes 0x80, 0x93 and 0x94 decode through the Windows code page to €, “ and ”, while 0x81,
    // which has no character there, comes through as U+0081.
    f->services.openAnswers << fixture("Latin1.ov2", {{"Caf\xe9 \x80 \x93quoted\x94 \x81", 1, 2}});
    w->ApriOv2();
    QCOMPARE(list().Cell(0, Description), QString::fromUtf8("Café € “quoted” \xc2\x81"));

    // Written back byte for byte.
    const QString copy = dir->filePath("copy.ov2");
    // Save As writes the row back; equal bytes show the decoding is undone exactly, the unmapped
    // byte included.
    f->services.saveAnswers << copy;
    w->SalvaOv2ConNome();
    QCOMPARE(FileBytes::Read(copy), FileBytes::Read(dir->filePath("Latin1.ov2")));
    QVERIFY(f->services.messages.isEmpty());
}

void TestOv2Files::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("open") << 0;
    QTest::newRow("import") << 1;
    QTest::newRow("save as") << 2;
}

void TestOv2Files::cancelledDialogsChangeNothing()
{
    QFETCH(int, operation);
    const QString path = openThree();
    // A fourth row flagged as modified plus the modified flag, so a cancel that went ahead anyway
    // would show in the row count, the Mod column, the title's asterisk or the file's bytes.
    w->AggiungiPdiAllaLista("Nuovo", "1", "2", "1");
    w->setModificato(true);
    // Hex text of the file, so a mismatch prints readable bytes.
    const QString bytes = QString::fromLatin1(FileBytes::Read(path).toHex());
    switch (operation) {
    case 0:
        // With unsaved changes Open first asks; answering Alternate lets it reach the file dialog,
        // where the empty answer cancels.
        f->services.dialogAnswers << MessageDialog::Pressed::Alternate;
        f->services.openAnswers << QString();
        w->ApriOv2();
        break;
    case 1:
        f->services.openAnswers << QString();
        w->ImportaOv2();
        break;
    default:
        // An empty name from the save dialog is a cancel: nothing is written and the document
        // keeps Roma.ov2 as its file.
        f->services.saveAnswers << QString();
        w->SalvaOv2ConNome();
    }
    QCOMPARE(list().ListCount(), 4);
    QCOMPARE(list().Cell(3, Mod), QString("1"));
    QCOMPARE(w->FileOv2Aperto(), path);
    QVERIFY(w->Modificato());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Roma.ov2 *]"));
    QCOMPARE(QString::fromLatin1(FileBytes::Read(path).toHex()), bytes);
}

void TestOv2Files::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("import");
    // Damaged before its first POI: nothing of it can be read.
    const QByteArray truncated = ov2Bytes(kThree).left(20);
    QTest::newRow("open: missing") << QByteArray() << false << false;
    QTest::newRow("open: first record cut short") << truncated << true << false;
    // Type byte 9 followed by bytes that form no record; the explicit size keeps all 8 bytes.
    QTest::newRow("open: unknown record type") << QByteArray("\x09garbage", 8) << true << false;
    QTest::newRow("import: missing") << QByteArray() << false << true;
    QTest::newRow("import: first record cut short") << truncated << true << true;
}

void TestOv2Files::unreadableFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(bool, import);
    const QString good = openThree();
    const QString bad = dir->filePath("Rotto.ov2");
    // For the missing cases the file is simply never written.
    if (exists)
        FileBytes::Write(bad, bytes);
    f->services.openAnswers << bad;
    if (import)
        w->ImportaOv2();
    else
        w->ApriOv2();

    // Nothing of the document changes, so no later save can shorten the bad file.
    QCOMPARE(list().ListCount(), 3);
    QCOMPARE(w->FileOv2Aperto(), good);
    QVERIFY(!w->Modificato());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Roma.ov2]"));
    // The message names the file, then the library's reason.
    QCOMPARE(f->services.messages.size(), 1);
    // Filling the message with an empty reason gives the text up to the reason, so the real
    // message must start with it and carry more text after it.
    const QString named = PoiDocument::lkReadError().arg(bad, QString());
    QVERIFY2(f->services.messages[0].startsWith(named) && f->services.messages[0].size() > named.size(),
             qPrintable(f->services.messages[0]));
    QCOMPARE(QFile::exists(bad), exists);
    if (exists)
        QCOMPARE(FileBytes::Read(bad), bytes);
}

void TestOv2Files::unreadableGivenFileLeavesWindowUntitled()
{
    const QString bad = dir->filePath("Manca.ov2");
    // The path is never written, so opening it in a new window fails to read.
    Applicazione* opened = f->app.OpenNewWindow(bad);
    QCOMPARE(opened->ListBox1()->ListCount(), 0);
    QVERIFY(opened->FileOv2Aperto().isEmpty());
    QVERIFY(!opened->Modificato());
    QCOMPARE(opened->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2]"));
    // The failed window stays untitled like the fixture's own, so the menu lists two untitled
    // entries.
    QCOMPARE(f->windowMenuTexts(), (QStringList{"senza nome.ov2", "senza nome.ov2"}));
    QCOMPARE(f->services.messages.size(), 1);
    QVERIFY(f->services.messages[0].contains(bad));
}

void TestOv2Files::damagedFileGivesItsGoodPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("import");
    QList<Poi> pois;
    // Latitudes step by 0.001 from 45, so row i lies at 45 + i/1000 and the last row read can be
    // told by its latitude.
    for (int i = 0; i < 300; ++i)
        pois.append({"Punto " + QByteArray::number(i), 45 + i / 1000.0, 9.5});
    const QByteArray good = ov2Bytes(pois);
    // Offset where the last record starts: the whole file minus that one record's size.
    const int last = int(good.size() - ov2Bytes({pois.last()}).size());
    // Four coordinates at 180, 90, -180 and -90 degrees in 1/100000 degree, which follow the
    // block's type and length below.
    const QByteArray box = int32le(1800000) + int32le(900000) + int32le(-1800000) + int32le(-900000);
    // A type 1 block of 1 + 4 + 16 = 21 bytes whose length covers itself and every record plus one
    // byte more, so it claims one byte past the end of the file; the reason reports offset 0,
    // where the block starts, yet all 300 records are read.
    const QByteArray skipper = char(1) + int32le(21 + good.size() + 1) + box;
    const QByteArray zero(1, '\0');
    // A single zero byte after the 300 records is reported at its own offset, good.size().
    QTest::newRow("trailing zero byte") << good + zero << int(good.size()) << 300 << false;
    // Removing the last 3 bytes cuts the final record, so 299 are read and the reason points at
    // the offset where that record starts.
    QTest::newRow("last record cut short") << good.chopped(3) << last << 299 << false;
    QTest::newRow("skipper block one byte too long") << skipper + good << 0 << 300 << false;
    QTest::newRow("import: trailing zero byte") << good + zero << int(good.size()) << 300 << true;
    QTest::newRow("import: skipper block one byte too long") << skipper + good << 0 << 300 << true;
}

// What stands before the damage is the user's: it opens, but as an untitled document, so
// that no save puts it in the damaged file's place; the message says where and how many.
void TestOv2Files::damagedFileGivesItsGoodPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    QFETCH(int, read);
    QFETCH(bool, import);
    const QString good = openThree();
    const QString path = dir->filePath("Rotto.ov2");
    FileBytes::Write(path, bytes);
    f->services.openAnswers << path;
    if (import)
        w->ImportaOv2();
    else
        w->ApriOv2();

    // On import the window's three rows stay first, so the rows read from the file start at index
    // 3.
    const QStringList descriptions = column(Description).mid(import ? 3 : 0);
    QCOMPARE(descriptions.size(), read);
    QCOMPARE(descriptions.first(), QString("Punto 0"));
    QCOMPARE(descriptions.last(), QString("Punto %1").arg(read - 1));
    // The last row read follows the 45 + i/1000 rule, e.g. 45.299 when all 300 are read.
    QCOMPARE(list().Cell(list().ListCount() - 1, Latitude), QString::number(45 + (read - 1) / 1000.0));
    const QString reason = Ov2Reason::Text(OV2_ERROR_TRUNCATED, offset);
    QVERIFY(reason.contains(QString::number(offset)));
    // Exactly one message: the partly-read text for that count, filled with the path and the
    // truncation reason at the expected offset.
    QCOMPARE(f->services.messages,
        QStringList {(import ? Ov2Files::lkPartlyImported(read) : Ov2Files::lkPartlyOpened(read)).arg(path, reason)});
    QVERIFY(w->Modificato());
    // Opening leaves the document untitled; importing keeps the document's own file, Roma.ov2.
    QCOMPARE(w->FileOv2Aperto(), import ? good : QString());
    if (!import)
        QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2 *]"));
    // In both cases a save leaves the damaged file's bytes untouched.
    w->SalvaOv2();
    QCOMPARE(FileBytes::Read(path), bytes);
}

// An extended record's unique id and extra data stay with its row through edits, sorting
// and replacing, and go back into the file with it; rows added here are simple.
void TestOv2Files::extendedRecordsKeepTheirFields()
{
    // 8 bytes of id with its NUL and 15 of extra data with its NUL, 23 in all; the size is given
    // because the literal holds NULs.
    const QByteArray idAndExtra("ID-4711\0+39 055 123456\0", 23);
    const QByteArray odd("\0\xff\x01", 3); // no unique id, then bytes no NUL ends
    const QString path = dir->filePath("Estesi.ov2");
    FileBytes::Write(path,
        ov2Bytes({{"Bar Roma", 41.9, 12.5}}) + extendedBytes({"Caff\xe8 Firenze", 43.77, 11.25}, idAndExtra)
            + extendedBytes({"Napoli", 40.85, 14.27}, odd));
    f->services.openAnswers << path;
    w->ApriOv2();
    QCOMPARE(list().ListCount(), 3);

    // Direction -1 sorts descending by description, reversing file order, so both extended records
    // come first.
    list().setColumnSortDirection(Description, -1);
    list().setSortedColumn(Description);
    list().Sort();
    QCOMPARE(column(Description), (QStringList {"Napoli", "Caff\u00e8 Firenze", "Bar Roma"}));
    // Row 1 is now the extended Caffè record; changing its description and latitude must keep its
    // id and extra bytes.
    list().setCell(1, Description, QString::fromUtf8("Caffè Firenze centro"));
    list().setCell(1, Latitude, "43.77123");
    // The replacement through SearchDialog changes row 0, the other extended record.
    SearchDialog search(w);
    search.Lista = w->ListBox1();
    search.SostituisciParola("Napoli", "Napoli Est");
    QCOMPARE(list().Cell(0, Description), QString("Napoli Est"));
    w->AggiungiPdiAllaLista("Nuovo", "1", "2", "1");
    w->SalvaOv2();
    QVERIFY(!w->Modificato());

    // Expected file: rows in sorted order with the edited text and position, each extended record
    // with its own extra bytes, and Bar Roma and the added row as simple records.
    const QByteArray saved = extendedBytes({"Napoli Est", 40.85, 14.27}, odd)
        + extendedBytes({"Caff\xe8 Firenze centro", 43.77123, 11.25}, idAndExtra)
        + ov2Bytes({{"Bar Roma", 41.9, 12.5}, {"Nuovo", 1, 2}});
    QCOMPARE(FileBytes::Read(path).toHex(' '), saved.toHex(' '));

    // The library reads the fields back; an import into another document keeps them too.
    QCOMPARE(readOv2(QFile::encodeName(path).constData()), OV2_OK);
    int32_t length = 0;
    QCOMPARE(QByteArray(getOv2PoiExtra(1, &length), 23), idAndExtra);
    QCOMPARE(length, 23);
    QCOMPARE(getOv2PoiExtra(3, &length), nullptr);
    // Ends the direct library reading before a window imports the same file.
    deInitOv2();
    // A second window with one short row of its own; the import puts the file's rows after it and
    // Save As writes them all, so the copy is that row followed by the saved bytes.
    Applicazione* other = f->newWindow();
    other->AggiungiPdiAllaLista("Mio", "3", "4", "1");
    f->services.openAnswers << path;
    other->ImportaOv2();
    const QString copy = dir->filePath("Copia.ov2");
    f->services.saveAnswers << copy;
    other->SalvaOv2ConNome();
    QCOMPARE(FileBytes::Read(copy).toHex(' '), (ov2Bytes({{"Mio", 3, 4}}) + saved).toHex(' '));

    // GPSBabel, which keeps no unique id, reads every name and position of it.
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty())
        QSKIP("gpsbabel is not installed");
    QProcess babel;
    babel.start(gpsbabel, {"-i", "tomtom", "-f", path, "-o", "unicsv", "-F", "-"});
    QVERIFY(babel.waitForFinished(30000));
    QCOMPARE(babel.exitCode(), 0);
    // gpsbabel prints coordinates to six decimals and the names in file order; the id and extra
    // bytes do not keep it from reading any record.
    QCOMPARE(QString::fromUtf8(babel.readAllStandardOutput()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
        (QStringList {"No,Latitude,Longitude,Name", "1,40.850000,14.270000,\"Napoli Est\"",
            "2,43.771230,11.250000,\"Caff\u00e8 Firenze centro\"", "3,41.900000,12.500000,\"Bar Roma\"",
            "4,1.000000,2.000000,\"Nuovo\""}));
}

void TestOv2Files::fileCutWhileRead_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("open") << false;
    QTest::newRow("import") << true;
}

// Another program cuts the file after the reader checked it whole: the rows read before
// stay, but no save can put them in the file's place, and the message says so.
void TestOv2Files::fileCutWhileRead()
{
    QFETCH(bool, import);
    const QString good = openThree();
    QList<Poi> many;
    // 300000 records of at most 26 bytes each, several megabytes in all and well past the cut
    // point below.
    for (int i = 0; i < 300000; ++i)
        many.append({"Punto " + QByteArray::number(i), 45.0, 9.0});
    const QString path = fixture("Lungo.ov2", many);
    // Within a record, past the few megabytes the reader takes at a time.
    const qint64 cutAt = 6000003;
    bool cut = false;
    // The first modelAboutToBeReset during the read shrinks the file to cutAt; the flag records
    // that the resize worked and keeps any later reset from resizing again, and QVERIFY(cut) below
    // proves it happened.
    connect(&w->Document().Model(), &QAbstractItemModel::modelAboutToBeReset, this, [&] {
        if (!cut)
            cut = QFile::resize(path, cutAt);
    });
    f->services.openAnswers << path;
    if (import)
        w->ImportaOv2();
    else
        w->ApriOv2();
    QVERIFY(cut);

    // Rows that came from the file, not counting the window's three on import; some but not all of
    // them must be there.
    const int read = list().ListCount() - (import ? 3 : 0);
    QVERIFY2(read > 0 && read < many.size(), qPrintable(QString::number(read)));
    // The template is filled with the path and the byte 0x01 as reason, then split at that byte
    // into the text before and after the reason; the message must begin and end with those parts
    // and be longer than the filled template.
    const QString said = (import ? Ov2Files::lkPartlyImported(read) : Ov2Files::lkPartlyOpened(read)).arg(path, "\x01");
    QCOMPARE(f->services.messages.size(), 1);
    const QString& message = f->services.messages[0];
    QVERIFY2(message.startsWith(said.section('\x01', 0, 0)) && message.endsWith(said.section('\x01', 1))
            && message.size() > said.size(),
        qPrintable(message));
    QVERIFY(w->Modificato());
    if (import) {
        QCOMPARE(w->FileOv2Aperto(), good);
    } else {
        QVERIFY(w->FileOv2Aperto().isEmpty());
        QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2 *]"));
        // Saving the untitled document leaves the cut file at cutAt bytes and the document still
        // modified.
        w->SalvaOv2();
        QCOMPARE(QFileInfo(path).size(), cutAt);
        QVERIFY(w->Modificato());
    }
}

void TestOv2Files::openOverModifiedDocumentAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("cancel") << int(MessageDialog::Pressed::Cancel) << false;
    QTest::newRow("don't save") << int(MessageDialog::Pressed::Alternate) << true;
    QTest::newRow("save") << int(MessageDialog::Pressed::Action) << true;
}

void TestOv2Files::openOverModifiedDocumentAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    const QString first = openThree();
    w->AggiungiPdiAllaLista("Nuovo", "1", "2", "1");
    w->setModificato(true);
    const QString second = fixture("Napoli.ov2", {{"Vesuvio", 40.82, 14.42}});
    // The single dialog answer decides: Cancel stops before the file dialog, Alternate drops the
    // changes, Action saves them into the first file and then opens the second.
    f->services.dialogAnswers << MessageDialog::Pressed(answer);
    if (opened)
        f->services.openAnswers << second;
    w->ApriOv2();

    QCOMPARE(f->services.dialogs.size(), 1);
    // openThree made one request; a second appears only when opening goes on past the question.
    QCOMPARE(f->services.openRequests.size(), opened ? 2 : 1);
    QCOMPARE(w->FileOv2Aperto(), opened ? second : first);
    QCOMPARE(list().ListCount(), opened ? 1 : 4);
    QCOMPARE(w->Modificato(), !opened);
    QCOMPARE(w->windowTitle(), QString(opened ? "Lumetra 1.4.0.5 [Napoli.ov2]" : "Lumetra 1.4.0.5 [Roma.ov2 *]"));
    QCOMPARE(f->windowMenuTexts(), QStringList{opened ? "Napoli.ov2" : "Roma.ov2 *"});
    // Saving first wrote the new row into the old file.
    const bool saved = MessageDialog::Pressed(answer) == MessageDialog::Pressed::Action;
    QCOMPARE(FileBytes::Read(first).contains("Nuovo"), saved);
}

void TestOv2Files::clearModifiedDocumentAsks()
{
    openThree();
    w->setModificato(true);
    // Cancel keeps rows, file name and modified flag; the Alternate below drops the changes and
    // leaves an empty untitled window.
    f->services.dialogAnswers << MessageDialog::Pressed::Cancel;
    w->SvuotaElenco();
    QCOMPARE(list().ListCount(), 3);
    QVERIFY(w->Modificato());
    QVERIFY(!w->FileOv2Aperto().isEmpty());

    f->services.dialogAnswers << MessageDialog::Pressed::Alternate;
    w->SvuotaElenco();
    QCOMPARE(list().ListCount(), 0);
    QVERIFY(w->FileOv2Aperto().isEmpty());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2]"));
}

void TestOv2Files::importKeepsUntitledAndRows()
{
    w->AggiungiPdiAllaLista("Mio", "1", "2", "1");
    w->AggiungiPdiAllaLista(QString(60, 'x'), "3", "4", "1");
    f->services.openAnswers << fixture("Roma.ov2", kThree);
    w->ImportaOv2();
    // The document's rows come first, the 60-character one above "Mio", then the imported rows in
    // file order with Mod 0, while the document stays untitled and modified.
    QCOMPARE(column(Description),
             (QStringList{QString(60, 'x'), "Mio", "Colosseo", "Duomo di Milano", "Mole Antonelliana>011 8138511"}));
    QCOMPARE(column(Mod), (QStringList{"1", "1", "0", "0", "0"}));
    QVERIFY(w->FileOv2Aperto().isEmpty());
    QVERIFY(w->Modificato());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2 *]"));
    QCOMPARE(f->windowMenuTexts(), QStringList{"senza nome.ov2 *"});
    QCOMPARE(w->LabelSelezionati()->text(), Applicazione::lkMarked() + ":  0 / 5");
}

void TestOv2Files::saveWritesEveryRowAndClearsMarks()
{
    const QString path = openThree();
    list().setCellCheck(1, Description, true);  // marks are not saved: every row is
    w->AggiungiPdiAllaLista("Pantheon", "41.898611", "12.476873", "1");
    // Surrounding spaces and a leading plus still read as numbers, as the read-back values show.
    w->AggiungiPdiAllaLista("Blanks", " 43.00001 ", "+10.25", "1");
    w->setModificato(true);
    w->SalvaOv2();
    // Saving sets every Mod flag to 0 and, with a file name already set, asks for none.
    QCOMPARE(column(Mod), (QStringList{"0", "0", "0", "0", "0"}));
    QVERIFY(!w->Modificato());
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Roma.ov2]"));
    QVERIFY(f->services.saveRequests.isEmpty());
    QVERIFY(f->services.messages.isEmpty());

    // Read back: each position is the number its text reads as, to 1/100000 degree.
    Applicazione* again = f->app.OpenNewWindow(path);
    Listbox& read = *again->ListBox1();
    QCOMPARE(read.ListCount(), 5);
    QCOMPARE(read.Cell(3, Description), QString("Pantheon"));
    // 41.898611 scales to 4189861.1 and is stored as 4189861, so it reads back as 41.89861;
    // 12.476873 likewise gives 12.47687.
    QCOMPARE(read.Cell(3, Latitude), QString("41.89861"));
    QCOMPARE(read.Cell(3, Longitude), QString("12.47687"));
    QCOMPARE(read.Cell(4, Latitude), QString("43.00001"));
    QCOMPARE(read.Cell(4, Longitude), QString("10.25"));
}

void TestOv2Files::saveRoundTripsBytes()
{
    const QString path = openThree();
    const QByteArray before = FileBytes::Read(path);
    const QString copy = dir->filePath("Copia.ov2");
    f->services.saveAnswers << copy;
    w->SalvaOv2ConNome();
    // Rows opened from simple records are written back as the same bytes.
    QCOMPARE(FileBytes::Read(copy).toHex(), before.toHex());
}

void TestOv2Files::saveAsNamesAndTitles()
{
    w->AggiungiPdiAllaLista("Uno", "1", "2", "1");
    w->setModificato(true);
    const QString first = dir->filePath("Primo.ov2");
    f->services.saveAnswers << first;
    w->SalvaOv2ConNome();
    // Untitled, the proposed name is the untitled one; the second Save As proposes the current
    // file's name.
    QCOMPARE(f->services.saveRequests[0].defaultName, QString("senza nome.ov2"));
    QCOMPARE(f->services.saveRequests[0].filter.Name, QString("tomtom/ov2"));
    // MacType is four NUL characters.
    QCOMPARE(f->services.saveRequests[0].filter.MacType, QString(4, QChar(0)));
    QCOMPARE(w->FileOv2Aperto(), first);
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Primo.ov2]"));
    QCOMPARE(f->windowMenuTexts(), QStringList{"Primo.ov2"});

    const QString second = dir->filePath("Secondo.ov2");
    f->services.saveAnswers << second;
    w->SalvaOv2ConNome();
    QCOMPARE(f->services.saveRequests[1].defaultName, QString("Primo.ov2"));
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Secondo.ov2]"));
    QCOMPARE(f->windowMenuTexts(), QStringList{"Secondo.ov2"});
    QCOMPARE(FileBytes::Read(second), FileBytes::Read(first));
}

void TestOv2Files::saveRefusesRowsOffTheGlobe_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("save") << false;
    QTest::newRow("save as") << true;
}

// A row whose coordinate text is no number would be written at 0, and one off the globe
// makes readers refuse the whole file: no save until each is a position.
void TestOv2Files::saveRefusesRowsOffTheGlobe()
{
    QFETCH(bool, saveAs);
    const QString path = openThree();
    const QByteArray before = FileBytes::Read(path);
    // Rows 3 to 7: "43,5" and " 10.25abc" are not numbers, 120.3 is a latitude over 90 and -200 a
    // longitude under -180; only Fine passes, so 4 rows are refused.
    w->AggiungiPdiAllaLista("Comma", "43,5", "10.25", "1");
    w->AggiungiPdiAllaLista("Fine", "43.5", "10.25", "1");
    w->AggiungiPdiAllaLista("Letters", "43.5", " 10.25abc", "1");
    w->AggiungiPdiAllaLista("Swapped", "120.3", "45.5", "1");
    w->AggiungiPdiAllaLista("Far", "-90", "-200", "1");
    w->setModificato(true);
    if (saveAs)
        w->SalvaOv2ConNome();
    else
        w->SalvaOv2();
    QVERIFY(f->services.saveRequests.isEmpty());
    QCOMPARE(f->services.messages, QStringList {Ov2Files::lkNotCoordinates(4)});
    // The first refused row, index 3, is left as the only selection.
    QCOMPARE(list().ListIndex(), 3);
    QCOMPARE(list().SelCount(), 1);
    QCOMPARE(FileBytes::Read(path), before);
    QVERIFY(w->Modificato());
    QCOMPARE(column(Mod), (QStringList {"0", "0", "0", "1", "1", "1", "1", "1"}));

    // The edges of the globe are on it.
    list().setCell(3, Latitude, "43.5");
    list().setCell(5, Longitude, "10.25");
    list().setCell(6, Latitude, "90");
    list().setCell(6, Longitude, "-180");
    list().setCell(7, Longitude, "180");
    w->SalvaOv2();
    QVERIFY(!w->Modificato());
    QCOMPARE(f->services.messages.size(), 1);
}

// Save As opens where the document lives (home while untitled) and gives a bare name ".ov2".
void TestOv2Files::saveAsProposesTheDocumentsFolder()
{
    w->AggiungiPdiAllaLista("Uno", "1", "2", "1");
    // A name with no extension gets ".ov2" added; "Secondo.dat" below keeps its own.
    f->services.saveAnswers << dir->filePath("Primo");
    w->SalvaOv2ConNome();
    QCOMPARE(f->services.saveRequests[0].folder, QDir::homePath());
    QCOMPARE(f->services.saveRequests[0].extension, QString(".ov2"));
    QCOMPARE(w->FileOv2Aperto(), dir->filePath("Primo.ov2"));
    QVERIFY(QFile::exists(dir->filePath("Primo.ov2")));
    QVERIFY(!QFile::exists(dir->filePath("Primo")));

    f->services.saveAnswers << dir->filePath("Secondo.dat");
    w->SalvaOv2ConNome();
    // Once the document has a file, the dialog starts in that file's folder.
    QCOMPARE(f->services.saveRequests[1].folder, dir->path());
    QCOMPARE(w->FileOv2Aperto(), dir->filePath("Secondo.dat"));
    QCOMPARE(FileBytes::Read(dir->filePath("Secondo.dat")), FileBytes::Read(dir->filePath("Primo.ov2")));
}

void TestOv2Files::failedSaveKeepsEverything_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("latitude");
    QTest::newRow("save as: folder missing") << true << "1";
}

void TestOv2Files::failedSaveKeepsEverything()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, latitude);
    const QString path = openThree();
    const QByteArray before = FileBytes::Read(path);
    w->AggiungiPdiAllaLista("Nuovo", latitude, "2", "1");
    w->setModificato(true);
    // A file inside a folder that does not exist, so the write fails.
    const QString target = saveAs ? dir->filePath("manca/Nuovo.ov2") : path;
    if (saveAs) {
        f->services.saveAnswers << target;
        w->SalvaOv2ConNome();
    } else {
        w->SalvaOv2();
    }
    QCOMPARE(f->services.messages.size(), 1);
    QVERIFY(f->services.messages[0].contains(target));
    QCOMPARE(column(Mod), (QStringList{"0", "0", "0", "1"}));
    QVERIFY(w->Modificato());
    QCOMPARE(w->FileOv2Aperto(), path);
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Roma.ov2 *]"));
    QCOMPARE(FileBytes::Read(path), before);
    // No partial or new file is left beside Roma.ov2.
    QVERIFY(QDir(dir->path()).entryList(QDir::Files) == QStringList{"Roma.ov2"});
}

void TestOv2Files::charactersLatin1Lacks()
{
    // Ł and ź have no Windows Latin-1 byte and become '?', while ó stays as 0xF3; "Café €" fits
    // whole; the emoji, one character in two UTF-16 units, becomes a single '?'. Two rows needed a
    // replacement, hence the count of 2 in the message.
    w->AggiungiPdiAllaLista(QString::fromUtf8("Łódź"), "51.76", "19.45", "1");
    w->AggiungiPdiAllaLista(QString::fromUtf8("Café €"), "1", "2", "1");
    w->AggiungiPdiAllaLista(QString::fromUtf8("Pizza \xF0\x9F\x8D\x95"), "1", "2", "1");
    const QString path = dir->filePath("Polonia.ov2");
    f->services.saveAnswers << path;
    w->SalvaOv2ConNome();
    QCOMPARE(f->services.messages, QStringList {PoiDocument::lkLatin1Replaced(2)});
    QCOMPARE(FileBytes::Read(path), ov2Bytes({{"?\xf3" "d?", 51.76, 19.45}, {"Caf\xe9 \x80", 1, 2}, {"Pizza ?", 1, 2}}));
    // The rows keep their own text, and the document counts as saved.
    QCOMPARE(list().Cell(0, Description), QString::fromUtf8("Łódź"));
    QVERIFY(!w->Modificato());
}

void TestOv2Files::backslashInFileName()
{
    // The backslash is part of the file name: the title shows it and the save writes that same
    // file, not one named "ab.ov2".
    const QString path = fixture("a\\b.ov2", kThree);
    f->services.openAnswers << path;
    w->ApriOv2();
    QCOMPARE(list().ListCount(), 3);
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [a\\b.ov2]"));
    w->AggiungiPdiAllaLista("Nuovo", "1", "2", "1");
    w->SalvaOv2();
    QVERIFY(f->services.messages.isEmpty());
    QVERIFY(FileBytes::Read(path).contains("Nuovo"));
    QVERIFY(!QFile::exists(dir->filePath("ab.ov2")));
}

void TestOv2Files::fileMenuSave()
{
    w->AggiungiPdiAllaLista("Uno", "1", "2", "1");
    const QString path = dir->filePath("Menu.ov2");
    f->services.saveAnswers << path;
    // Untitled, FileSave goes through the save dialog and takes the queued name.
    QVERIFY(!w->HandleMenu("FileSave"));  // untitled: asks for a name
    QCOMPARE(f->services.saveRequests.size(), 1);
    QCOMPARE(w->FileOv2Aperto(), path);

    w->AggiungiPdiAllaLista("Due", "3", "4", "1");
    w->setModificato(true);
    QVERIFY(!w->HandleMenu("FileSave"));  // titled: writes without asking
    QCOMPARE(f->services.saveRequests.size(), 1);
    QVERIFY(FileBytes::Read(path).contains("Due"));
    QVERIFY(!w->Modificato());

    const QString other = dir->filePath("Altro.ov2");
    f->services.saveAnswers << other;
    // FileSaveAs shows the dialog even with a file set, proposing the current name.
    QVERIFY(!w->HandleMenu("FileSaveAs"));
    QCOMPARE(f->services.saveRequests.size(), 2);
    QCOMPARE(f->services.saveRequests[1].defaultName, QString("Menu.ov2"));
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [Altro.ov2]"));
}

void TestOv2Files::gpsbabelReadsWhatWeSave()
{
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty())
        QSKIP("gpsbabel is not installed");
    openThree();
    // A point south of the equator with a longitude over 100 puts a minus sign and a third integer
    // digit through the round trip.
    w->AggiungiPdiAllaLista("Nuovo", "-33.85678", "151.21529", "1");
    const QString path = dir->filePath("Babel.ov2");
    f->services.saveAnswers << path;
    w->SalvaOv2ConNome();

    QProcess babel;
    babel.start(gpsbabel, {"-i", "tomtom", "-f", path, "-o", "unicsv", "-F", "-"});
    QVERIFY(babel.waitForFinished(30000));
    QCOMPARE(babel.exitCode(), 0);
    QStringList lines = QString::fromUtf8(babel.readAllStandardOutput()).split(QRegularExpression("\r?\n"),
                                                                                Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.takeFirst(), QString("No,Latitude,Longitude,Name"));
    // Each output line gives number, latitude, longitude and quoted name; the positions are
    // compared as numbers, so gpsbabel's six-decimal form does not matter.
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(lines[row].section(',', 1, 1).toDouble(), list().Cell(row, Latitude).toDouble());
        QCOMPARE(lines[row].section(',', 2, 2).toDouble(), list().Cell(row, Longitude).toDouble());
        QCOMPARE(lines[row].section(',', 3), '"' + list().Cell(row, Description) + '"');
    }
}

LUMETRA_TEST_MAIN(TestOv2Files)

#include "tst_ov2files.moc"
