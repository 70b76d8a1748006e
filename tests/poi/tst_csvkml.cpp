/*
 * Tests the export of a window's POI list to CSV and KML, and the import of CSV into it, through
 * the scripted services of AppFixture. Each test gets a fresh fixture, one window and a temporary
 * folder from init. A test queues the paths the save and open dialogs should answer, then calls
 * SalvaCsv, SalvaKml or _FileImportCsv_Action. Afterwards it checks the bytes written, the rows in
 * ListBox1, and the requests and messages the fixture recorded. Two tests also hand the written
 * files to GDAL's ogrinfo and are skipped where it is not installed.
 */
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/RegularFile.h"
#include "poi/CsvFiles.h"
#include "poi/PoiDocument.h"
#include "shell/Translations.h"
#include "support/AppFixture.h"
#include "support/FileBytes.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestCsvKml : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportLineBytes();
    void exportTrimsAndDoesNotQuote();
    void exportNames_data();
    void exportNames();
    void emptyListShowsNoDialog();
    void exportsProposeFolderAndExtension();
    void exportReplacesWhatLatin1Lacks();
    void exportKeepsEachPoiOnOneLine();
    void countedTextsInBothLanguages_data();
    void countedTextsInBothLanguages();
    void exportFailureIsReported();
    void importLines_data();
    void importLines();
    void importKeepsSpacesAndAddsToRows();
    void importLeavesOutWhatIsNoPoi();
    void importFailureChangesNothing_data();
    void importFailureChangesNothing();
    void roundTrip();
    void kmlTree();
    void kmlUntitledNames();
    void kmlTextIsAlwaysWellFormed();
    void gdalReadsWhatWeWrite();
    void kmlDriverReadsNumbersAndLineBreaks();

private:
    // Arguments come as description, latitude, longitude, while a CSV line puts the longitude
    // first: addRow("Bar Roma", "45.5", "9.25") is written as 9.25,45.5,Bar Roma, followed by CR
    // LF.
    void addRow(const QString& d, const QString& lat, const QString& lon) { w->AggiungiPdiAllaLista(d, lat, lon, "0"); }
    QString exportCsv();
    void importCsv(const QByteArray& bytes);

    // Rebuilt by each init. cleanup drops only the fixture, which leaves w pointing at a window
    // that no longer exists, and dir lives on until the next init replaces it.
    std::unique_ptr<AppFixture> f;
    Applicazione* w = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestCsvKml::init()
{
    f = std::make_unique<AppFixture>();
    w = f->newWindow();
    dir = std::make_unique<QTemporaryDir>();
}

void TestCsvKml::cleanup()
{
    f.reset();
}

// The path is queued before SalvaCsv so that its save dialog takes it. It is returned whether or
// not anything was written, and callers read the file themselves.
QString TestCsvKml::exportCsv()
{
    const QString path = dir->filePath("out.csv");
    f->services.saveAnswers << path;
    w->SalvaCsv();
    return path;
}

// Every import in this file expects false from _FileImportCsv_Action, whether rows were added or
// the file was refused. A failing QVERIFY here returns from this helper only, so the calling test
// goes on to its own checks.
void TestCsvKml::importCsv(const QByteArray& bytes)
{
    const QString path = dir->filePath("in.csv");
    FileBytes::Write(path, bytes);
    f->services.openAnswers << path;
    QVERIFY(!w->_FileImportCsv_Action());
}

// Each POI becomes longitude, latitude, description and a trailing comma, ended by CR LF. Accented
// letters and the euro sign each take a single byte. The export does not mark the document as
// modified.
void TestCsvKml::exportLineBytes()
{
    addRow("Bar Roma", "45.5", "9.25");
    addRow("Caff\u00e8 \u20ac", "-1.000001", "179.999999");
    QCOMPARE(FileBytes::Read(exportCsv()), QByteArray("9.25,45.5,Bar Roma,\r\n179.999999,-1.000001,Caff\xe8 \x80,\r\n"));
    const auto& req = f->services.saveRequests.first();
    QCOMPARE(req.filter.Name, QString("garmin/csv"));
    QCOMPARE(req.filter.MacType, QString("CSV"));
    QCOMPARE(req.filter.Extensions, QString("csv"));
    QVERIFY(!w->Modificato());
}

// Blanks and the tab around each field are trimmed, but the quotes and the comma inside the
// description are written as they are, with no quoting. Read back, this line would give the
// description "Da \"Gino\"", as the "comma in description" import row shows.
void TestCsvKml::exportTrimsAndDoesNotQuote()
{
    addRow("  Da \"Gino\", pizza  ", " 45.5 ", "9.25\t");
    QCOMPARE(FileBytes::Read(exportCsv()), QByteArray("9.25,45.5,Da \"Gino\", pizza,\r\n"));
}

// The proposed name is the open file's name in lower case with its first ".ov2" replaced.
// "a.ov2.ov2" gives "a.csv.ov2", and a name with no ".ov2" is only lowered: "Punti.dat" gives
// "punti.dat" for both exports.
void TestCsvKml::exportNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("kml");
    QTest::newRow("untitled") << "" << "senza nome.csv" << "senza nome.kml";
    QTest::newRow("capitals") << "/tmp/Autovelox ITALIA.OV2" << "autovelox italia.csv" << "autovelox italia.kml";
    QTest::newRow("first .ov2 only") << "/tmp/a.ov2.ov2" << "a.csv.ov2" << "a.kml.ov2";
    QTest::newRow("no .ov2") << "/tmp/Punti.dat" << "punti.dat" << "punti.dat";
}

void TestCsvKml::exportNames()
{
    QFETCH(QString, file);
    QFETCH(QString, csv);
    QFETCH(QString, kml);
    addRow("x", "1", "2");
    w->Document().setFileOv2Aperto(file);
    // Two empty answers cancel both dialogs, so only the recorded requests are checked, not any
    // file.
    f->services.saveAnswers << QString() << QString();
    w->SalvaCsv();
    w->SalvaKml();
    QCOMPARE(f->services.saveRequests[0].defaultName, csv);
    QCOMPARE(f->services.saveRequests[1].defaultName, kml);
    QVERIFY(f->services.saveRequests[1].filter.Extensions.isEmpty());
}

// With no rows, neither export asks for a file at all.
void TestCsvKml::emptyListShowsNoDialog()
{
    w->SalvaCsv();
    w->SalvaKml();
    QVERIFY(f->services.saveRequests.isEmpty());
}

// Both exports open where the document lives (home while untitled) and give a bare name
// their extension.
void TestCsvKml::exportsProposeFolderAndExtension()
{
    addRow("Bar Roma", "45.5", "9.25");
    // Bare names, with no extension, are answered so that the exports must add ".csv" and ".kml"
    // themselves.
    f->services.saveAnswers << dir->filePath("lista") << dir->filePath("mappa");
    w->SalvaCsv();
    w->SalvaKml();
    QCOMPARE(FileBytes::Read(dir->filePath("lista.csv")), QByteArray("9.25,45.5,Bar Roma,\r\n"));
    QVERIFY(FileBytes::Read(dir->filePath("mappa.kml")).contains("<coordinates>9.25,45.5,0</coordinates>"));
    // Exactly these two files exist, so neither export also wrote a file under the bare name.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{"lista.csv", "mappa.kml"}));
    // While the document is untitled, both dialogs open in the home folder.
    for (const auto& request : f->services.saveRequests)
        QCOMPARE(request.folder, QDir::homePath());
    QCOMPARE(f->services.saveRequests[0].extension, QString(".csv"));
    QCOMPARE(f->services.saveRequests[1].extension, QString(".kml"));

    // Once the document has a path, both dialogs open in its folder, here "sub", even though that
    // folder was never created.
    w->Document().setFileOv2Aperto(dir->filePath("sub/Roma.ov2"));
    // A name that already has an extension keeps it, and lista.txt is written. The empty answer
    // cancels the KML export.
    f->services.saveAnswers << dir->filePath("lista.txt") << QString();
    w->SalvaCsv();
    w->SalvaKml();
    QCOMPARE(f->services.saveRequests[2].folder, dir->filePath("sub"));
    QCOMPARE(f->services.saveRequests[3].folder, dir->filePath("sub"));
    QVERIFY(QFile::exists(dir->filePath("lista.txt")));
}

// A character with no single byte becomes '?'. The expected count is 1 here, although two
// characters of one description were replaced.
void TestCsvKml::exportReplacesWhatLatin1Lacks()
{
    addRow("\u0141\u00f3d\u017a", "51.7", "19.4");
    addRow("Roma", "41.9", "12.5");
    QCOMPARE(FileBytes::Read(exportCsv()), QByteArray("19.4,51.7,?\xf3" "d?,\r\n12.5,41.9,Roma,\r\n"));
    QCOMPARE(f->services.messages, QStringList {PoiDocument::lkLatin1Replaced(1)});
}

// A line break inside a description would end its POI's line: an import would leave the
// rest out, or read it as a POI of its own.
void TestCsvKml::exportKeepsEachPoiOnOneLine()
{
    // Each CR LF, lone CR and lone LF counts as one break and becomes one blank. That gives 1 + 1
    // + 3 + 1 = 6 breaks, since the CR LF at the end of the last description is trimmed. Both
    // notices arrive as one message, joined by a space.
    addRow("Bar\r\nRoma", "45.5", "9.25");
    addRow("Caff\u00e8\nCitt\u00e0", "41.9", "12.5");
    addRow("Uno\rDue\r\rTre", "1", "2");
    addRow("x\n12.5,45.5,Injected", "43.7", "11.25");
    addRow("\u0141\u00f3d\u017a\r\n", "51.7", "19.4");
    QCOMPARE(FileBytes::Read(exportCsv()),
        QByteArray("9.25,45.5,Bar Roma,\r\n"
                   "12.5,41.9,Caff\xe8 Citt\xe0,\r\n"
                   "2,1,Uno Due  Tre,\r\n"
                   "11.25,43.7,x 12.5,45.5,Injected,\r\n"
                   "19.4,51.7,?\xf3"
                   "d?,\r\n"));
    // The break at the end is trimmed away, as blanks are: it is not counted.
    QCOMPARE(
        f->services.messages, QStringList {PoiDocument::lkLatin1Replaced(1) + ' ' + CsvFiles::lkLineBreaks(6)});
    QVERIFY(!w->Modificato());

    const QByteArray bytes = FileBytes::Read(dir->filePath("out.csv"));
    // A fresh window receives the import, and the fixture's message list keeps the single export
    // message.
    w = f->newWindow();
    importCsv(bytes);
    // All five POIs come back as five rows. The injected text stays in its description only up to
    // the next comma, so row 3 reads "x 12.5".
    QCOMPARE(w->ListBox1()->ListCount(), 5);
    QCOMPARE(w->ListBox1()->Cell(3, 0), QString("x 12.5"));
    // The import adds no message of its own to the one left by the export.
    QCOMPARE(f->services.messages.size(), 1);
}

// Each text has a form for one and a form for many, in English and in Italian, with the count
// written in front.
void TestCsvKml::countedTextsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("breaks");
    QTest::addColumn<QString>("shortLines");
    QTest::newRow("english, one") << "en" << 1
                                  << "1 line break was written as a blank, so that each POI stays on one line."
                                  << "1 line was not imported: it holds fewer than three fields (longitude, latitude, "
                                     "description).";
    QTest::newRow("english, many") << "en" << 12
                                   << "12 line breaks were written as blanks, so that each POI stays on one line."
                                   << "12 lines were not imported: they hold fewer than three fields (longitude, "
                                      "latitude, description).";
    QTest::newRow("italian, one")
        << "it" << 1
        << "1 interruzione di riga \u00e8 stata scritta come spazio, cos\u00ec che ogni PDI "
           "resti su una sola riga."
        << "1 riga non \u00e8 stata importata: ha meno di tre campi (longitudine, latitudine, "
           "descrizione).";
    QTest::newRow("italian, many") << "it" << 2
                                   << "2 interruzioni di riga sono state scritte come spazi, cos\u00ec che ogni PDI "
                                      "resti su una sola riga."
                                   << "2 righe non sono state importate: hanno meno di tre campi (longitudine, "
                                      "latitudine, descrizione).";
}

void TestCsvKml::countedTextsInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    QFETCH(QString, breaks);
    QFETCH(QString, shortLines);
    // The texts are read while a Translations object for the row's locale exists, and the expected
    // strings show that it picks their language.
    const Translations translations {QLocale(language)};
    QCOMPARE(CsvFiles::lkLineBreaks(count), breaks);
    QCOMPARE(CsvFiles::lkLinesTooShort(count), shortLines);
}

// The answered folder does not exist, so each export reports its own failure, and the message
// names the path.
void TestCsvKml::exportFailureIsReported()
{
    addRow("x", "1", "2");
    const QString bad = dir->filePath("missing/folder/out.csv");
    f->services.saveAnswers << bad << bad;
    w->SalvaCsv();
    w->SalvaKml();
    QCOMPARE(f->services.messages.size(), 2);
    QVERIFY(f->services.messages[0].contains(bad));
}

// The three kinds of line end all split lines. Blank lines and lines of two fields give no row. A
// comma ends the description, and quotes stay as characters. With a byte-order mark, or when the
// whole file is valid UTF-8, the file is read as UTF-8. Otherwise the whole file is read as
// Windows Latin-1, even when only one byte or a cut final character breaks UTF-8.
void TestCsvKml::importLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("CR LF, last line ended") << QByteArray("1,2,a,\r\n3,4,b,\r\n") << QStringList{"a", "b"};
    QTest::newRow("last line without end") << QByteArray("1,2,a\r\n3,4,b") << QStringList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("1,2,a\n3,4,b\n") << QStringList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("1,2,a\r3,4,b\r") << QStringList{"a", "b"};
    QTest::newRow("blank and short lines skipped") << QByteArray("\r\n1,2,a\r\n\r\n5,6\r\n3,4,b\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("comma in description") << QByteArray("1,2,Da Gino, pizza,\r\n") << QStringList{"Da Gino"};
    QTest::newRow("quote is a plain character") << QByteArray("1,2,\"Bar\",\r\n") << QStringList{"\"Bar\""};
    QTest::newRow("Latin-1 bytes") << QByteArray("1,2,Caff\xe8 \x80\r\n") << QStringList{"Caff\u00e8 \u20ac"};
    QTest::newRow("UTF-8 after a byte-order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "1,2,Caff\xC3\xA8 \xE2\x82\xAC \xE2\x80\x93 M\xC3\xBCller\r\n")
        << QStringList {"Caff\u00e8 \u20ac \u2013 M\u00fcller"};
    // What editors and spreadsheets write on Linux, beside what Windows programs write.
    QTest::newRow("UTF-8 without the mark")
        << QByteArray("1,2,Caff\xC3\xA8 Citt\xC3\xA0 \xE2\x82\xAC\r\n3,4,M\xC3\xBCller\r\n")
        << QStringList {"Caff\u00e8 Citt\u00e0 \u20ac", "M\u00fcller"};
    QTest::newRow("Windows Latin-1 with accents") << QByteArray("1,2,Caff\xE8 Citt\xE0 \x80\r\n3,4,M\xFCller\r\n")
                                                  << QStringList {"Caff\u00e8 Citt\u00e0 \u20ac", "M\u00fcller"};
    QTest::newRow("UTF-8 but for one byte is Windows Latin-1 throughout")
        << QByteArray("1,2,Caff\xC3\xA8\r\n3,4,Citt\xE0\r\n") << QStringList {"Caff\u00c3\u00a8", "Citt\u00e0"};
    QTest::newRow("UTF-8 cut inside its last character is Windows Latin-1")
        << QByteArray("1,2,Caff\xC3\xA8 \xE2\x82") << QStringList {"Caff\u00c3\u00a8 \u00e2\u201a"};
}

// Only column 0 of each row is compared. Every import row marks the document as modified and puts
// " *]" at the end of the title, the empty file included.
void TestCsvKml::importLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, descriptions);
    importCsv(bytes);
    QStringList got;
    for (int r = 0; r < w->ListBox1()->ListCount(); ++r)
        got << w->ListBox1()->Cell(r, 0);
    QCOMPARE(got, descriptions);
    QVERIFY(w->Modificato());
    QVERIFY(w->windowTitle().endsWith(" *]"));
}

// Unlike export, import keeps the blanks around each field. The new row goes after the existing
// one, and the open file's path is left as it was.
void TestCsvKml::importKeepsSpacesAndAddsToRows()
{
    addRow("first", "0", "0");
    w->Document().setFileOv2Aperto("/tmp/keep.ov2");
    importCsv(" 9.25 , 45.5 , Bar ,\r\n");
    Listbox& l = *w->ListBox1();
    QCOMPARE(l.ListCount(), 2);
    QCOMPARE(l.Cell(1, 0), QString(" Bar "));
    QCOMPARE(l.Cell(1, 1), QString(" 45.5 "));
    QCOMPARE(l.Cell(1, 2), QString(" 9.25 "));
    QCOMPARE(l.Cell(1, 4), QString("0"));
    // Column 3 of an imported row holds 36 characters, and column 4 holds the same "0" that addRow
    // passes.
    QCOMPARE(l.Cell(1, 3).size(), 36);
    QVERIFY(!l.CellCheck(1, 0));
    QCOMPARE(w->FileOv2Aperto(), QString("/tmp/keep.ov2"));
    QCOMPARE(f->services.openRequests.first().filter.Name, QString("csv"));
}

// A byte-order mark, quoted coordinates and a header line, as spreadsheets write them.
void TestCsvKml::importLeavesOutWhatIsNoPoi()
{
    // The header line and "east" are not numbers, 120.3 is no latitude, and 2000,3000 is off the
    // globe. These make the 4 skipped lines, and "1,2" makes the 1 short line. The blank line is
    // counted in neither.
    importCsv("\xEF\xBB\xBFLongitude,Latitude,Name\r\n"
              "9.25,\"45.5\",Bar\r\n"
              "\"12.5\",41.9,\"Roma\"\r\n"
              "\r\n"
              "east,41.9,x\r\n"
              "1,2\r\n"
              "45.5,120.3,swapped\r\n"
              "2000,3000,x\r\n"
              "-180,90,edge\r\n");
    Listbox& l = *w->ListBox1();
    QCOMPARE(l.ListCount(), 3);
    QCOMPARE(l.Cell(0, 0), QString("Bar"));
    QCOMPARE(l.Cell(0, 1), QString("45.5"));
    QCOMPARE(l.Cell(0, 2), QString("9.25"));
    // Quotes are taken from around numbers but left around a description, so "Roma" keeps them.
    QCOMPARE(l.Cell(1, 0), QString("\"Roma\""));
    QCOMPARE(l.Cell(1, 2), QString("12.5"));
    // -180,90 is accepted, so the limits themselves are on the globe.
    QCOMPARE(l.Cell(2, 0), QString("edge"));
    // Columns swapped, or a position off the globe, are left out like words; a line of
    // fewer than three fields has a reason of its own.
    QCOMPARE(
        f->services.messages, QStringList {CsvFiles::lkLinesSkipped(4) + ' ' + CsvFiles::lkLinesTooShort(1)});
    QVERIFY(w->Modificato());

    // With the mark alone before good lines, nothing is left out and nothing is said.
    f->services.messages.clear();
    // This import adds to the three rows already present, so its POI lands at row 3.
    importCsv("\xEF\xBB\xBF" "9.25,45.5,Bar\r\n");
    QCOMPARE(l.Cell(3, 2), QString("9.25"));
    QVERIFY(f->services.messages.isEmpty());
}

void TestCsvKml::importFailureChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("FIFO nobody writes to") << "fifo";
    QTest::newRow("endless device") << "device";
    QTest::newRow("folder") << "folder";
    QTest::newRow("read fails") << "unreadable";
}

// What is no regular file is refused at once: a FIFO would wait for a writer for good,
// /dev/zero would fill the memory.
void TestCsvKml::importFailureChangesNothing()
{
    QFETCH(QString, kind);
    // For "missing" this path is never created.
    QString path = dir->filePath("nowhere.csv");
    if (kind == "fifo") {
        path = dir->filePath("pipe.csv");
        // A FIFO that nothing opens for writing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
        path = "/dev/zero";
    } else if (kind == "folder") {
        path = dir->path();
    } else if (kind == "unreadable") {
        path = "/proc/self/mem"; // a regular file whose first page cannot be read
    }
    f->services.openAnswers << path;
    // Each refusal leaves the list empty and unmodified and gives exactly one message.
    QVERIFY(!w->_FileImportCsv_Action());
    QCOMPARE(w->ListBox1()->ListCount(), 0);
    QVERIFY(!w->Modificato());
    QCOMPARE(f->services.messages.size(), 1);
    // For these two kinds the path is a regular file or none at all, so the read error carries
    // some reason other than the not-regular text. The other kinds get exactly that text.
    if (kind == "missing" || kind == "unreadable")
        QVERIFY2(f->services.messages[0].startsWith(PoiDocument::lkReadError().arg(path, QString()))
                && !f->services.messages[0].endsWith(RegularFile::lkNotRegular()),
            qPrintable(f->services.messages[0]));
    else
        QCOMPARE(f->services.messages[0], PoiDocument::lkReadError().arg(path, RegularFile::lkNotRegular()));
}

void TestCsvKml::roundTrip()
{
    const QString longText(60, 'L');
    addRow(" Roma ", "41.9", "12.5");
    addRow(longText, "1", "2");  // long descriptions go to the top
    addRow("Milano", "45.46", "9.19");
    const QByteArray bytes = FileBytes::Read(exportCsv());
    Applicazione* other = f->newWindow();
    w = other;
    // w is switched first because importCsv works on w. The blanks around " Roma " were trimmed by
    // the export, so the row comes back as "Roma".
    importCsv(bytes);
    Listbox& l = *other->ListBox1();
    QCOMPARE(l.ListCount(), 3);
    QCOMPARE(l.Cell(0, 0), longText);
    QCOMPARE(l.Cell(1, 0), QString("Roma"));
    QCOMPARE(l.Cell(2, 0), QString("Milano"));
    QCOMPARE(l.Cell(2, 1), QString("45.46"));
}

void TestCsvKml::kmlTree()
{
    // XML's special characters in the description must survive escaping, and the blanks around the
    // coordinates are trimmed.
    addRow("A < B & \"C\"", " 45.5", "9.25 ");
    addRow("Roma", "41.9", "12.5");
    // The check mark does not keep a row out of the KML: both placemarks are written.
    w->ListBox1()->setCellCheck(1, 0, true);
    w->Document().setFileOv2Aperto("/tmp/Punti Roma.ov2");
    const QString path = dir->filePath("out.kml");
    f->services.saveAnswers << path;
    w->SalvaKml();
    const QByteArray bytes = FileBytes::Read(path);
    // The creator attribute must come before the namespace declaration in the bytes, which the DOM
    // check below cannot see.
    QVERIFY(bytes.indexOf("creator=") < bytes.indexOf("xmlns="));
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));
    const QDomElement kml = doc.documentElement();
    QCOMPARE(kml.tagName(), QString("kml"));
    QCOMPARE(kml.namespaceURI(), QString("http://earth.google.com/kml/2.0"));
    QCOMPARE(kml.attribute("creator"), QString("Lumetra 1.4.0.5 https://lumetra.example.org"));
    const QDomElement document = kml.firstChildElement("Document");
    // The document and folder take the open file's name with its ".ov2" kept, unlike the default
    // names proposed for the exports.
    QCOMPARE(document.firstChildElement("name").text(), QString("Punti Roma.ov2"));
    const QDomElement folder = document.firstChildElement("Folder");
    QCOMPARE(folder.firstChildElement("name").text(), QString("Punti Roma.ov2"));
    const QDomNodeList placemarks = folder.elementsByTagName("Placemark");
    QCOMPARE(placemarks.size(), 2);
    QCOMPARE(placemarks.at(0).firstChildElement("name").text(), QString("A < B & \"C\""));
    QCOMPARE(placemarks.at(0).firstChildElement("Point").firstChildElement("coordinates").text(),
             QString("9.25,45.5,0"));
    QCOMPARE(placemarks.at(1).firstChildElement("Point").firstChildElement("coordinates").text(),
             QString("12.5,41.9,0"));
    QVERIFY(!w->Modificato());
}

void TestCsvKml::kmlUntitledNames()
{
    addRow("x", "1", "2");
    const QString path = dir->filePath("u.kml");
    f->services.saveAnswers << path;
    w->SalvaKml();
    QDomDocument doc;
    QVERIFY(doc.setContent(FileBytes::Read(path)));
    // An untitled document is named "senza nome.ov2" inside the KML.
    QCOMPARE(doc.documentElement().firstChildElement("Document").firstChildElement("name").text(),
             QString("senza nome.ov2"));
}

void TestCsvKml::kmlTextIsAlwaysWellFormed()
{
    // A description read from a file may hold what XML cannot: it must not spoil the document.
    addRow(QString::fromUtf16(u"Pizza \U0001F355 ") + QChar(0x01) + QChar(0xD800), "1", "2");
    const QString path = dir->filePath("odd.kml");
    f->services.saveAnswers << path;
    w->SalvaKml();
    QDomDocument doc;
    QVERIFY(doc.setContent(FileBytes::Read(path)));
    const QString name = doc.documentElement().elementsByTagName("Placemark").at(0).firstChildElement("name").text();
    QCOMPARE(name, QString::fromUtf16(u"Pizza \U0001F355 \uFFFD\uFFFD"));
}

void TestCsvKml::gdalReadsWhatWeWrite()
{
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty())
        QSKIP("ogrinfo (gdal-bin) is not installed");
    addRow("Bar Roma", "45.5", "9.25");
    addRow("Caff\u00e8 & co", "-33.868", "151.209");
    const QString kml = dir->filePath("gdal.kml");
    f->services.saveAnswers << kml;
    w->SalvaKml();
    const QString csv = exportCsv();

    QProcess p;
    // -ro opens the file read-only and -al lists every layer with its features.
    p.start(ogrinfo, {"-ro", "-al", kml});
    QVERIFY(p.waitForFinished(60000));
    const QString kmlInfo = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(kmlInfo.contains("Feature Count: 2"), qPrintable(kmlInfo));
    QVERIFY(kmlInfo.contains("Name (String) = Bar Roma"));
    QVERIFY(kmlInfo.contains("Name (String) = Caff\u00e8 & co"));
    QVERIFY(kmlInfo.contains("POINT Z (9.25 45.5 0)"));
    QVERIFY(kmlInfo.contains("POINT Z (151.209 -33.868 0)"));

    // HEADERS=NO makes the first line data, so the fields are named field_1 to field_3, and
    // field_1 holds the longitude. The output is read as Latin-1, and only the ASCII row is
    // checked.
    p.start(ogrinfo, {"-ro", "-al", "-oo", "HEADERS=NO", csv});
    QVERIFY(p.waitForFinished(60000));
    const QString csvInfo = QString::fromLatin1(p.readAllStandardOutput());
    QVERIFY2(csvInfo.contains("Feature Count: 2"), qPrintable(csvInfo));
    QVERIFY(csvInfo.contains("field_1 (String) = 9.25"));
    QVERIFY(csvInfo.contains("field_2 (String) = 45.5"));
    QVERIFY(csvInfo.contains("field_3 (String) = Bar Roma"));
}

// GDAL's own KML driver reads a coordinate text with blanks or leading zeros as 0; an XML
// reader turns a CR written as it is into a line feed.
void TestCsvKml::kmlDriverReadsNumbersAndLineBreaks()
{
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty())
        QSKIP("ogrinfo (gdal-bin) is not installed");
    // The description holds CR LF, and the coordinates have blanks and leading zeros.
    addRow("Bar\r\nRoma", " 45.5", "9.25 ");
    addRow("Zeros", "043.5", "-07.25");
    const QString kml = dir->filePath("driver.kml");
    f->services.saveAnswers << kml;
    w->SalvaKml();
    // The coordinate text is written trimmed, so GDAL's driver does not read it as 0.
    QVERIFY(FileBytes::Read(kml).contains("<coordinates>9.25,45.5,0</coordinates>"));
    QDomDocument doc;
    QVERIFY(doc.setContent(FileBytes::Read(kml)));
    // The parsed name still holds CR LF, so the CR is not written as a bare character in the file.
    QCOMPARE(doc.documentElement().elementsByTagName("Placemark").at(0).firstChildElement("name").text(),
             QString("Bar\r\nRoma"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GDAL_SKIP=LIBKML leaves GDAL's own KML driver to open the file, and the next check confirms
    // that this driver was used.
    env.insert("GDAL_SKIP", "LIBKML");
    p.setProcessEnvironment(env);
    p.start(ogrinfo, {"-ro", "-al", kml});
    QVERIFY(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(info.contains("INFO: Open of `" + kml + "'\n      using driver `KML' successful."), qPrintable(info));
    QVERIFY2(info.contains("POINT Z (9.25 45.5 0)"), qPrintable(info));
    // "043.5" and "-07.25" were written without their leading zeros, so this driver reads them as
    // 43.5 and -7.25.
    QVERIFY2(info.contains("POINT Z (-7.25 43.5 0)"), qPrintable(info));
}

LUMETRA_TEST_MAIN(TestCsvKml)

#include "tst_csvkml.moc"
