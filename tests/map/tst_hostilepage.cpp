#include "map/MapBridge.h"
#include "platform/BevelButton.h"
#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/PageMessages.h"
#include "platform/TextFunctions.h"
#include "platform/UrlCodec.h"
#include "support/AppFixture.h"
#include "support/PageProbe.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <csignal>

using PageProbe::Evaluate;

namespace {

enum Column { Latitude = 1, Longitude = 2, Id = 3, Mod = 4 };

QString twiceEncoded(const QString& text)
{
    return EncodeURLComponent(EncodeURLComponent(text));
}

// A window whose map page is a page of the maker's server, here the test's own on 127.0.0.1.
struct MakersWindow {
    TestHttpServer server;
    AppFixture f;
    Applicazione* w = nullptr;

    // SITE in the body stands for the server's address.
    explicit MakersWindow(QByteArray body = "<p>maker</p>")
    {
        body.replace("SITE", server.address().toUtf8());
        server.route("/maps/lumetra/default.aspx",
            {200,
                "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body style='margin:0'>" + body
                    + "</body></html>",
                "text/html"});
        qputenv("LUMETRA_SERVER", server.address().toUtf8());
        w = f.newWindow();
    }
    ~MakersWindow() { qputenv("LUMETRA_SERVER", ""); }
    HTMLViewer& view() const { return *w->web1(); }
    bool ready() const
    {
        return QTest::qWaitFor(
            [this] { return Evaluate(view(), "!!(window.LumetraHost && LumetraHost.ready())").toBool(); }, 30000);
    }
    // Runs script of the page's own, then has the page pick a position: once the entry
    // field shows it, every callback the script sent before has been handled.
    bool run(const QString& script, const QString& latitude, int timeoutMs = 60000)
    {
        view().page()->runJavaScript(script + ";LumetraHost.navigate('handler://CMD2" + latitude + "%2C2.5')");
        return PageProbe::RunUntil([&] { return w->EditFieldLatitudine()->Text() == latitude; }, timeoutMs);
    }
};

// The memory the program holds, from the system's account of it.
qint64 residentKilobytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// For the time of a test, a page that has shown its boxes waits this long for one more.
class QuietTime {
public:
    explicit QuietTime(int milliseconds)
        : mBefore(PageMessages::quietMilliseconds)
    {
        PageMessages::quietMilliseconds = milliseconds;
    }
    ~QuietTime() { PageMessages::quietMilliseconds = mBefore; }

private:
    int mBefore;
};

// For the time of a test, the boxes' clock stands still but when the test moves it on.
class StillClock {
public:
    StillClock()
        : mBefore(PageMessages::clock)
    {
        now = 0;
        PageMessages::clock = [] { return now; };
    }
    ~StillClock() { PageMessages::clock = mBefore; }
    static void advance(qint64 milliseconds) { now += milliseconds; }

private:
    static inline qint64 now = 0;
    qint64 (*mBefore)();
};

} // namespace

// A page that tries to take the window from the user, as an attacker's would: with boxes
// that never end or take minutes to lay out, with callbacks in floods, and by starting the
// browser unasked. The window stays the user's.
class TestHostilePage : public QObject {
    Q_OBJECT
private slots:
    void pageMessages_data();
    void pageMessages();
    void messagesWhileABoxIsOpen();
    void moreMessagesOnceQuiet();
    void failedLoadOfALongAddress();
    void largeCallbacks();
    void callbacksOnAMillionRows();
    void browserOnlyForTheUser_data();
    void browserOnlyForTheUser();
    void programLoadsPassTheLeaveQuestion_data();
    void programLoadsPassTheLeaveQuestion();
    void noDropsFromOutside();
    // Last: a window made after a page's process was killed may share what is left of it.
    void endedPageLoadsAgain();
};

void TestHostilePage::pageMessages_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("shown");
    const QString cut(QChar(0x2026));
    const QString x16MB = "'x'.repeat(16 * 1024 * 1024)";
    QTest::newRow("message of 16 MB") << "LumetraHost.navigate('handler://CMD0' + " + x16MB + ")"
                                      << QStringList {QString(PageMessages::MaxCharacters, 'x') + cut};
    QTest::newRow("2000 messages") << "for (var i = 0; i < 2000; i++) LumetraHost.navigate('handler://CMD0m' + i)"
                                   << QStringList {"m0", "m1", "m2"};
    QTest::newRow("alert") << "alert('ciao')" << QStringList {"ciao"};
    QTest::newRow("alert of 16 MB") << "alert(" + x16MB + ")"
                                    << QStringList {QString(PageMessages::MaxCharacters, 'x') + cut};
    QTest::newRow("alert of a thousand lines")
        << "alert('line\\n'.repeat(1000))"
        << QStringList {QString("line\n").repeated(PageMessages::MaxLines - 1) + "line" + cut};
    QTest::newRow("300 alerts") << "for (var i = 0; i < 300; i++) alert('a' + i)" << QStringList {"a0", "a1", "a2"};
    // Each line break counts, whichever it is: 2000 of them and "END".
    const QList<std::pair<const char*, QString>> breaks {{"\\r", "\r"}, {"\\r\\n", "\r\n"},
        {"\\u2028", QString(QChar(0x2028))}, {"\\u2029", QString(QChar(0x2029))}, {"\\u0085", QString(QChar(0x0085))},
        {"\\v", "\v"}, {"\\f", "\f"}};
    for (const auto& [escaped, text] : breaks) {
        QTest::addRow("message of 2000 lines by %s", escaped)
            << QString("LumetraHost.navigate('handler://CMD0' + encodeURIComponent('l%1'.repeat(2000) + 'END'))")
                   .arg(escaped)
            << QStringList {QString("l" + text).repeated(PageMessages::MaxLines - 1) + "l" + cut};
    }
}

// What a page has shown, by its messages or its alerts, can neither hold the window with
// one text it takes minutes to lay out nor with boxes that never end: the first few show,
// each bounded.
void TestHostilePage::pageMessages()
{
    QFETCH(QString, script);
    QFETCH(QStringList, shown);
    const QuietTime quiet(3600 * 1000);
    MakersWindow page;
    QVERIFY(page.ready());
    QVERIFY(page.run(script, "1.5"));
    QCOMPARE(page.f.services.messages, shown);
}

// What comes while the page's box is open is dropped; once it is closed the page may show
// its next box.
void TestHostilePage::messagesWhileABoxIsOpen()
{
    const QuietTime quiet(3600 * 1000);
    MakersWindow page;
    QVERIFY(page.ready());
    bool arrived = false;
    page.f.services.onMessage = [&](const QString& text) {
        if (text != "first")
            return;
        // While the user reads it, a message and a failed load come from the event loop the
        // box runs.
        QTimer::singleShot(0, page.w, [&] {
            page.w->Map().web1_CancelLoad("handler://CMD0during");
            page.w->Map().web1_Error(-2, "failed during");
            arrived = true;
        });
        QTRY_VERIFY(arrived);
    };
    QVERIFY(page.run("LumetraHost.navigate('handler://CMD0first')", "1.5"));
    QVERIFY(arrived);
    QCOMPARE(page.f.services.messages, QStringList {"first"});
    QVERIFY(page.run("LumetraHost.navigate('handler://CMD0later')", "3.5"));
    QCOMPARE(page.f.services.messages, (QStringList {"first", "later"}));
}

// A page that has had its boxes gets one more once the window has been the user's for a
// while, and all of them again when the program loads the page anew.
void TestHostilePage::moreMessagesOnceQuiet()
{
    const QuietTime quiet(3000);
    const StillClock clock;
    MakersWindow page;
    QVERIFY(page.ready());
    QVERIFY(page.run("for (var i = 0; i < 10; i++) LumetraHost.navigate('handler://CMD0m' + i)", "1.5"));
    QCOMPARE(page.f.services.messages, (QStringList {"m0", "m1", "m2"}));
    StillClock::advance(2999);
    QVERIFY(page.run("LumetraHost.navigate('handler://CMD0early')", "2.5"));
    QCOMPARE(page.f.services.messages, (QStringList {"m0", "m1", "m2"}));
    StillClock::advance(1);
    QVERIFY(page.run("for (var i = 0; i < 10; i++) LumetraHost.navigate('handler://CMD0n' + i)", "3.5"));
    QCOMPARE(page.f.services.messages, (QStringList {"m0", "m1", "m2", "n0"}));

    page.f.services.messages.clear();
    page.w->Map().InizializzaMappa();
    QVERIFY(page.ready());
    QVERIFY(page.run("for (var i = 0; i < 10; i++) LumetraHost.navigate('handler://CMD0o' + i)", "5.5"));
    QCOMPARE(page.f.services.messages, (QStringList {"o0", "o1", "o2"}));
}

// The page goes to an address of 2 MB on its own site, which is not there: the box says
// which address it was, cut, and why it failed.
void TestHostilePage::failedLoadOfALongAddress()
{
    MakersWindow page;
    QVERIFY(page.ready());
    Evaluate(page.view(), "location.href = '/missing?' + 'a'.repeat(2000000); 1");
    QTRY_COMPARE_WITH_TIMEOUT(page.f.services.messages.size(), 1, 30000);
    const QString address = page.server.address() + "/missing?" + QString(2000000, 'a');
    QCOMPARE(page.f.services.messages.at(0),
        "The page " + address.left(300) + QChar(0x2026)
            + " could not be loaded: the server answered with HTTP status 404.");
}

// A page sends callbacks of a megabyte each, 3000 of them, of a command the program does
// not have: the window takes them all, and the program stays the size it was.
void TestHostilePage::largeCallbacks()
{
    MakersWindow page;
    QVERIFY(page.ready());
    const qint64 before = residentKilobytes();
    QVERIFY(page.run("var big = 'a'.repeat(1024 * 1024);"
                     "for (var i = 0; i < 3000; i++) { LumetraHost.navigate('handler://CMD9' + big); }",
        "1.5"));
    QVERIFY2(residentKilobytes() - before < 256 * 1024, qPrintable(QString::number(residentKilobytes() - before)));
    QVERIFY(page.f.services.messages.isEmpty());
}

// 6000 callbacks for markers that no row has, on a document of a million rows: the window
// takes them all and the rows stay as they were. A marker that is there is then chosen and
// moved. How fast is bench_million's to say.
void TestHostilePage::callbacksOnAMillionRows()
{
    MakersWindow page;
    QVERIFY(page.ready());
    Applicazione& w = *page.w;
    Listbox& list = *w.ListBox1();
    list.BeginUpdate();
    for (int i = 0; i < 1000000; ++i)
        w.AggiungiPdiAllaLista(
            QStringLiteral("P%1").arg(i), QStringLiteral("43.5"), QStringLiteral("10.5"), QStringLiteral("0"));
    list.EndUpdate();
    w.setModificato(false);
    const auto rows = [&] {
        size_t sum = 0;
        for (int row = 0; row < list.ListCount(); ++row) {
            for (int column : {Latitude, Longitude, Mod})
                sum = sum * 31 + TextHash(list.CellView(row, column));
        }
        return sum;
    };
    const size_t before = rows();
    QVERIFY(page.run("for (var i = 0; i < 3000; i++) {"
                     "  var marker = encodeURIComponent(encodeURIComponent('NO-SUCH-' + i + '|44.5,11.5'));"
                     "  LumetraHost.navigate('handler://CMD1' + marker);"
                     "  LumetraHost.navigate('handler://CMD3' + marker);"
                     "}",
        "1.5"));
    QCOMPARE(rows(), before);
    QCOMPARE(list.ListIndex(), -1);
    QVERIFY(!w.Modificato());

    const QString chosen = twiceEncoded(list.Cell(999999, Id) + "|43.5,10.5");
    const QString moved = twiceEncoded(list.Cell(999998, Id) + "|44.25,11.75");
    QVERIFY(page.run("LumetraHost.navigate('handler://CMD3" + chosen
            + "');"
              "LumetraHost.navigate('handler://CMD1"
            + moved + "')",
        "3.5"));
    QCOMPARE(list.ListIndex(), 999999);
    QCOMPARE(list.Cell(999998, Latitude), QString("44.25"));
    QCOMPARE(list.Cell(999998, Longitude), QString("11.75"));
}

void TestHostilePage::browserOnlyForTheUser_data()
{
    // "go()" runs as the page loads, or on the user's click anywhere on the page; SITE is
    // the maker's server.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("loaded"); // the page the map view then shows
    const QByteArray link = "<a id='a' href='https://example.org/l' style='display:block;height:100vh'>l</a>";
    const QByteArray opens = "for (var i = 0; i < 300; i++) { window.open('https://example.org/w' + i); }";
    const QByteArray clicks = "for (var i = 0; i < 300; i++) { document.getElementById('a').click(); }";
    const QString page = "/maps/lumetra/default.aspx";
    const QStringList none;
    QTest::newRow("300 windows") << QByteArray() << opens << false << none << page;
    QTest::newRow("300 windows on a click")
        << QByteArray() << opens << true << QStringList {"https://example.org/w0"} << page;
    QTest::newRow("navigation") << QByteArray() << QByteArray("location.href = 'https://example.org/n'") << false
                                << none << page;
    QTest::newRow("navigation on a click")
        << QByteArray() << QByteArray("location.href = 'https://example.org/n'") << true << none << page;
    QTest::newRow("link clicked") << link << QByteArray() << true << QStringList {"https://example.org/l"} << page;
    QTest::newRow("link clicked 300 times by the page") << link << clicks << false << none << page;
    QTest::newRow("new window's link clicked")
        << QByteArray("<a target='_blank' href='https://example.org/l' style='display:block;height:100vh'>l</a>")
        << QByteArray() << true << QStringList {"https://example.org/l"} << page;
    QTest::newRow("maker's page: link clicked")
        << QByteArray("<a href='SITE/other' style='display:block;height:100vh'>l</a>") << QByteArray() << true << none
        << "/other";
    QTest::newRow("maker's page: navigation")
        << QByteArray() << QByteArray("location.href = 'SITE/other'") << false << none << "/other";
}

// Only what the user asked for goes to the browser: a link the user clicked, a new window
// the user's click opened. A page of the maker's site still loads in the map view.
void TestHostilePage::browserOnlyForTheUser()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, script);
    QFETCH(bool, click);
    QFETCH(QStringList, shown);
    QFETCH(QString, loaded);
    MakersWindow page("<div style='height:100vh'>" + body + "</div><script>function go() {" + script + "}"
        + (click ? PageProbe::OnFirstClick("go()").toUtf8() : QByteArray("window.addEventListener('load', go);"))
        + "</script>");
    page.server.route("/other", {200, "<p>other</p>", "text/html"});
    QVERIFY(page.ready());
    if (click)
        QVERIFY(PageProbe::ClickUntilHeard(page.view()));
    QTRY_VERIFY_WITH_TIMEOUT(page.view().url().path() == loaded && page.f.services.urls.size() == shown.size(), 30000);
    // Half a second for requests that should not come: a navigation or a new window that
    // the page or the click starts reaches the filter within milliseconds of it.
    QTest::qWait(500);
    QCOMPARE(page.f.services.urls, shown);
    QCOMPARE(page.view().url().path(), loaded);
}

void TestHostilePage::programLoadsPassTheLeaveQuestion_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("reload button") << false;
    QTest::newRow("Clear") << true;
}

// A page that asks before it is left (beforeunload), once the user has clicked it, keeps
// neither the reload button nor Clear from loading the map page anew.
void TestHostilePage::programLoadsPassTheLeaveQuestion()
{
    QFETCH(bool, clear);
    MakersWindow page("<div style='height:100vh'></div><script>"
                      "document.addEventListener('click', function () { window.clicked = true; });"
                      "window.addEventListener('beforeunload', function (e) {"
                      "  e.preventDefault(); e.returnValue = 'stay'; return 'stay'; });"
                      "</script>");
    QVERIFY(page.ready());
    QVERIFY(PageProbe::ClickUntilHeard(page.view()));
    Evaluate(page.view(), "window.old = true; 1");
    if (clear) {
        page.w->AggiungiPdiAllaLista("P", "43.5", "10.5", "0");
        page.w->setModificato(false);
        page.w->SvuotaElenco();
        QCOMPARE(page.w->ListBox1()->ListCount(), 0);
    } else {
        page.w->buttonRicaricaMappa()->click();
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return Evaluate(page.view(), "!window.old && !!window.LumetraHost && LumetraHost.ready()").toBool(); },
        30000));
    QVERIFY(page.f.services.messages.isEmpty());
}

namespace {

// A map page of the maker's kind that records the markers it is given.
const QByteArray kMarkersPage = "<script>var calls = [];"
                                "function EliminaTutto() { calls.push('EliminaTutto'); }"
                                "function AggiungiPdi(lat, lng, d, id) { calls.push(id); }"
                                "function AdattaZoom() { calls.push('AdattaZoom'); }</script>";

// Ends the page's process, as a crash or the system's lack of memory would, and waits for
// the engine to notice.
bool endPageProcess(HTMLViewer& view)
{
    const qint64 pid = view.page()->renderProcessPid();
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return false;
    return QTest::qWaitFor([&] { return view.page()->renderProcessPid() != pid; }, 30000);
}

} // namespace

// Files and text dropped onto the map from outside the program are not handed to the page.
void TestHostilePage::noDropsFromOutside()
{
    MakersWindow page("<div style='height:100vh'></div><script>window.dropped = [];"
                      "['dragenter', 'dragover', 'drop'].forEach(function (name) {"
                      "  document.addEventListener(name, function (e) { e.preventDefault(); dropped.push(name); });"
                      "});</script>");
    QVERIFY(page.ready());
    page.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.w));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/etc/passwd")});
    data.setText("secret");
    const QPointF at(100, 100);
    HTMLViewer& view = page.view();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // A drop the view hands over reaches the page well within this.
    QTest::qWait(500);
    QCOMPARE(Evaluate(page.view(), "dropped.join(' ')").toString(), QString());
    QVERIFY(!drop.isAccepted());
}

// The page's process ends: the program loads the map page again by itself, and the next
// "show marked" reaches it. A page whose process ends again before the program calls it is
// reported as a failed load and not loaded again and again; the user's next "show marked"
// loads it and reaches it.
void TestHostilePage::endedPageLoadsAgain()
{
    MakersWindow page(kMarkersPage);
    QVERIFY(page.ready());
    Applicazione& w = *page.w;
    w.AggiungiPdiAllaLista("A", "43.5", "10.5", "0");
    w.AggiungiPdiAllaLista("B", "44.5", "11.5", "0");
    w.ListBox1()->setCellCheck(1, 0, true);
    const QString shown = "EliminaTutto " + w.ListBox1()->Cell(1, Id) + " AdattaZoom";
    int loads = 0;
    w.web1()->DocumentBegin.connect(&w, [&](const QString&) { ++loads; });
    QVERIFY(endPageProcess(page.view()));
    QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 30000);
    QVERIFY(page.ready());
    w.buttonMostraDpiMappa()->click();
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(page.view(), "calls.join(' ')").toString(), shown, 30000);
    QVERIFY(page.f.services.messages.isEmpty());

    QVERIFY(endPageProcess(page.view()));
    QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 30000);
    QVERIFY(page.ready());
    QVERIFY(endPageProcess(page.view()));
    QTRY_COMPARE_WITH_TIMEOUT(page.f.services.messages.size(), 1, 30000);
    QCOMPARE(page.f.services.messages.at(0),
        "The page " + page.server.address()
            + "/maps/lumetra/default.aspx?ver=1.4.0.5 could not be loaded: its process ended (it crashed, was "
              "stopped or ran out of memory).");
    // A load would have begun within this time, as the others did.
    QTest::qWait(1000);
    QCOMPARE(loads, 2);

    w.buttonMostraDpiMappa()->click();
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(page.view(), "calls.join(' ')").toString(), shown, 30000);
    QCOMPARE(loads, 3);
    // The page loaded again hears the program and is heard.
    QVERIFY(page.run("0", "2.5"));
}

LUMETRA_TEST_MAIN(TestHostilePage)

#include "tst_hostilepage.moc"
