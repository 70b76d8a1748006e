/*
 * Exercises the update check, the update download window and archive expansion against a local
 * TestHttpServer, whose address reaches the update code through an environment variable that init
 * sets. AppFixture's services answer dialogs, record messages and run modal windows through queued
 * handlers. The check fetches a version text and shows one dialog saying that an update is
 * available, that none is, or that the check failed and why. Choosing the action button downloads
 * an archive into a new folder on a temporary Desktop and expands it there. Archives are built
 * with libzip, or by hand when an entry's claimed size must differ from its data. Teardown cases
 * destroy windows and sockets mid-transfer, then wait briefly to see that no late signal reports
 * anything.
 */
#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/HTTPSocket.h"
#include "platform/ZipArchive.h"
#include "shell/AboutDialog.h"
#include "shell/DownloadUpdate.h"
#include "shell/UpdateCheck.h"
#include "support/AppFixture.h"
#include "support/TableTranslator.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

// A ZIP archive of the given entries (name -> content).
QByteArray makeZip(const QList<QPair<QString, QByteArray>>& entries)
{
    // The temporary directory lasts only for this call, so the archive is read back into memory
    // before the directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        // The final 0 tells libzip not to free the buffer, which belongs to entries and outlives
        // zip_close.
        zip_source_t* src = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry instead of failing.
        zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(z);  // reads the entries' bytes, still alive here
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// An entry of a hand-made archive: its content, stored, and the size the archive's
// directory claims for it, which may lie.
struct ZipEntry {
    QString name;
    QByteArray data;
    // The size the central directory gives as uncompressed. The local header and the stored bytes
    // use the real size of data.
    quint64 claimed;
};
using ZipEntries = QList<ZipEntry>;

// Computes a bitwise CRC-32, the checksum each stored entry's headers record. 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, so the polynomial is XORed in without a
// branch.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A ZIP archive whose central directory claims each entry's size, in a ZIP64 field when
// it does not fit in 32 bits.
QByteArray makeZipClaiming(const ZipEntries& entries)
{
    QByteArray zip;
    QByteArray directory;
    // Appends value in little-endian order, low byte first. For example, put(out, 0x1234, 2)
    // appends 0x34 and then 0x12.
    const auto put = [](QByteArray& out, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
    };
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        const quint32 crc = crc32(e.data);
        // A claim of 0xffffffff or more cannot fit the 32-bit field: that field is set to all ones
        // and the value goes into an extra field.
        const bool wide = e.claimed >= 0xffffffffu;
        put(directory, 0x02014b50, 4);
        put(directory, 45, 2); // made by
        put(directory, 45, 2); // needed
        put(directory, 0, 4); // flags, stored
        put(directory, 0x00210000, 4); // 1 January 1980
        put(directory, crc, 4);
        // The compressed size is the real one, because entries are stored uncompressed.
        put(directory, e.data.size(), 4);
        put(directory, wide ? 0xffffffffu : e.claimed, 4);
        put(directory, name.size(), 2);
        // An extra-field length of 12 is a 2-byte tag, a 2-byte size and the 8-byte value.
        put(directory, wide ? 12 : 0, 2);
        put(directory, 0, 10); // comment, disk, attributes
        // The offset of this entry's local header, which is the archive's length before that
        // header is appended below.
        put(directory, zip.size(), 4);
        directory += name;
        if (wide) {
            // Tag 1 with an 8-byte payload carries the claimed uncompressed size.
            put(directory, 1, 2);
            put(directory, 8, 2);
            put(directory, e.claimed, 8);
        }
        // The local header repeats the real size in both size fields, so only the central
        // directory's claim can differ from the data.
        put(zip, 0x04034b50, 4);
        put(zip, 45, 2);
        put(zip, 0, 4);
        put(zip, 0x00210000, 4);
        put(zip, crc, 4);
        put(zip, e.data.size(), 4);
        put(zip, e.data.size(), 4);
        put(zip, name.size(), 2);
        put(zip, 0, 2);
        zip += name + e.data;
    }
    // The directory follows the last entry's data; its offset and size go into the end record.
    const qsizetype directoryAt = zip.size();
    zip += directory;
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4);
    // Entries on this disk and entries in total, the same number for a single-disk archive.
    put(zip, entries.size(), 2);
    put(zip, entries.size(), 2);
    put(zip, directory.size(), 4);
    put(zip, directoryAt, 4);
    // Zero-length archive comment.
    put(zip, 0, 2);
    return zip;
}

// Every file and folder under path, relative to it.
QStringList filesUnder(const QString& path)
{
    QStringList found;
    // Hidden entries are included, so a leftover dot file would show; sorting makes the list
    // independent of directory order.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(path).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Drives a modal window shown through the services until it closes by itself.
int runUntilClosed(QDialog& dialog)
{
    // Shows the dialog without a modal loop and spins events until it hides itself, failing after
    // 15 seconds. The dialog's result then stands in for the modal call's return.
    dialog.show();
    if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 15000))
        QTest::qFail("the window did not close", __FILE__, __LINE__);
    return dialog.result();
}

}  // namespace

// Registers ZipEntries so that it can be a test-data column.
Q_DECLARE_METATYPE(ZipEntries)

class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void noNetworkAsksNobody();
    void noServerAsksNobody();
    void versions_data();
    void versions();
    void failedChecks_data();
    void failedChecks();
    void dialogSetUp();
    void timeOut();
    void endlessAnswer();
    void cutAnswer();
    void alternateButtonOpensNothing();
    void download_data();
    void download();
    void missingDesktop();
    void expandNeverReplacesFiles();
    void expandBound_data();
    void expandBound();
    void downloadErrors_data();
    void downloadErrors();
    void cutDownload();
    void closingDuringDownloadReportsNothing();
    void stalledDownloadCancelled();
    void teardownWhileDownloading();
    void socketTeardownRaisesNothing();
    void modalWindowsBlockTheDocument();
    void aboutBox();

private:
    // Maps message keys to short words such as available and none, so tests compare those words
    // instead of whole sentences.
    std::unique_ptr<TableTranslator> mTexts;
    // A fresh fixture for each test, rebuilt in init.
    std::unique_ptr<AppFixture> f;
    // Rebuilt for each test; a test resets it to leave the port refusing connections.
    std::unique_ptr<TestHttpServer> server;
    // The temporary folder the services report as the Desktop; init empties and recreates it.
    QTemporaryDir desktop;
};

void TestUpdate::initTestCase()
{
    // The running version that server answers are compared with, which also appears in dialog
    // titles.
    QCoreApplication::setApplicationVersion("1.4.0.5");
    mTexts = std::make_unique<TableTranslator>(QHash<QString, QString>{{"App.lkUpdates1", "available"},
                                                                       {"App.lkUpdates3", "none"},
                                                                       {"App.lkUpdatesError1", "offline"},
                                                                       {"DownloadUpdate.lkDownloadError", "failed"},
                                                                       {"DownloadUpdate.lkDownloadCompleted", "done"}});
    QCoreApplication::installTranslator(mTexts.get());
    // Static UpdateCheck settings shared by all tests; any test that lowers timeoutSeconds sets it
    // back to 60.
    UpdateCheck::timeoutSeconds = 60;
    UpdateCheck::expandWaitMilliseconds = 300;
}

void TestUpdate::init()
{
    // The previous test's fixture is torn down while its server still exists, before the new
    // server is made.
    f.reset();
    server = std::make_unique<TestHttpServer>();
    f = std::make_unique<AppFixture>();
    f->services.desktopFolder = desktop.path();
    // Launching a downloaded archive expands it beside itself, so the download test can look for
    // the expanded files.
    f->services.onLaunch = [](const QString& path) {
        return ZipArchive::Expand(path, QFileInfo(path).absolutePath(), nullptr);
    };
    // Empties the Desktop folder the previous test may have filled.
    QDir(desktop.path()).removeRecursively();
    QDir().mkpath(desktop.path());
    // Points the update code at this test's local server.
    qputenv("LUMETRA_SERVER", server->address().toUtf8());
}

void TestUpdate::noNetworkAsksNobody()
{
    // With the network reported down, the check shows the offline message and makes no request.
    f->services.networkConnected = false;
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    UpdateCheck::ControllaAggiornamenti();
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, QString("offline"));
    QVERIFY(server->requests.isEmpty());
}

// With no maker's server the check says it cannot reach one, not that the machine is offline.
void TestUpdate::noServerAsksNobody()
{
    // An empty server setting means that no server is configured.
    qputenv("LUMETRA_SERVER", "");
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    f->app._FileControllaaggiornamenti_Action();
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, UpdateCheck::lkCheckFailed());
    QCOMPARE(f->services.dialogs[0].Explanation,
        QString("the update server cannot be reached: none is configured (LUMETRA_SERVER)."));
    // A failed check offers no alternate button.
    QVERIFY(!f->services.dialogs[0].AlternateActionButton.Visible);
    QVERIFY(server->requests.isEmpty());
}

void TestUpdate::versions_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer") << QByteArray("1.4.0.6") << "available";
    QTest::newRow("same") << QByteArray("1.4.0.5") << "none";
    QTest::newRow("newer by number") << QByteArray("1.4.0.10") << "available";
    QTest::newRow("major") << QByteArray("2") << "available";
    QTest::newRow("same with line break") << QByteArray("1.4.0.5\r\n") << "none";
    QTest::newRow("older") << QByteArray("1.3.9") << "none";
}

void TestUpdate::versions()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    server->route("/public/software/lumetra.txt", {200, body});
    f->services.dialogAnswers << MessageDialog::Pressed::Cancel;
    UpdateCheck::ControllaAggiornamenti();
    // Exactly one request is made, to the version file.
    QCOMPARE(server->requests, QStringList{"/public/software/lumetra.txt"});
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, message);
}

void TestUpdate::failedChecks_data()
{
    QTest::addColumn<int>("status");  // 0: nobody listens
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("why");
    QTest::newRow("not found") << 404 << QByteArray("1.4.0.9") << "the server answered with HTTP status 404.";
    QTest::newRow("server error") << 500 << QByteArray("oops") << "the server answered with HTTP status 500.";
    QTest::newRow("server down") << 0 << QByteArray() << "the server refused the connection.";
    QTest::newRow("error page") << 200 << QByteArray("<html><body>2.0</body></html>")
                                << "the server's answer is not a version number.";
    QTest::newRow("empty") << 200 << QByteArray() << "the server's answer is not a version number.";
    // 5000 spaces ahead of the version exceed the length a version text may have, so the size
    // alone fails the check.
    QTest::newRow("long answer") << 200 << QByteArray(5000, ' ') + "1.4.0.9"
                                 << "the answer is too large.";
    // A large error body still yields the HTTP status as the reason, not its size.
    QTest::newRow("long error page") << 404 << QByteArray(100000, 'x') << "the server answered with HTTP status 404.";
}

// A check that got no version says it failed, and why; never that all is up to date.
void TestUpdate::failedChecks()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, why);
    server->route("/public/software/lumetra.txt", {status, body});
    // Dropping the server after routing leaves its port unanswered, which the check sees as a
    // refused connection.
    if (status == 0)
        server.reset();
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    UpdateCheck::ControllaAggiornamenti();
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, UpdateCheck::lkCheckFailed());
    QCOMPARE(f->services.dialogs[0].Explanation, why);
    QVERIFY(!f->services.dialogs[0].AlternateActionButton.Visible);
}

void TestUpdate::dialogSetUp()
{
    // Version 9 is newer than the running one, so the dialog offers a download.
    server->route("/public/software/lumetra.txt", {200, "9"});
    f->services.dialogAnswers << MessageDialog::Pressed::Cancel;
    UpdateCheck::ControllaAggiornamenti();
    const MessageDialog& d = f->services.dialogs[0];
    QCOMPARE(d.Title, QString("Lumetra 1.4.0.5"));
    // The action button's caption is given as empty, Cancel is hidden, and the alternate button,
    // captioned Cancel, declines the download.
    QVERIFY(d.ActionButton.Caption.isEmpty());
    QVERIFY(!d.CancelButton.Visible);
    QVERIFY(d.AlternateActionButton.Visible);
    QCOMPARE(d.AlternateActionButton.Caption, QString("Cancel"));

    // Version 1 is older, so there is nothing to choose: neither extra button shows.
    server->route("/public/software/lumetra.txt", {200, "1"});
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    UpdateCheck::ControllaAggiornamenti();
    QVERIFY(!f->services.dialogs[1].AlternateActionButton.Visible);
    QVERIFY(!f->services.dialogs[1].CancelButton.Visible);
}

void TestUpdate::timeOut()
{
    TestHttpServer::Reply silent;
    silent.silent = true;
    server->route("/public/software/lumetra.txt", silent);
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    // Lowered to 1 so the test waits a single second; restored afterwards so later tests keep 60.
    UpdateCheck::timeoutSeconds = 1;
    UpdateCheck::ControllaAggiornamenti();
    UpdateCheck::timeoutSeconds = 60;
    QCOMPARE(f->services.dialogs[0].Message, UpdateCheck::lkCheckFailed());
    QCOMPARE(f->services.dialogs[0].Explanation, QString("the server gave no answer within 1 second."));
}

// An answer that never ends is given up as soon as it is longer than any version text:
// the check fails at once instead of filling the memory until the time-out.
void TestUpdate::endlessAnswer()
{
    TestHttpServer::Reply endless;
    endless.body = QByteArray(65536, '9');
    endless.endless = true;
    server->route("/public/software/lumetra.txt", endless);
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    UpdateCheck::timeoutSeconds = 5;
    UpdateCheck::ControllaAggiornamenti();
    UpdateCheck::timeoutSeconds = 60;
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, UpdateCheck::lkCheckFailed());
    QCOMPARE(f->services.dialogs[0].Explanation, QString("the answer is too large."));
    // Less than 16 MiB of body was sent before the check gave up. << binds tighter than <, so the
    // limit is 16 << 20 = 16,777,216 bytes.
    QVERIFY2(server->bodyBytesSent < 16 << 20, qPrintable(QString::number(server->bodyBytesSent)));
}

namespace {

// The headers promise 100,000 bytes; the connection closes after the first 504.
TestHttpServer::Reply cutShort(const QByteArray& start)
{
    // The body is padded to 100,000 bytes, so the declared length is larger than the 504 bytes
    // actually sent.
    TestHttpServer::Reply reply {200, start + QByteArray(100000 - start.size(), ' ')};
    reply.cutAfter = 504;
    return reply;
}

} // namespace

// A version file that ends early is a failed check, not the version its first bytes name.
void TestUpdate::cutAnswer()
{
    server->route("/public/software/lumetra.txt", cutShort("1.4.0.9"));
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    UpdateCheck::ControllaAggiornamenti();
    QCOMPARE(f->services.dialogs.size(), 1);
    QCOMPARE(f->services.dialogs[0].Message, UpdateCheck::lkCheckFailed());
    QCOMPARE(f->services.dialogs[0].Explanation, QString("the transfer was cut short."));
}

void TestUpdate::alternateButtonOpensNothing()
{
    server->route("/public/software/lumetra.txt", {200, "1.5"});
    f->services.dialogAnswers << MessageDialog::Pressed::Alternate;
    UpdateCheck::ControllaAggiornamenti();
    // Only the version request reaches the server; declining asks for no archive.
    QCOMPARE(server->requests.size(), 1);  // no archive request
}

void TestUpdate::download_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("installer package") << "lumetra.pkg" << "done";
    QTest::newRow("disk image") << "lumetra.dmg" << "done";
    // With neither a package nor a disk image in the archive, the completion message is the
    // missing-file text.
    QTest::newRow("neither") << "readme.txt" << DownloadUpdate::lkDownloadMissing();
}

// The update goes into a folder of its own, named after the archive: the user's files on
// the Desktop, an old disk image among them, stay as they were and count for nothing.
void TestUpdate::download()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    const QDir home(desktop.path());
    home.mkpath("Notes");
    // A folder with the archive's name already exists, holding an older package, so the download
    // must take the next free name.
    home.mkpath("lumetra");
    const QList<QPair<QString, QByteArray>> mine{
        {"readme.txt", "mine"}, {"Notes/todo.txt", "my list"}, {"lumetra.dmg", "old"}, {"lumetra/lumetra.pkg", "older"}};
    for (const auto& [name, content] : mine) {
        QFile file(home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray archive = makeZip({{entry, QByteArray(100000, 'x')}, {"Notes/todo.txt", "theirs"}});
    server->route("/public/software/lumetra.txt", {200, "1.4.1"});
    server->route("/public/software/lumetra.zip", {200, archive, "application/zip"});
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    // What the window's bar showed while the archive came, and whether it was gone at the end.
    struct Seen {
        bool shown = true;
        int value = -1;
        int maximum = -1;
        bool hiddenAtEnd = false;
    } seen;
    QString folder;
    // Takes the place of the modal loop: it records the window's folder, watches its progress bar,
    // then lets the window run until it closes by itself.
    f->services.modalHandlers << [&](QDialog& d) {
        folder = static_cast<DownloadUpdate&>(d).Folder();
        QProgressBar* bar = static_cast<DownloadUpdate&>(d).ProgressBar1;
        connect(bar, &QProgressBar::valueChanged, &d, [&seen, &d, bar](int value) {
            // Stays true only if the bar was visible at every change of value.
            seen.shown = seen.shown && bar->isVisibleTo(&d);
            seen.value = value;
            seen.maximum = bar->maximum();
        });
        const int result = runUntilClosed(d);
        seen.hiddenAtEnd = !bar->isVisibleTo(&d);
        return result;
    };
    UpdateCheck::ControllaAggiornamenti();
    QCOMPARE(server->requests.last(), QString("/public/software/lumetra.zip"));
    // The existing folder holds the archive's name, so the new folder gets " 2" appended.
    QCOMPARE(folder, home.filePath("lumetra 2"));
    QCOMPARE(f->services.messages, QStringList{message + "\nIt is in the folder " + folder + "."});
    QVERIFY(QFile::exists(QDir(folder).filePath(entry)));
    // The downloaded archive is deleted once it has been expanded.
    QVERIFY(!QFile::exists(QDir(folder).filePath("lumetra.zip")));
    for (const auto& [name, content] : mine) {
        QFile file(home.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QCOMPARE(home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
             (QStringList{"lumetra", "lumetra 2", "lumetra.dmg", "Notes", "readme.txt"}));
    QVERIFY(seen.shown);
    // Both value and maximum end at the archive's byte count, so the bar's range is bytes
    // received.
    QCOMPARE(seen.value, int(archive.size()));
    QCOMPARE(seen.maximum, int(archive.size()));
    QVERIFY(seen.hiddenAtEnd);
}

// With no Desktop folder the download makes one and says where the update went.
void TestUpdate::missingDesktop()
{
    const QString missing = desktop.filePath("home/Desktop");
    f->services.desktopFolder = missing;
    server->route("/public/software/lumetra.txt", {200, "1.4.1"});
    server->route("/public/software/lumetra.zip", {200, makeZip({{"lumetra.pkg", "x"}}), "application/zip"});
    f->services.dialogAnswers << MessageDialog::Pressed::Action;
    f->services.modalHandlers << runUntilClosed;
    UpdateCheck::ControllaAggiornamenti();
    // The missing Desktop path is created, with the update folder named after the archive inside
    // it.
    const QString folder = missing + "/lumetra";
    QCOMPARE(f->services.messages, QStringList{"done\nIt is in the folder " + folder + "."});
    QVERIFY(QFile::exists(folder + "/lumetra.pkg"));
}

// An archive that would replace a file already there is refused before anything is written.
void TestUpdate::expandNeverReplacesFiles()
{
    const QDir home(desktop.path());
    QFile mine(home.filePath("notes.txt"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    QFile archive(home.filePath("a.zip"));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(makeZip({{"new.txt", "new"}, {"notes.txt", "theirs"}}));
    archive.close();
    QString reason;
    // The refusal comes before anything is written: new.txt, listed first in the archive, is
    // absent as well.
    QVERIFY(!ZipArchive::Expand(archive.fileName(), home.path(), &reason));
    QCOMPARE(reason, QString("entry would replace notes.txt"));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
    QVERIFY(!QFile::exists(home.filePath("new.txt")));
}

void TestUpdate::expandBound_data()
{
    QTest::addColumn<ZipEntries>("entries");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("reason"); // empty: expands
    QTest::addColumn<QStringList>("files");
    const qint64 mib = 1 << 20;
    const QByteArray big(3 * mib, 'b');
    const QString tooLarge = "archive too large";
    // A folder entry's claim counts toward the bound even though it holds nothing; 2^63 alone
    // exceeds 1 MiB.
    QTest::newRow("folder claiming 2^63 bytes")
        << ZipEntries {{"d/", {}, quint64(1) << 63}, {"big", big, quint64(big.size())}} << mib << tooLarge
        << QStringList();
    // The claim is the largest 64-bit value, and the archive is refused under a 2 GiB bound.
    QTest::newRow("file claiming 2^64-1 bytes, default bound")
        << ZipEntries {{"a.txt", "a", 1}, {"huge", "h", ~quint64(0)}} << qint64(2) * (1 << 30) << tooLarge
        << QStringList();
    // sub/big holds 3 MiB but claims 10 bytes. The claims pass the bound, so the limit is reached
    // while writing, and the reason names the entry.
    QTest::newRow("file holding more than it claims")
        << ZipEntries {{"a.txt", "a", 1}, {"sub/big", big, 10}} << mib << "cannot write sub/big" << QStringList();
    // 1 + 1,048,576 bytes claimed is one byte over a 1 MiB bound.
    QTest::newRow("one byte past the bound")
        << ZipEntries {{"a.txt", "a", 1}, {"b", QByteArray(mib, 'b'), quint64(mib)}} << mib << tooLarge
        << QStringList();
    // 0 + 1 + 1,048,575 equals the bound exactly and expands; the folder entry d/ is listed as d.
    QTest::newRow("up to the bound") << ZipEntries {{"d/", {}, 0}, {"d/a.txt", "a", 1},
        {"b", QByteArray(mib - 1, 'b'), quint64(mib - 1)}}
                                     << mib << QString() << QStringList {"b", "d", "d/a.txt"};
}

// The bound holds for any size an archive's directory claims, and for what an entry
// really holds; a refused archive leaves nothing behind.
void TestUpdate::expandBound()
{
    QFETCH(ZipEntries, entries);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, reason);
    QFETCH(QStringList, files);
    QTemporaryDir where;
    QFile archive(where.filePath("a.zip"));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(makeZipClaiming(entries));
    archive.close();
    const QString folder = where.filePath("lumetra");
    // The target folder exists beforehand, as it does for a real download.
    QVERIFY(QDir().mkpath(folder));
    QString why;
    QCOMPARE(ZipArchive::Expand(archive.fileName(), folder, &why, maxBytes), reason.isEmpty());
    QCOMPARE(why, reason);
    // For refused rows the list is empty: entries already written were removed.
    QCOMPARE(filesUnder(folder), files);
    if (reason.isEmpty())
        QCOMPARE(QFileInfo(folder + "/b").size(), maxBytes - 1);
}

void TestUpdate::downloadErrors_data()
{
    QTest::addColumn<int>("status");  // 0: nobody listens
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("message");
    QTest::newRow("not found") << 404 << QByteArray("gone") << "failed: the server answered with HTTP status 404.";
    // An entry path starting with ../ would land outside the target folder, so the whole archive
    // is refused, lumetra.pkg included.
    QTest::newRow("zip slip") << 200 << makeZip({{"../evil.pkg", "x"}, {"lumetra.pkg", "x"}})
                              << "failed: the archive could not be expanded.";
    // Bytes that are not a ZIP archive download normally and fail at expansion.
    QTest::newRow("not an archive") << 200 << QByteArray("<html>") << "failed: the archive could not be expanded.";
    QTest::newRow("server gone") << 0 << QByteArray() << "failed: the server refused the connection.";
}

// A failed download says why in words and leaves the window open, still modal, until
// the user closes it with its button; nothing of the download stays behind.
void TestUpdate::downloadErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, archive);
    QFETCH(QString, message);
    // The window takes the server's address before the route is set and before a possible reset of
    // the server.
    auto update = std::make_unique<DownloadUpdate>(server->address() + "/public/software/lumetra.zip");
    server->route("/public/software/lumetra.zip", {status, archive});
    if (status == 0)
        server.reset();
    bool stayedOpen = false;
    bool modal = false;
    QString button;
    f->services.modalHandlers << [&](QDialog& d) {
        auto& window = static_cast<DownloadUpdate&>(d);
        (void)QTest::qWaitFor([&] { return !f->services.messages.isEmpty(); }, 30000);
        // A window that closed itself on failing would do so as it reports, or on the next
        // pass of the event loop: 50 ms of passes after the message is ample to see it.
        QTest::qWait(50);
        stayedOpen = d.isVisible();
        modal = QApplication::activeModalWidget() == &d;
        button = window.ButtonCancel->text();
        // The button, now captioned as a close button, closes the window, and the test then checks
        // that result() is Rejected, whatever this handler returns.
        window.ButtonCancel->click();
        return int(QDialog::Accepted);
    };
    update->ShowModal();
    QCOMPARE(f->services.messages, QStringList{message});
    QVERIFY(stayedOpen);
    QVERIFY(modal);
    QCOMPARE(button, DownloadUpdate::lkClose());
    QCOMPARE(update->result(), int(QDialog::Rejected));
    // Nothing escaped the Desktop through ../, and the Desktop is empty: the partial archive and
    // its folder are gone.
    QVERIFY(!QFile::exists(QDir(desktop.path()).absoluteFilePath("../evil.pkg")));
    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// An archive that ends early is a failed download with its reason, and nothing of it stays.
void TestUpdate::cutDownload()
{
    server->route("/public/software/lumetra.zip", cutShort(makeZip({{"lumetra.pkg", "x"}})));
    DownloadUpdate update(server->address() + "/public/software/lumetra.zip");
    f->services.modalHandlers << [&](QDialog& d) {
        (void)QTest::qWaitFor([&] { return !f->services.messages.isEmpty(); }, 30000);
        static_cast<DownloadUpdate&>(d).ButtonCancel->click();
        return int(QDialog::Rejected);
    };
    update.ShowModal();
    QCOMPARE(f->services.messages, QStringList {"failed: the transfer was cut short."});
    // Nothing was launched: a cut archive is not handed on to be opened.
    QVERIFY(f->services.launched.isEmpty());
    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

namespace {

// An archive's first bytes, then silence.
TestHttpServer::Reply stalling()
{
    TestHttpServer::Reply reply{200, QByteArray(200000, 'z'), "application/zip"};
    // The server sends 50,000 of the 200,000 bytes and then stops without closing.
    reply.stallAfter = 50000;
    return reply;
}

}  // namespace

void TestUpdate::stalledDownloadCancelled()
{
    server->route("/public/software/lumetra.zip", stalling());
    DownloadUpdate update(server->address() + "/public/software/lumetra.zip");
    qint64 partial = 0;
    f->services.modalHandlers << [&](QDialog& d) {
        auto& window = static_cast<DownloadUpdate&>(d);
        // The partial archive lies in the window's own folder under the archive's name.
        const QString file = QDir(window.Folder()).filePath("lumetra.zip");
        (void)QTest::qWaitFor([&] { return QFileInfo(file).size() >= 50000; }, 30000);
        partial = QFileInfo(file).size();
        window.ButtonCancel->click();
        return int(QDialog::Accepted);
    };
    update.ShowModal();
    // Exactly the 50,000 bytes sent before the stall are on disk, so data is written as it
    // arrives.
    QCOMPARE(partial, qint64(50000));
    QCOMPARE(update.result(), int(QDialog::Rejected));
    // Cancelling reports nothing and removes both the partial file and its folder.
    QVERIFY(f->services.messages.isEmpty());
    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The window goes while its download runs: nothing of it runs afterwards (the sanitizer
// build sees any use of the half-destroyed window) and the partial file goes too.
void TestUpdate::teardownWhileDownloading()
{
    server->route("/public/software/lumetra.zip", stalling());
    auto update = std::make_unique<DownloadUpdate>(server->address() + "/public/software/lumetra.zip");
    update->show();
    const QString file = QDir(update->Folder()).filePath("lumetra.zip");
    // Waits until the stalled transfer has written all it will, so the reset below interrupts a
    // download in progress.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(file).size(), qint64(50000), 30000);
    update.reset();
    // What the torn-down download would still raise (a failure, a message) comes while it
    // goes or from signals of its reply already queued, which the first passes of the
    // event loop deliver: 50 ms of passes is ample.
    QTest::qWait(50);
    QVERIFY(f->services.messages.isEmpty());
    QCOMPARE(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestUpdate::socketTeardownRaisesNothing()
{
    server->route("/file", stalling());
    const QString path = desktop.filePath("part");
    int raised = 0;
    {
        // The socket lives only in this block; leaving the block destroys it mid-download.
        HTTPSocket socket;
        socket.DownloadComplete.connect(this, [&](int, const QString&) { ++raised; });
        socket.Error.connect(this, [&](int) { ++raised; });
        socket.Get(server->address() + "/file", path);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(path).size(), qint64(50000), 30000);
    }
    // The aborted reply's finished and error signals come as it is aborted or, queued,
    // on the first passes of the event loop: 50 ms of passes is ample.
    QTest::qWait(50);
    QCOMPARE(raised, 0);
    // The partial file at path is removed together with the socket.
    QVERIFY(!QFile::exists(path));
}

// The about box and the download window hold the whole program: typing into the document
// window does nothing while either is open.
void TestUpdate::modalWindowsBlockTheDocument()
{
    qputenv("LUMETRA_SERVER", "");
    Applicazione* w = f->newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->EditFieldNome()->setFocus();
    w->EditFieldNome()->setText("");
    // Before any modal window opens, a typed key reaches the field, which now reads a.
    QTest::keyClick(w->windowHandle(), Qt::Key_A);
    QCOMPARE(w->EditFieldNome()->text(), QString("a"));

    QStringList blocked;
    // Each handler types b into the document window and records the dialog's class, whether it is
    // the active modal widget, and the field's text; the text staying a shows the key was blocked.
    auto tryTyping = [&](QDialog& d) {
        const bool modal = QApplication::activeModalWidget() == &d;
        QTest::keyClick(w->windowHandle(), Qt::Key_B);
        blocked << QString("%1 %2 %3").arg(d.metaObject()->className()).arg(modal).arg(w->EditFieldNome()->text());
        return int(QDialog::Rejected);
    };
    f->services.modalHandlers << tryTyping;
    AboutDialog::ShowModal();

    // The stalling reply keeps the download window busy while the handler runs.
    server->route("/public/software/lumetra.zip", stalling());
    f->services.modalHandlers << tryTyping;
    DownloadUpdate update(server->address() + "/public/software/lumetra.zip");
    update.ShowModal();
    QCOMPARE(blocked, (QStringList{"AboutDialog 1 a", "DownloadUpdate 1 a"}));
}

void TestUpdate::closingDuringDownloadReportsNothing()
{
    TestHttpServer::Reply silent;
    silent.silent = true;
    server->route("/public/software/lumetra.zip", silent);
    auto* window = new DownloadUpdate(server->address() + "/public/software/lumetra.zip");
    window->show();
    // Waits until the request has reached the server, so that the delete aborts a transfer in
    // progress.
    QTRY_COMPARE_WITH_TIMEOUT(server->requests, QStringList {"/public/software/lumetra.zip"}, 30000);
    // The socket goes with the window and aborts its download: the abort is nobody's error.
    delete window;
    // Delivers any queued signals from the aborted reply before the check.
    QCoreApplication::processEvents();
    QVERIFY(f->services.messages.isEmpty());
}

void TestUpdate::aboutBox()
{
    qputenv("LUMETRA_SERVER", "");
    struct Seen {
        bool current = false;
        QString title, version, close;
        QSize size;
        QColor before, pressed, released;
    } seen;
    f->services.modalHandlers << [&](QDialog& d) {
        auto& box = static_cast<AboutDialog&>(d);
        d.show();
        // Current() points at the box while it is shown; the final check shows it is cleared after
        // the box closes.
        seen.current = AboutDialog::Current() == &box;
        seen.title = box.windowTitle();
        seen.size = box.size();
        seen.version = box.StaticText3->text();
        seen.close = box.BevelButton1->text();
        seen.before = box.StaticText7->textColor();
        // The link turns red while pressed and back to blue when released.
        QTest::mousePress(box.StaticText7, Qt::LeftButton);
        seen.pressed = box.StaticText7->textColor();
        // Released outside the link, the link still opens.
        QTest::mouseRelease(box.StaticText7, Qt::LeftButton, {}, QPoint(-50, -50));
        seen.released = box.StaticText7->textColor();
        // Clicking the button closes the box, whose result becomes the handler's return value.
        QTest::mouseClick(box.BevelButton1, Qt::LeftButton);
        return d.result();
    };
    QVERIFY(f->app._FileInformazioniprogramma_Action());
    QVERIFY(seen.current);
    QCOMPARE(seen.title, QString("Lumetra 1.4.0.5"));
    QCOMPARE(seen.size, QSize(546, 350));
    QCOMPARE(seen.version, QString(" 1.4.0.5"));
    QVERIFY(seen.close.isEmpty());
    QCOMPARE(seen.before, QColor(0, 0, 255));
    QCOMPARE(seen.pressed, QColor(255, 0, 0));
    QCOMPARE(seen.released, QColor(0, 0, 255));
    // The press and the release outside the link still opened the program's page, once.
    QCOMPARE(f->services.urls, QStringList{"https://lumetra.example.org"});
    QVERIFY(!AboutDialog::Current());
}

LUMETRA_TEST_MAIN(TestUpdate)

#include "tst_update.moc"
