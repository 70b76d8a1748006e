#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

// The built program as a user starts it, and what `cmake --install` puts in place.
class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void secondStartHandsOverAndStaleSocketIsTakenOver();
    void handOverToAProgramThatIsEndedOrBusy_data();
    void handOverToAProgramThatIsEndedOrBusy();
    void quittingProgramTakesNoFiles();
    void rootStartsWithoutTheSandboxVariable();
    void installedDesktopEntryAndIcon();

private:
    // The program under a runtime folder of the test's own, so its name is private to it.
    using Environment = std::function<void(QProcessEnvironment&)>;
    QProcess* start(const QStringList& arguments, const QString& runtime, const Environment& change = {});
};

namespace {

// One POI, so a window opens on it without a word.
void writeOv2(const QString& path)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromHex("021300000040e201008096980050756e746f00"));
}

// Counts the openings of the files of a folder, by any process.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : mFd(inotify_init1(IN_NONBLOCK))
        , mWatch(inotify_add_watch(mFd, QFile::encodeName(folder), IN_OPEN))
    { }
    ~OpenWatch() { ::close(mFd); }
    bool watching() const { return mFd >= 0 && mWatch >= 0; }
    int opensOf(const QString& name)
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(mFd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    ++mOpens[QFile::decodeName(event->name)];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return mOpens.value(name);
    }

private:
    const int mFd;
    const int mWatch;
    QHash<QString, int> mOpens;
};

bool listening(const QString& socket)
{
    QLocalSocket probe;
    probe.connectToServer(socket);
    return probe.waitForConnected(1000);
}

// Connections made to the sockets that listen in a folder, accepted or still in a queue: the
// system lists each under its listener's path (where it was made, before it took its name),
// without the listener's flag.
int connectionsIn(const QString& folder)
{
    QFile table("/proc/net/unix");
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 8 && fields[3] != "00010000" && fields[7].startsWith(QFile::encodeName(folder + '/')))
            ++count;
    }
    return count;
}

}  // namespace

QProcess* TestProgram::start(const QStringList& arguments, const QString& runtime, const Environment& change)
{
    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    if (change)
        change(environment);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(runtime);
    process->start(LUMETRA_PROGRAM, arguments);
    return process;
}

void TestProgram::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: \\S*lumetra \\[options\\] \\[files...\\]";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << "--version";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "^Lumetra 1\\.4\\.0\\.5$";
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.ov2"} << 1 << "frobnicate";
}

void TestProgram::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QTemporaryDir runtime;
    // Asked from a shell without any display: the texts need none.
    QProcess* program = start(arguments, runtime.path(), [](QProcessEnvironment& environment) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
    });
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), exitCode);
    const QString said = QString::fromLocal8Bit(program->readAllStandardOutput() + program->readAllStandardError());
    QVERIFY2(QRegularExpression(output, QRegularExpression::MultilineOption).match(said).hasMatch(), qPrintable(said));
    // Options are never taken for files, and nothing was left listening.
    QVERIFY(!QFile::exists(runtime.filePath("lumetra.socket")));
}

void TestProgram::secondStartHandsOverAndStaleSocketIsTakenOver()
{
    QTemporaryDir runtime;
    const QString socket = runtime.filePath("lumetra.socket");
    const auto listening = [socket] {
        QLocalSocket probe;
        probe.connectToServer(socket);
        return probe.waitForConnected(1000);
    };

    writeOv2(runtime.filePath("b.ov2"));
    writeOv2(runtime.filePath("c.ov2"));
    QProcess* first = start({}, runtime.path());
    QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
    QProcess* second = start({"b.ov2"}, runtime.path());
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);

    // A crash leaves the socket behind: the next start must still run.
    first->kill();
    QVERIFY(first->waitForFinished(30000));
    QVERIFY(QFile::exists(socket));
    QVERIFY(!listening());
    QProcess* third = start({}, runtime.path());
    QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
    QCOMPARE(third->state(), QProcess::Running);
    QProcess* fourth = start({"c.ov2"}, runtime.path());
    QVERIFY(fourth->waitForFinished(30000));
    QCOMPARE(fourth->exitCode(), 0);
    third->kill();
    QVERIFY(third->waitForFinished(30000));
}

void TestProgram::handOverToAProgramThatIsEndedOrBusy_data()
{
    QTest::addColumn<bool>("endedMeanwhile");
    QTest::newRow("ended while the later start waits") << true;
    QTest::newRow("busy past the later start's wait") << false;
}

// A later start whose files the running program did not take runs on its own and opens
// them itself; the running program, back from its work, leaves them alone: each file is
// opened exactly once.
void TestProgram::handOverToAProgramThatIsEndedOrBusy()
{
    QFETCH(bool, endedMeanwhile);
    QTemporaryDir runtime;
    const QString socket = runtime.filePath("lumetra.socket");
    writeOv2(runtime.filePath("b.ov2"));
    OpenWatch opens(runtime.path());
    QVERIFY(opens.watching());
    QProcess* first = start({}, runtime.path());
    QTRY_VERIFY_WITH_TIMEOUT(listening(socket), 30000);
    // Stopped, it takes the connection into its queue but reads nothing, as when busy.
    ::kill(pid_t(first->processId()), SIGSTOP);
    // Not left stopped when the test ends early.
    const auto end = qScopeGuard([first] {
        if (first->state() == QProcess::NotRunning)
            return;
        first->kill();
        first->waitForFinished(30000);
    });
    const int connections = connectionsIn(runtime.path());
    QProcess* second = start({"b.ov2"}, runtime.path());
    if (endedMeanwhile) {
        // Once the later start has connected and written, the running program is ended.
        QTRY_COMPARE_WITH_TIMEOUT(connectionsIn(runtime.path()), connections + 1, 30000);
        first->kill();
        QVERIFY(first->waitForFinished(30000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(opens.opensOf("b.ov2"), 1, 60000);
    QCOMPARE(second->state(), QProcess::Running);
    QVERIFY(listening(socket));
    if (!endedMeanwhile) {
        ::kill(pid_t(first->processId()), SIGCONT);
        // The message waits whole in its socket: its first event pass reads it.
        QTest::qWait(3000);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(opens.opensOf("b.ov2"), 1);
        first->kill();
        QVERIFY(first->waitForFinished(30000));
    }
    second->kill();
    QVERIFY(second->waitForFinished(30000));
}

// The running program here is this test; it begins to quit while a later start waits in
// its queue, and takes the name back once the quit is given up and the name is free.
void TestProgram::quittingProgramTakesNoFiles()
{
    QTemporaryDir runtime;
    const QString socket = runtime.filePath("lumetra.socket");
    writeOv2(runtime.filePath("b.ov2"));
    writeOv2(runtime.filePath("c.ov2"));
    SingleInstance running(socket);
    QSignalSpy handed(&running, &SingleInstance::FilesHandedOver);
    QCOMPARE(running.Start({}), SingleInstance::Role::Running);

    QProcess* later = start({"b.ov2"}, runtime.path());
    // Waited for without an event pass, which would read the connection.
    for (int tries = 0; connectionsIn(runtime.path()) < 1 && tries < 3000; ++tries)
        QThread::msleep(10);
    QCOMPARE(connectionsIn(runtime.path()), 1);
    running.Stop();
    // The later start runs on its own, at once: it need not wait for an answer.
    QTRY_VERIFY_WITH_TIMEOUT(listening(socket), 4000);
    QCOMPARE(later->state(), QProcess::Running);

    // Given up while another start has the name: that one keeps it.
    running.Resume();
    QProcess* next = start({"c.ov2"}, runtime.path());
    QVERIFY(next->waitForFinished(30000));
    QCOMPARE(next->exitCode(), 0);
    QCOMPARE(handed.count(), 0);

    later->kill();
    QVERIFY(later->waitForFinished(30000));
    running.Resume();
    QProcess* last = start({"c.ov2"}, runtime.path());
    QTRY_COMPARE_WITH_TIMEOUT(handed.count(), 1, 30000);
    QCOMPARE(handed.at(0).at(0).toStringList(), QStringList {runtime.filePath("c.ov2")});
    // It may have ended while the test's event loop ran.
    QVERIFY(last->state() == QProcess::NotRunning || last->waitForFinished(30000));
    QCOMPARE(last->exitCode(), 0);
}

// As root without the web engine's sandbox variable the engine would refuse to start: the
// program turns the sandbox off itself, says so, and its map's engine runs.
void TestProgram::rootStartsWithoutTheSandboxVariable()
{
    if (::geteuid() != 0)
        QSKIP("needs to run as root");
    QTemporaryDir runtime;
    QProcess* program = start({}, runtime.path(),
        [](QProcessEnvironment& environment) { environment.remove("QTWEBENGINE_DISABLE_SANDBOX"); });
    QVERIFY(program->waitForStarted(30000));
    // The engine runs its pages in processes of its own, started by the program.
    const auto engineRuns = [program] {
        const QString parent = QString::number(program->processId());
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile stat("/proc/" + pid + "/stat");
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QString line = QString::fromLocal8Bit(stat.readAll());
            const QStringList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1] == parent && line.contains("(QtWebEngine"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(engineRuns() || program->state() != QProcess::Running, 60000);
    const QString said = QString::fromLocal8Bit(program->readAllStandardError());
    QVERIFY2(engineRuns(), qPrintable(said));
    QCOMPARE(program->state(), QProcess::Running);
    QCOMPARE(said.count("running as root"), 1);
    program->kill();
    QVERIFY(program->waitForFinished(30000));
}

void TestProgram::installedDesktopEntryAndIcon()
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(LUMETRA_CMAKE, {"--install", LUMETRA_BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QDir root(prefix.path());
    const QString entry = root.filePath("share/applications/lumetra.desktop");
    QFile desktop(entry);
    QVERIFY(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split('\n');
    QVERIFY(lines.contains("Icon=lumetra"));
    QVERIFY(lines.contains("Exec=lumetra %F"));
    QVERIFY(QFileInfo(root.filePath("bin/lumetra")).isExecutable());

    QSvgRenderer icon(root.filePath("share/icons/hicolor/scalable/apps/lumetra.svg"));
    QVERIFY(icon.isValid());
    QCOMPARE(icon.defaultSize().width(), icon.defaultSize().height());

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QProcess check;
    check.start(validate, {entry});
    QVERIFY(check.waitForFinished(30000));
    // Errors and hints alike are printed; a clean entry says nothing.
    const QByteArray said = check.readAllStandardOutput() + check.readAllStandardError();
    QVERIFY2(said.isEmpty(), said.constData());
    QCOMPARE(check.exitCode(), 0);
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
