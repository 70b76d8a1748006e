// What a million POIs cost, row by row against the figure each should meet, with Debian's
// gpsbabel doing the nearest work on the same file in the same run where it has any.
// Headless, no network needed. Run last by scripts/run-bench.sh, as the summary.
// Usage: bench_million [runs, default 3]

#include "map/MapBridge.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "poi/PoiDocument.h"
#include "search/DuplicateDialog.h"
#include "shell/App.h"
#include "shell/Pictures.h"
#include "support/BenchHeadless.h"
#include "support/BenchMeasure.h"
#include "support/BenchPage.h"
#include "support/BenchServices.h"
#include "support/DocumentFile.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using Bench::evaluate;
using Bench::median;
using Bench::waitForPage;
using Bench::seconds;

namespace {

// Each open, delete, sort and map run works on a file of this many POIs, and the row-count checks
// compare against it.
constexpr int kPois = 1'000'000;
// Every tenth row is marked before the map run, so 1,000,000 / 10 = 100,000 markers are expected
// on the page.
constexpr int kMarkEvery = 10;  // 100,000 markers

// Handles pending events, then posted DeferredDelete events, so objects scheduled for deletion by
// the step just run are destroyed before the next step measures time or memory.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Seconds from now until the widget is next painted, events processed meanwhile.
class PaintWatch : public QObject {
public:
    // Filters the widget's events from construction until destruction, so a watch must not outlive
    // the widget it refers to.
    explicit PaintWatch(QWidget& widget) : mWidget(widget) { widget.installEventFilter(this); }
    ~PaintWatch() override { mWidget.removeEventFilter(this); }
    // Times count from this call, and any paint recorded earlier is forgotten, so only the next
    // paint counts.
    void start()
    {
        mPainted = -1;
        mClock.start();
    }
    // Gives -1 until a paint has been seen since start, and does not wait; the duplicate scan
    // reads it after its own work has run the event loop.
    double painted() const { return mPainted; }
    // Spins the event loop in slices of up to 5 ms until a paint arrives or 120 s have passed
    // since start. In the second case it returns -1.
    double waitForPaint()
    {
        while (mPainted < 0 && mClock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return mPainted;
    }

protected:
    // Records only the first Paint event after start, in seconds. Returning false lets the widget
    // paint as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && mPainted < 0)
            mPainted = double(mClock.nsecsElapsed()) / 1e9;
        return false;
    }

private:
    QWidget& mWidget;
    QElapsedTimer mClock;
    double mPainted = -1;
};

// Resident megabytes of the page renderers this process started: forked by the web
// engine's zygote, they are the descendants that are not its own children.
double rendererMegabytes()
{
    // Maps each process id found in /proc to its parent's id.
    std::map<int, int> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        // Skips non-numeric /proc entries, which are not processes.
        if (!number)
            continue;
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name in parentheses may hold spaces or ')', so the fields are read after the
        // last ')'. For "1234 (x y) S 1000 ..." this gives state S and parent 1000. An unreadable
        // or vanished process leaves an empty line and is skipped.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2)
            parents[pid] = parent;
    }
    double total = 0;
    for (const auto& [pid, parent] : parents) {
        // Climbs parents until it reaches this process, pid 1 or lower, or a pid not listed. For
        // example, renderer 300 under 200 under this process ends at getpid().
        int up = parent;
        while (up > 1 && up != getpid() && parents.count(up))
            up = parents[up];
        // Keeps only descendants reached through another process: direct children and processes
        // outside this tree are left out.
        if (up != getpid() || parent == getpid())
            continue;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        // VmRSS is in kB, so "VmRSS:   204800 kB" adds 200 MB; stod stops before the unit.
        while (std::getline(status, line))
            if (line.rfind("VmRSS", 0) == 0)
                total += std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    }
    return total;
}

// gpsbabel's median seconds, or -1 when it is missing, failed or took longer than the limit.
double gpsbabel(const QString& program, const QStringList& arguments, int runs, int limitSeconds = 120)
{
    // An empty program means gpsbabel was not found on PATH.
    if (program.isEmpty())
        return -1;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        // A run over the limit, or one that never started, is killed and reaped, and the whole
        // figure becomes -1 even if earlier runs finished.
        if (!process.waitForFinished(limitSeconds * 1000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (process.exitCode() != 0)
            return -1;
        // The time includes starting the process and writing its output.
        times.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    return median(times);
}

// The fuzz target's inputs per second over a short run, or why it did not run.
struct FuzzRun {
    // -1 means no rate was measured; why then says what stopped it.
    double rate = -1;
    QString why;
};

FuzzRun fuzzRate()
{
    // The script path is fixed at build time from the source tree.
    const QString script = QStringLiteral(LUMETRA_SOURCE_DIR "/scripts/fuzz-ov2.sh");
    QTemporaryDir work;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Passes 15 and a work folder that is removed when this function returns. Output channels are
    // merged so one search sees both streams.
    process.start(QStringLiteral("bash"), {script, QStringLiteral("15"), work.path()});
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("no end within 300 s")};
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    const QRegularExpression rate(QStringLiteral("average_exec_per_sec:\\s*(\\d+)"));
    const QRegularExpressionMatch match = rate.match(output);
    // Needs both a clean exit and a reported rate; the first match in the output is used.
    if (process.exitCode() == 0 && match.hasMatch())
        return {match.captured(1).toDouble(), QString()};
    // The script's own account (no clang, no build) or the fuzzer's last words.
    const QStringList lines = output.trimmed().split(QLatin1Char('\n'));
    const QRegularExpression reason(QStringLiteral("^fuzz-ov2: |ERROR: "));
    // Scans from the end, so the last explaining line wins. A "fuzz-ov2: X" line reports X, and an
    // "ERROR: " line is kept whole.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->contains(reason))
            return {-1, it->trimmed().remove(QRegularExpression(QStringLiteral("^fuzz-ov2: ")))};
    }
    // Without an explaining line, only the exit status is reported.
    return {-1, QStringLiteral("exit status %1").arg(process.exitCode())};
}

Applicazione* openWindow(App& app, const QString& file)
{
    Applicazione* w = app.OpenNewWindow(file);
    settle();
    return w;
}

void closeWindow(App& app, Applicazione* w)
{
    // Clears the modified flag first, so the close is not held up by any question about unsaved
    // changes, which BenchServices would answer with Cancel.
    w->Document().setModificato(false);
    app.CloseThisWindow(w);
    settle();
}

// Seconds from the start of a program's open of the file to its window idle with every row
// listed: painted, and the events queued meanwhile handled.
double startSeconds(App& app, const QString& file)
{
    // The clock starts before OpenNewWindow, so reading the file is counted.
    QElapsedTimer clock;
    clock.start();
    Applicazione* w = app.OpenNewWindow(file);
    {
        // The watch sits in its own block, so its filter leaves the viewport before the window is
        // closed.
        PaintWatch paint(*w->ListBox1()->view()->viewport());
        paint.start();
        paint.waitForPaint();
    }
    bool idle = false;
    // A zero-delay timer fires only after the events already queued are handled, so idle marks the
    // point where the backlog from opening is drained.
    QTimer::singleShot(0, [&idle] { idle = true; });
    while (!idle)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Read before closing, so closing is not counted.
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    closeWindow(app, w);
    return elapsed;
}

// One printed line: the work, the measured figure, the goal, gpsbabel's nearest figure, and
// whether the goal was met.
struct Row {
    const char* work;
    QString figure;
    QString goal;
    QString peer;
    bool met;
};

QString secondsText(double value)
{
    // A negative value means not measured and prints "-"; otherwise three decimals, e.g. 0.1234
    // gives "0.123 s".
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', 3) + QStringLiteral(" s");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("LUMETRA_SERVER", "");
    Bench::PrepareHeadlessWebView();
    QApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, which is raised to 1; "5" gives 5 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // A second argument runs only the work whose name starts with it (open, start,
    // delete, sort, map, callbacks, duplicates, peers), for looking at one figure.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // An empty filter selects every work; "d" selects both delete and duplicates.
    auto wanted = [&only](const char* work) { return only.isEmpty() || QLatin1String(work).startsWith(only); };
    // Stays installed for the whole of main, so dialogs raised by the program are declined rather
    // than shown.
    BenchServices services;

    // Every file below lives in a temporary folder removed when main returns.
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.ov2"));
    const QString one = dir.filePath(QStringLiteral("one.ov2"));
    const QString saved = dir.filePath(QStringLiteral("saved.ov2"));
    Bench::writeDocumentFile(big, kPois);
    Bench::writeDocumentFile(one, 1);
    // This file is written only when sort is wanted.
    const QString distinct = dir.filePath(QStringLiteral("distinct.ov2"));
    // Empty when gpsbabel is not on PATH, which gpsbabel() turns into -1.
    const QString babel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    std::vector<Row> rows;

    std::vector<double> markerCalls;
    // Each vector gets one value per run; medians are taken at the end.
    std::vector<double> opens, starts, startsOne, deletions, sorts, distinctSorts, markers, cleared, renderers, scans, shown;
    std::vector<double> unknownCallbacks, callbackAfterAdding, callbackAfterRemoving;
    double peak = 0;
    double before = 0;
    {
        // The App lives only for this block, so it is destroyed before gpsbabel and the fuzzer
        // run.
        App app;
        settle();
        for (int run = 0; run < runs && wanted("open"); ++run) {
            // Opens an empty window first and loads the file into it, so only the load is timed.
            Applicazione* w = openWindow(app, QString());
            // The empty window's memory is taken on the first run only.
            if (run == 0)
                before = Bench::statusMegabytes("VmRSS");
            // resetPeak comes right before the open, and VmHWM is read after the save, so the peak
            // spans open and save.
            Bench::resetPeak();
            opens.push_back(seconds([&] { w->ApriOv2DaFile(big); }));
            // A wrong row count is reported, but the run continues.
            if (w->ListBox1()->ListCount() != kPois)
                std::fprintf(stderr, "open gave %d rows\n", w->ListBox1()->ListCount());
            // Saves to saved.ov2, so big.ov2 stays the same for later runs.
            w->Document().setFileOv2Aperto(saved);
            w->SalvaOv2();
            peak = std::max(peak, Bench::statusMegabytes("VmHWM"));
            closeWindow(app, w);
        }
        for (int run = 0; run < runs && wanted("start"); ++run) {
            // A 1-POI start is timed in each run, so its median can be subtracted to isolate the
            // cost of the million rows.
            startsOne.push_back(startSeconds(app, one));
            starts.push_back(startSeconds(app, big));
        }
        for (int run = 0; run < runs && wanted("delete"); ++run) {
            Applicazione* w = openWindow(app, big);
            Listbox& list = *w->ListBox1();
            // Marks every other row: 500,000 rows.
            for (int row = 0; row < kPois; row += 2)
                list.setCellCheck(row, 0, true);
            deletions.push_back(seconds([&] { w->EliminaPdiDallaLista(); }));
            closeWindow(app, w);
        }
        // In a language's order, not the C locale's plain order of the texts' bytes.
        if (wanted("sort"))
            Bench::writeDocumentFile(distinct, kPois, true);
        // Keeps the current default locale so it can be restored once the Italian sorts are done.
        const QLocale locale;
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        for (int run = 0; run < runs && wanted("sort"); ++run) {
            // Each run sorts both files in turn, each in a freshly opened window.
            for (const auto& [file, figures] : {std::pair{big, &sorts}, {distinct, &distinctSorts}}) {
                Applicazione* w = openWindow(app, file);
                auto* view = qobject_cast<QTableView*>(w->ListBox1()->view());
                // Emits the header's sectionClicked for column 0 directly, as a click on it would,
                // without any mouse event.
                figures->push_back(seconds([&] { emit view->horizontalHeader()->sectionClicked(0); }));
                closeWindow(app, w);
            }
        }
        QLocale::setDefault(locale);
        for (int run = 0; run < runs && wanted("map"); ++run) {
            Applicazione* w = openWindow(app, big);
            // A page that fails to load is reported, and the run continues.
            if (!waitForPage(*w->web1()))
                std::fprintf(stderr, "the map page did not load\n");
            Listbox& list = *w->ListBox1();
            for (int row = 0; row < kPois; row += kMarkEvery)
                list.setCellCheck(row, 0, true);
            QElapsedTimer clock;
            clock.start();
            // markerCalls holds the time taken by CaricaPdiMappa alone. markers is read after
            // evaluate returns the page's marker count, so it also covers the page's answer.
            w->CaricaPdiMappa();
            markerCalls.push_back(double(clock.nsecsElapsed()) / 1e9);
            const int onPage = evaluate(*w->web1(), QStringLiteral("LumetraMap.state().markers")).toInt();
            markers.push_back(double(clock.nsecsElapsed()) / 1e9);
            if (onPage != kPois / kMarkEvery)
                std::fprintf(stderr, "the page shows %d markers\n", onPage);

            // Marks every row, so the delete empties the list.
            for (int row = 0; row < kPois; ++row)
                list.setCellCheck(row, 0, true);
            clock.restart();
            w->EliminaPdiDallaLista();
            const int left = evaluate(*w->web1(), QStringLiteral("LumetraMap.state().markers")).toInt();
            cleared.push_back(double(clock.nsecsElapsed()) / 1e9);
            // Renderer memory is taken after the page has been cleared.
            renderers.push_back(rendererMegabytes());
            if (left != 0 || list.ListCount() != 0)
                std::fprintf(stderr, "deleting every row left %d rows, %d markers\n", list.ListCount(), left);
            closeWindow(app, w);
        }
        for (int run = 0; run < runs && wanted("callbacks"); ++run) {
            Applicazione* w = openWindow(app, big);
            MapBridge& map = w->Map();
            // 3000 iterations of two calls each make the 6000 callbacks named in the row.
            unknownCallbacks.push_back(seconds([&] {
                for (int i = 0; i < 3000; ++i) {
                    const QString marker = QStringLiteral("NO-SUCH-%1%257C44.5%252C11.5").arg(i);
                    map.web1_CancelLoad(QStringLiteral("handler://CMD1") + marker);
                    map.web1_CancelLoad(QStringLiteral("handler://CMD3") + marker);
                }
            }));
            // A row added drops what the searches keep: the next marker chosen pays for it.
            w->AggiungiPdiAllaLista(
                QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"));
            // Row 500,000's column 3 value is sent as the chosen marker, and that row must be
            // selected afterwards.
            const QString last = w->ListBox1()->Cell(kPois / 2, 3);
            callbackAfterAdding.push_back(
                seconds([&] { map.web1_CancelLoad(QStringLiteral("handler://CMD3") + last + "%257C1%252C2"); }));
            if (w->ListBox1()->ListIndex() != kPois / 2)
                std::fprintf(stderr, "the chosen marker selected row %d\n", w->ListBox1()->ListIndex());
            // A row removed drops it: the next ones go over the rows until that costs more.
            w->ListBox1()->RemoveRow(0);
            callbackAfterRemoving.push_back(
                seconds([&] { map.web1_CancelLoad(QStringLiteral("handler://CMD3") + last + "%257C1%252C2"); }));
            closeWindow(app, w);
        }
        for (int run = 0; run < runs && wanted("duplicates"); ++run) {
            Applicazione* w = openWindow(app, big);
            {
                DuplicateDialog dialog(w);
                // The dialog is given the window's list before it is shown and searched.
                dialog.Lista = w->ListBox1();
                dialog.show();
                settle();
                // Started just before Find, so shown is the delay until the progress bar's first
                // paint during the scan, or -1 if it never painted.
                PaintWatch paint(*dialog.ProgressBar1);
                paint.start();
                scans.push_back(seconds([&] { dialog.buttonTrova_Action(); }));
                shown.push_back(paint.painted());
            }
            closeWindow(app, w);
        }
    }

    const bool peers = wanted("peers");
    // Works that did not run give -1, which secondsText prints as "-".
    auto mid = [](const std::vector<double>& values) { return values.empty() ? -1.0 : median(values); };
    const double babelCsv = !peers ? -1 : gpsbabel(babel, {"-i", "tomtom", "-f", big, "-o", "unicsv", "-F", "/dev/null"}, runs);
    const double babelSort = !peers ? -1 : gpsbabel(babel, {"-i", "tomtom", "-f", big, "-x", "sort,description", "-o", "tomtom", "-F",
                                              dir.filePath(QStringLiteral("sorted.ov2"))}, runs);
    // This filter gets a single run with a 60 s limit instead of the default 120 s.
    const double babelNear = !peers ? -1 : gpsbabel(babel, {"-i", "tomtom", "-f", big, "-x", "position,distance=500m", "-o", "unicsv",
                                              "-F", "/dev/null"}, 1, 60);
    const FuzzRun fuzz = !peers ? FuzzRun {-1, QStringLiteral("not asked for")} : fuzzRate();

    const double open = mid(opens);
    // The ratio is gpsbabel's time over the program's. For example, 4.0 s against 0.5 s gives
    // 8.0x, which meets the goal; with no gpsbabel the ratio is -1 and the row fails.
    const double ratio = babelCsv > 0 ? babelCsv / open : -1;
    rows.push_back({"open a document (ApriOv2DaFile)",
                    secondsText(open) + (ratio > 0 ? QStringLiteral(", %1x faster than gpsbabel").arg(ratio, 0, 'f', 1)
                                                   : QString()),
                    "8x faster than gpsbabel", "tomtom -> unicsv " + secondsText(babelCsv), ratio >= 8});
    // The extra cost of the big file over a 1-POI start: for example, 1.8 s minus 0.9 s prints
    // "+0.900 s".
    const double start = mid(starts) - mid(startsOne);
    rows.push_back({"start with big.ov2 until listed and idle", "+" + secondsText(start) + " over a 1-POI file",
                    "under 1 s more", "reading it " + secondsText(babelCsv), start < 1});
    rows.push_back({"peak memory through open and save",
                    QStringLiteral("%1 MB (%2 MB in the empty window)").arg(peak, 0, 'f', 0).arg(before, 0, 'f', 0),
                    "under 300 MB", "-", peak < 300});
    rows.push_back({"delete the marked half", secondsText(mid(deletions)), "under 0.4 s", "-",
                    mid(deletions) < 0.4});
    rows.push_back({"delete all rows, map page shown (100,000 markers)",
                    "page idle after " + secondsText(mid(cleared)) +
                        QStringLiteral(", renderer %1 MB").arg(mid(renderers), 0, 'f', 0),
                    "idle within 1 s, memory bounded", "-", mid(cleared) < 1});
    rows.push_back({"show 100,000 marked rows as markers",
                    secondsText(mid(markers)) + " (" + secondsText(mid(markerCalls)) + " to send the calls)",
                    "under 5 s", "-",
                    mid(markers) < 5});
    rows.push_back({"6000 map callbacks for identifiers no row has", secondsText(mid(unknownCallbacks)), "under 0.5 s",
        "-", mid(unknownCallbacks) < 0.5});
    rows.push_back({"a marker chosen right after a row was added", secondsText(mid(callbackAfterAdding)),
        "under 0.05 s", "-", mid(callbackAfterAdding) < 0.05});
    rows.push_back({"a marker chosen right after a row was deleted", secondsText(mid(callbackAfterRemoving)),
        "under 0.05 s", "-", mid(callbackAfterRemoving) < 0.05});
    rows.push_back({"duplicate scan, Find to the dialog closing",
                    secondsText(mid(scans)) + ", progress shown after " + secondsText(mid(shown)),
                    "under 2 s, progress within 0.1 s",
                    "position,distance=500m " + (babelNear < 0 ? QStringLiteral("over 60 s") : secondsText(babelNear)),
                    mid(scans) < 2 && mid(shown) >= 0 && mid(shown) < 0.1});
    rows.push_back({"sort on the Description heading (Italian order)", secondsText(mid(sorts)), "under 1 s",
                    "sort,description " + secondsText(babelSort), mid(sorts) < 1});
    rows.push_back({"the same, every description distinct", secondsText(mid(distinctSorts)), "under 1 s", "-",
                    mid(distinctSorts) < 1});
    rows.push_back({"fuzzing the OV2 reader",
        fuzz.rate < 0 ? "not run (" + fuzz.why + ")" : QStringLiteral("%1 inputs/s").arg(fuzz.rate, 0, 'f', 0),
        "over 10,000 inputs/s", "-", fuzz.rate > 10000});

    std::printf("a million POIs, medians of %d runs; gpsbabel on the same file in the same run\n", runs);
    std::printf("%-52s %-52s %-34s %-36s %s\n", "work", "figure", "goal", "gpsbabel", "met");
    // Fixed-width columns; a failed goal prints NO in capitals so it stands out.
    for (const Row& row : rows)
        std::printf("%-52s %-52s %-34s %-36s %s\n", row.work, qPrintable(row.figure), qPrintable(row.goal),
                    qPrintable(row.peer), row.met ? "yes" : "NO");
    // Runs while the QApplication still exists, since it is destroyed only when main returns.
    Pictures::ReleaseAll();
    return 0;
}
