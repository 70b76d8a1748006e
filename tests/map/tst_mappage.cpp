#include "map/MakerServer.h"
#include "platform/HTMLViewer.h"
#include "platform/UrlCodec.h"
#include "support/FakeServices.h"
#include "support/PageProbe.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QTest>

using PageProbe::Evaluate;
using PageProbe::MapState;

namespace {

// A script giving the markers' canvas pixel (r,g,b,a) at a position, or `offset` pixels
// right of it and below.
QString canvasPixel(const QString& latLng, int offset = 0)
{
    const QString shift = QString::number(offset);
    return "(function(){var h=LumetraMap.map._layers, s=L.Browser.retina?2:1, c;"
           "for (var k in h) if (h[k]._renderer) c=h[k]._renderer;"
           "var p=LumetraMap.map.latLngToLayerPoint(" + latLng + ").subtract(c._bounds.min).add([" + shift + "," + shift + "]);"
           "var d=c._ctx.getImageData(Math.round(p.x*s),Math.round(p.y*s),1,1).data;"
           "return [d[0],d[1],d[2],d[3]].join(',');})()";
}

}  // namespace

// Our map page in a real web view: every call the program sends, every callback the
// page sends back, and the view's events around loading and navigation.
class TestMapPage : public QObject {
    Q_OBJECT
private slots:
    void pageAddress_data();
    void pageAddress();
    void siteAddress_data();
    void siteAddress();
    void init();
    void cleanup();
    void loadsWithoutNetwork();
    void poiMarkers();
    void pointAndSearchMarkers();
    void fitZoom();
    void markersAreDrawn();
    void removingEveryMarker();
    void callbacksFromPage();
    void callbackTextArrivesIntact();
    void descriptionsRunNothing();
    void addressSearch_data();
    void addressSearch();
    void linksPassTheFilter();
    void newWindowRequest();
    void whoAsked_data();
    void whoAsked();
    void remotePageCallsBack_data();
    void remotePageCallsBack();
    void failedLoads_data();
    void failedLoads();
    void cancelledLoad();

private:
    void loadPage();
    void run(const QString& script);
    QStringList callbacks() const;

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<HTMLViewer> view;
    QStringList events;
    QStringList filtered;
    QStringList askedByUser; // of those, what the engine says the user asked for
    bool cancelAll = true;
};

void TestMapPage::pageAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("page");
    QTest::newRow("own page") << ""
                              << "lumetra://map/index.html?ver=1.4.0.5";
    QTest::newRow("server") << "http://127.0.0.1:8080/"
                            << "http://127.0.0.1:8080/maps/lumetra/default.aspx?ver=1.4.0.5";
    QTest::newRow("named host") << "https://maps.example.org"
                                << "https://maps.example.org/maps/lumetra/default.aspx?ver=1.4.0.5";
}

void TestMapPage::pageAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, page);
    qputenv("LUMETRA_SERVER", server.toUtf8());
    QCOMPARE(MakerServer::MapPageAddress(), page);
    QVERIFY(MakerServer::IsSiteAddress(page));
    qputenv("LUMETRA_SERVER", "");
}

void TestMapPage::siteAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("onSite");
    const QString own; // no server: our own page
    const QString server = "http://127.0.0.1:8080";
    const QString path = "http://example.org/lumetra";
    QTest::newRow("own page's file") << own << "lumetra://map/leaflet/leaflet.js" << true;
    QTest::newRow("own page named in a query") << own << "https://example.org/go?to=lumetra://map/x" << false;
    QTest::newRow("own page named in a file's query") << own << "file:///tmp/planted.html?from=lumetra://map" << false;
    QTest::newRow("host that starts alike") << own << "lumetra://map.example.org/x" << false;
    QTest::newRow("server's page") << server << "http://127.0.0.1:8080/other.aspx" << true;
    QTest::newRow("server named in a file's query") << server << "file:///tmp/planted.html?from=" + server << false;
    QTest::newRow("other port") << server << "http://127.0.0.1:8081/x" << false;
    QTest::newRow("other scheme") << server << "https://127.0.0.1:8080/x" << false;
    QTest::newRow("server as user name") << server << "http://127.0.0.1:8080@example.org/x" << false;
    QTest::newRow("bare path") << server << "/maps/lumetra/default.aspx" << false;
    const QString named = "http://maps.example.org";
    QTest::newRow("default port written out") << named << "http://maps.example.org:80/x" << true;
    QTest::newRow("letter case of scheme and host") << named << "HTTP://Maps.Example.ORG/x" << true;
    QTest::newRow("under the server's path, given with a slash") << path + "/" << path + "/maps/x" << true;
    QTest::newRow("beside the server's path") << path << "http://example.org/other/x" << false;
    QTest::newRow("path that starts alike") << path << "http://example.org/lumetra2/x" << false;
    QTest::newRow("out of the path by dot segments") << path << "http://example.org/lumetra/../other/x" << false;
}

// A page of the maker's site is told by its scheme, host, port and the server's path,
// never by where the address text happens to appear.
void TestMapPage::siteAddress()
{
    QFETCH(QString, server);
    QFETCH(QString, url);
    QFETCH(bool, onSite);
    qputenv("LUMETRA_SERVER", server.toUtf8());
    QCOMPARE(MakerServer::IsSiteAddress(url), onSite);
    qputenv("LUMETRA_SERVER", "");
}

void TestMapPage::init()
{
    services = std::make_unique<FakeServices>();
    view = std::make_unique<HTMLViewer>();
    view->resize(600, 400);
    view->show();
    events.clear();
    filtered.clear();
    askedByUser.clear();
    cancelAll = true;
    view->DocumentBegin.connect(view.get(), [this](const QString& url) { events << "begin " + url; });
    view->DocumentProgressChanged.connect(view.get(), [this](const QString&, int percent) {
        if (events.isEmpty() || !events.last().startsWith("progress"))
            events << "progress";
        Q_UNUSED(percent);
    });
    view->DocumentComplete.connect(view.get(), [this](const QString& url) { events << "complete " + url; });
    view->Error.connect(
        view.get(), [this](int code, const QString& text) { events << QString("error %1 %2").arg(code).arg(text); });
    // Our own page loads; everything else is recorded and, unless a test says so, cancelled.
    view->CancelLoad.connect(view.get(), [this](const QString& url, bool byUser) {
        filtered << url;
        if (byUser)
            askedByUser << url;
        if (MakerServer::IsSiteAddress(url))
            return false;
        return cancelAll;
    });
}

void TestMapPage::cleanup()
{
    qputenv("LUMETRA_SERVER", "");
    view.reset();
    services.reset();
}

void TestMapPage::loadPage()
{
    view->LoadURL(MakerServer::MapPageAddress());
    QVERIFY(PageProbe::WaitForMapPage(*view));
    QTRY_VERIFY(!events.isEmpty() && events.last().startsWith("complete"));
    filtered.clear();
    events.clear();
}

void TestMapPage::run(const QString& script)
{
    view->EvaluateJavaScriptMBS(script);
    // A script that reads the state runs after the one sent before it.
    Evaluate(*view, "0");
}

QStringList TestMapPage::callbacks() const
{
    QStringList found;
    for (const QString& url : filtered)
        if (url.startsWith("handler://"))
            found << url;
    return found;
}

void TestMapPage::loadsWithoutNetwork()
{
    const QString page = MakerServer::MapPageAddress();
    view->LoadURL(page);
    QVERIFY(PageProbe::WaitForMapPage(*view));
    QTRY_VERIFY(!events.isEmpty() && events.last().startsWith("complete"));
    QCOMPARE(events.first(), "begin " + page);
    QCOMPARE(events.last(), "complete " + page);
    QVERIFY(events.filter("error").isEmpty());
    QCOMPARE(filtered, QStringList{page});
    const QVariantMap state = MapState(*view);
    QCOMPARE(state.value("markers").toInt(), 0);
    QVERIFY(state.value("highlight").isNull());
    QVERIFY(state.value("search").isNull());
    QCOMPARE(Evaluate(*view, "typeof L + ' ' + L.version").toString(), "object 1.6.0");
}

void TestMapPage::poiMarkers()
{
    loadPage();
    run("AggiungiPdi(43.5,10.25,'" + EncodeURLComponent("Caff\u00e8 'Roma' 100%") + "','A-1')");
    run("AggiungiPdi(-12.125,-77.03,'Lima','B-2')");
    QVariantMap state = MapState(*view);
    QCOMPARE(state.value("markers").toInt(), 2);
    QVariantMap a = Evaluate(*view, "LumetraMap.marker('A-1')").toMap();
    QCOMPARE(a.value("lat").toDouble(), 43.5);
    QCOMPARE(a.value("lng").toDouble(), 10.25);
    QCOMPARE(a.value("description").toString(), QString("Caff\u00e8 'Roma' 100%"));

    // The same identifier again moves its marker instead of adding one.
    run("AggiungiPdi(44,11,'moved','A-1')");
    QCOMPARE(MapState(*view).value("markers").toInt(), 2);
    a = Evaluate(*view, "LumetraMap.marker('A-1')").toMap();
    QCOMPARE(a.value("lat").toDouble(), 44.0);
    QCOMPARE(a.value("description").toString(), QString("moved"));

    run("EliminaPdi('A-1')");
    state = MapState(*view);
    QCOMPARE(state.value("ids").toStringList(), QStringList{"B-2"});
    run("EliminaPdi('not there')");
    QCOMPARE(MapState(*view).value("markers").toInt(), 1);
    run("AggiungiPdi(1,2,'x','C-3')");
    run("EliminaTutto()");
    QCOMPARE(MapState(*view).value("markers").toInt(), 0);
    QVERIFY(callbacks().isEmpty());
}

void TestMapPage::pointAndSearchMarkers()
{
    loadPage();
    run("MostraPunto(45.4642,9.19,'" + EncodeURLComponent("Duomo di Milano") + "','ID-9')");
    QVariantMap state = MapState(*view);
    const QVariantMap highlight = state.value("highlight").toMap();
    QCOMPARE(highlight.value("description").toString(), QString("Duomo di Milano"));
    QCOMPARE(highlight.value("id").toString(), QString("ID-9"));
    const QVariantList center = state.value("center").toList();
    QVERIFY(qAbs(center.at(0).toDouble() - 45.4642) < 1e-6);
    QVERIFY(qAbs(center.at(1).toDouble() - 9.19) < 1e-6);
    QVERIFY(state.value("zoom").toInt() >= 15);
    QVERIFY(callbacks().isEmpty());

    run("MostraRicercaTelefono(41.9,12.5,'" + EncodeURLComponent("Rossi , 00100  Roma (RM)  - Via del Corso, 12 39061234567") +
        "')");
    const QVariantMap search = MapState(*view).value("search").toMap();
    QCOMPARE(search.value("lat").toDouble(), 41.9);
    QCOMPARE(search.value("lng").toDouble(), 12.5);
    QCOMPARE(search.value("description").toString(),
             QString("Rossi , 00100  Roma (RM)  - Via del Corso, 12 39061234567"));
    run("EliminaPdiRicerca()");
    state = MapState(*view);
    QVERIFY(state.value("search").isNull());
    QVERIFY(!state.value("highlight").isNull());

    // Removing the shown POI removes its highlight too.
    run("EliminaPdi('ID-9')");
    QVERIFY(MapState(*view).value("highlight").isNull());
}

void TestMapPage::fitZoom()
{
    loadPage();
    const QVariantMap before = MapState(*view);
    run("AdattaZoom()");
    QCOMPARE(MapState(*view).value("center"), before.value("center"));
    QCOMPARE(MapState(*view).value("zoom"), before.value("zoom"));

    run("AggiungiPdi(40,10,'a','A')");
    run("AggiungiPdi(42,12,'b','B')");
    run("AdattaZoom()");
    QTRY_VERIFY(qAbs(MapState(*view).value("center").toList().at(0).toDouble() - 41.0) < 0.05);
    QVERIFY(Evaluate(*view, "LumetraMap.map.getBounds().contains([[40,10],[42,12]])").toBool());
    QVERIFY(MapState(*view).value("zoom").toInt() > before.value("zoom").toInt());
}

// The canvas's pixel under a marker's centre, then one well away from every marker.
void TestMapPage::markersAreDrawn()
{
    loadPage();
    run("AggiungiPdi(40,10,'a','A')");
    run("AggiungiPdi(40.001,10.001,'b','B')");
    const QString pixels = "[" + canvasPixel("[40,10]") + "," + canvasPixel("[40,10]", 60) + "].join(' ')";
    // Drawn at the next frame: opaque fill at the centre, nothing far from it.
    QTRY_COMPARE(Evaluate(*view, pixels).toString(), QString("31,111,209,255 0,0,0,0"));
    // Dragging B redraws only around it; A stays drawn.
    run("LumetraMap.poi('B').setLatLng([40.5,10.5])");
    QTRY_COMPARE(Evaluate(*view, pixels).toString(), QString("31,111,209,255 0,0,0,0"));
}

// EliminaTutto leaves no trace of the markers it removes: not among the map's or the
// canvas's layers, not drawn (even when a marker is added before the next frame), no
// label open; the search marker stays, and the same identifiers can come back.
void TestMapPage::removingEveryMarker()
{
    loadPage();
    run("AggiungiPdi(40,10,'a','A')");
    run("AggiungiPdi(40.001,10.001,'b','B')");
    run("MostraRicercaTelefono(40.002,10.002,'s')");
    run("LumetraMap.poi('B').openTooltip()");
    const QString pixelAtA = canvasPixel("[40,10]");
    QTRY_COMPARE(Evaluate(*view, pixelAtA).toString(), QString("31,111,209,255"));
    run("EliminaTutto(); AggiungiPdi(-40,-10,'c','C')");
    const QString left = "(function(){var h=LumetraMap.map._layers, ids=[], r=null;"
                         "for (var k in h) { if (h[k].lumetraId) ids.push(h[k].lumetraId); if (h[k]._renderer) r=h[k]._renderer; }"
                         "var drawn=0; for (var o=r._drawFirst; o; o=o.next) ++drawn;"
                         "return ids.sort().join(',')+' '+drawn+' '+Object.keys(r._layers).length+' '+"
                         "document.querySelectorAll('.leaflet-tooltip').length;})()";
    // C and the search marker remain; the only label left is the search marker's (a closed
    // one fades out first).
    QTRY_COMPARE(Evaluate(*view, left).toString(), QString("C 2 2 1"));
    QTRY_COMPARE(Evaluate(*view, pixelAtA).toString(), QString("0,0,0,0"));
    QVERIFY(!MapState(*view).value("search").isNull());

    run("AggiungiPdi(40,10,'a again','A')");
    QCOMPARE(MapState(*view).value("ids").toStringList(), (QStringList{"C", "A"}));
    QTRY_COMPARE(Evaluate(*view, pixelAtA).toString(), QString("31,111,209,255"));
    run("AdattaZoom()");
    QTRY_VERIFY(Evaluate(*view, "LumetraMap.map.getBounds().contains([[40,10],[-40,-10]])").toBool());
}

void TestMapPage::callbacksFromPage()
{
    loadPage();
    run("AggiungiPdi(43.1,10.2,'a','AB-1')");

    run("LumetraMap.poi('AB-1').fire('click')");
    QTRY_COMPARE(callbacks().size(), 1);
    QCOMPARE(callbacks().at(0), "handler://CMD3" + EncodeURLComponent(EncodeURLComponent("AB-1|43.100000,10.200000")));

    // A press, a move past the threshold and a release drag the marker.
    run("(function(){var m=LumetraMap.poi('AB-1'), map=LumetraMap.map;"
        "m.fire('mousedown',{latlng:m.getLatLng(),originalEvent:{button:0}});"
        "map.fire('mousemove',{latlng:L.latLng(44.25,11.5)});"
        "map.fire('mouseup',{latlng:L.latLng(44.25,11.5)});"
        "m.fire('click');})()");
    QTRY_COMPARE(callbacks().size(), 2);
    QCOMPARE(callbacks().at(1), "handler://CMD1" + EncodeURLComponent(EncodeURLComponent("AB-1|44.250000,11.500000")));
    QCOMPARE(Evaluate(*view, "LumetraMap.marker('AB-1').lat").toDouble(), 44.25);

    // A right click picks the position, with "." and six decimals, longitude wrapped.
    // Its callback is the one after the drag's: the click that ended the drag chose nothing.
    run("LumetraMap.map.fire('contextmenu',{latlng:L.latLng(-33.8688197,151.2092955)})");
    QTRY_VERIFY(callbacks().size() >= 3);
    QCOMPARE(callbacks().size(), 3);
    QCOMPARE(callbacks().at(2), "handler://CMD2" + EncodeURLComponent("-33.868820,151.209296"));
    run("LumetraMap.map.fire('contextmenu',{latlng:L.latLng(10,190)})");
    QTRY_COMPARE(callbacks().size(), 4);
    QCOMPARE(callbacks().at(3), "handler://CMD2" + EncodeURLComponent("10.000000,-170.000000"));

    // The shown POI's marker reports its own moves and clicks.
    run("MostraPunto(45,9,'p','AB-1')");
    run("(function(){var h=LumetraMap.map._layers; for (var k in h) if (h[k].dragging && h[k].lumetraId) {"
        "h[k].setLatLng([45.5,9.5]); h[k].fire('dragend');}})()");
    QTRY_COMPARE(callbacks().size(), 5);
    QCOMPARE(callbacks().at(4), "handler://CMD1" + EncodeURLComponent(EncodeURLComponent("AB-1|45.500000,9.500000")));
    QCOMPARE(Evaluate(*view, "LumetraMap.marker('AB-1').lat").toDouble(), 45.5);
    QVERIFY(events.filter("error").isEmpty());
}

void TestMapPage::callbackTextArrivesIntact()
{
    loadPage();
    const QString id = "0A1B-2C3D %41 ZZ";
    run("AggiungiPdi(1.5,2.5,'x','" + id + "')");
    run("LumetraMap.poi('" + id + "').fire('click')");
    QTRY_COMPARE(callbacks().size(), 1);
    const QString url = callbacks().at(0);
    QVERIFY(url.startsWith("handler://CMD3"));
    QCOMPARE(DecodeURLComponent(DecodeURLComponent(url.mid(14))), id + "|1.500000,2.500000");

    // A message keeps the "%", "|" and "," of its text through the one decoding.
    TestHttpServer server;
    server.route("/search", {200, "[]", "application/json", false, "Access-Control-Allow-Origin: *\r\n"});
    run("LumetraMap.config.geocoderUrl = '" + server.address() + "/search'");
    run("CercaIndirizzo('" + EncodeURLComponent("50% | Caf\u00e9, %41") + "')");
    QTRY_COMPARE(callbacks().size(), 2);
    QVERIFY(callbacks().at(1).startsWith("handler://CMD0"));
    QCOMPARE(DecodeURLComponent(callbacks().at(1).mid(14)), QString("No address found for: 50% | Caf\u00e9, %41"));
}

void TestMapPage::descriptionsRunNothing()
{
    loadPage();
    const QStringList hostile = {"');alert(1);//", "<img src=x onerror=alert(2)>", "\\'\n\"</script>"};
    for (int i = 0; i < hostile.size(); ++i) {
        const QString id = QString("H-%1").arg(i);
        run("AggiungiPdi(10," + QString::number(i) + ",'" + EncodeURLComponent(hostile[i]) + "','" + id + "')");
        run("LumetraMap.poi('" + id + "').openTooltip()");
        QCOMPARE(Evaluate(*view, "LumetraMap.marker('" + id + "').description").toString(), hostile[i]);
        QCOMPARE(Evaluate(*view, "LumetraMap.poi('" + id + "').getTooltip().getElement().textContent").toString(),
                 hostile[i]);
    }
    run("MostraPunto(1,1,'" + EncodeURLComponent(hostile[1]) + "','H-1')");
    run("MostraRicercaTelefono(1,1,'" + EncodeURLComponent(hostile[1]) + "')");
    PageProbe::SendAlertProbe(*view, "probe");
    QTRY_VERIFY(services->messages.contains("probe"));
    QCOMPARE(MapState(*view).value("markers").toInt(), hostile.size());
    QCOMPARE(services->messages, QStringList{"probe"});
}

void TestMapPage::addressSearch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("callback");
    QTest::addColumn<bool>("marker");
    QTest::newRow("found") << 200 << QByteArray(R"([{"lat":"45.4641943","lon":"9.1896346","display_name":"Piazza del Duomo, Milano"}])")
                           << "handler://CMD2" + EncodeURLComponent("45.464194,9.189635") << true;
    QTest::newRow("nothing found") << 200 << QByteArray("[]")
                                   << "handler://CMD0" + EncodeURLComponent("No address found for: via Roma 1, Milano")
                                   << false;
    QTest::newRow("service failed") << 500 << QByteArray("oops")
                                    << "handler://CMD0"
            + EncodeURLComponent("The address search service cannot be reached.")
                                    << false;
}

void TestMapPage::addressSearch()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, callback);
    QFETCH(bool, marker);
    TestHttpServer server;
    server.route("/search", {status, body, "application/json", false, "Access-Control-Allow-Origin: *\r\n"});
    loadPage();
    run("LumetraMap.config.geocoderUrl = '" + server.address() + "/search'");
    run("CercaIndirizzo('" + EncodeURLComponent("via Roma 1, Milano") + "')");
    QTRY_COMPARE(callbacks().size(), 1);
    QCOMPARE(callbacks().at(0), callback);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.at(0).startsWith("/search?"));
    QVERIFY(server.requests.at(0).contains("q=via%20Roma%201%2C%20Milano"));
    const QVariant search = MapState(*view).value("search");
    QCOMPARE(!search.isNull(), marker);
    if (marker)
        QCOMPARE(search.toMap().value("description").toString(), QString("Piazza del Duomo, Milano"));
}

void TestMapPage::linksPassTheFilter()
{
    loadPage();
    run("location.href = 'https://example.org/elsewhere?q=1'");
    QTRY_COMPARE(filtered, QStringList{"https://example.org/elsewhere?q=1"});
    // The view ends the cancelled navigation as a stopped load, and the page stays.
    QTRY_VERIFY(events.contains("complete https://example.org/elsewhere?q=1"));
    QVERIFY(Evaluate(*view, "!!window.LumetraMap").toBool());
    QVERIFY(events.filter("error").isEmpty());

    // A link the filter lets through loads in the view.
    filtered.clear();
    cancelAll = false;
    run("location.href = '" + MakerServer::MapPageAddress() + "&again=1'");
    QTRY_VERIFY(events.contains("complete " + MakerServer::MapPageAddress() + "&again=1"));
    QVERIFY(events.filter("error").isEmpty());
}

void TestMapPage::newWindowRequest()
{
    loadPage();
    int requests = 0;
    view->NewWindow.connect(view.get(), [&]() {
        ++requests;
        return view.get();
    });
    // A window a click of the user's opens: the engine refuses any other.
    run(PageProbe::OnFirstClick("window.open('https://example.org/popup', '_blank')"));
    QVERIFY(PageProbe::ClickUntilHeard(*view));
    QTRY_COMPARE(requests, 1);
    QCOMPARE(askedByUser, QStringList {"https://example.org/popup"});
    QTRY_VERIFY(filtered.contains("https://example.org/popup"));
    QVERIFY(Evaluate(*view, "!!window.LumetraMap").toBool());

    // A load the filter lets through comes after: by its end the popup would have shown.
    cancelAll = false;
    run("location.href = '" + MakerServer::MapPageAddress() + "&after=1'");
    QTRY_VERIFY(events.contains("complete " + MakerServer::MapPageAddress() + "&after=1"));
    QCOMPARE(requests, 1);
    QVERIFY(events.filter("popup").isEmpty());
    QVERIFY(events.filter("error").isEmpty());
}

void TestMapPage::whoAsked_data()
{
    // "go()" runs as the page loads, or on a click anywhere on the page.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("byUser");
    const QByteArray link = "<a id='a' href='https://example.org/l' style='display:block;height:100vh'>l</a>";
    const QByteArray blank = "<a target='_blank' href='https://example.org/l' style='display:block;height:100vh'>l</a>";
    const QByteArray opens = "for (var i = 0; i < 3; i++) { window.open('https://example.org/w' + i); }";
    const QStringList l {"https://example.org/l"};
    const QStringList n {"https://example.org/n"};
    const QStringList none;
    const QStringList first {"https://example.org/w0"};
    QTest::newRow("window.open") << QByteArray() << opens << false << none << none;
    QTest::newRow("window.open on a click") << QByteArray() << opens << true << first << first;
    QTest::newRow("location.href") << QByteArray() << QByteArray("location.href = 'https://example.org/n'") << false
                                   << n << none;
    QTest::newRow("location.href on a click")
        << QByteArray() << QByteArray("location.href = 'https://example.org/n'") << true << n << none;
    QTest::newRow("link clicked") << link << QByteArray() << true << l << l;
    QTest::newRow("link clicked by the page's script")
        << link << QByteArray("document.getElementById('a').click()") << false << l << none;
    QTest::newRow("link clicked by the page's script on a click")
        << QByteArray("<a id='a' href='https://example.org/l'>l</a><div style='height:100vh'></div>")
        << QByteArray("document.getElementById('a').click()") << true << l << none;
    QTest::newRow("new window's link clicked") << blank << QByteArray() << true << l << l;
    QTest::newRow("new window's link clicked by the page's script")
        << QByteArray(blank).replace("<a ", "<a id='a' ") << QByteArray("document.getElementById('a').click()") << false
        << none << none;
}

// What the engine says of who asked for a navigation or a new window reaches the filter:
// the user asked for a link the user clicked and for the first window a click opened,
// never for what the page's own script asks; a new window no click opened never comes.
void TestMapPage::whoAsked()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, script);
    QFETCH(bool, click);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, byUser);
    TestHttpServer server;
    server.route("/maps/lumetra/default.aspx",
        {200,
            "<!DOCTYPE html><html><body style='margin:0'><div style='height:100vh'>" + body
                + "</div><script>function go() {" + script + "}"
                + (click ? PageProbe::OnFirstClick("go()").toUtf8()
                         : QByteArray("window.addEventListener('load', go);"))
                + "</script></body></html>",
            "text/html"});
    qputenv("LUMETRA_SERVER", server.address().toUtf8());
    view->NewWindow.connect(view.get(), [this] { return view.get(); });
    view->LoadURL(MakerServer::MapPageAddress());
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(*view, "!!(window.LumetraHost && LumetraHost.ready())").toBool(), 30000);
    if (click)
        QVERIFY(PageProbe::ClickUntilHeard(*view));
    const auto elsewhere = [this] { return filtered.filter("https://example.org/"); };
    QTRY_COMPARE_WITH_TIMEOUT(elsewhere().size(), requests.size(), 30000);
    // 300 ms for requests that should not come: a navigation or a new window that the page
    // or the click starts reaches the filter within milliseconds of it.
    QTest::qWait(300);
    QCOMPARE(elsewhere(), requests);
    QCOMPARE(askedByUser, byUser);
    QVERIFY(MakerServer::IsSiteAddress(view->url().toString()));
}

void TestMapPage::remotePageCallsBack_data()
{
    // Each script runs from the page's own code; "go()" runs either as the page loads or
    // from a click on the page.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QStringList>("expected");
    const QString position = "handler://CMD2" + EncodeURLComponent("43.500000,11.250000");
    const QString message = "handler://CMD0" + EncodeURLComponent("50% | Caff\u00e8, Via ROMA");
    const QString twice = "location.href = 'handler://CMD2' + encodeURIComponent('43.500000,11.250000');"
                          "setTimeout(function () { location.href = 'handler://CMD0' + "
                          "encodeURIComponent('50% | Caff\u00e8, Via ROMA'); }, 5);";
    const QString sameTurn = "location.href = 'handler://CMD2' + encodeURIComponent('43.500000,11.250000');"
                             "location.href = 'handler://CMD0' + encodeURIComponent('50% | Caff\u00e8, Via ROMA');";
    const QString bridge = "LumetraHost.navigate('handler://CMD2' + encodeURIComponent('43.500000,11.250000'));"
                           "LumetraHost.navigate('handler://CMD0' + encodeURIComponent('50% | Caff\u00e8, Via ROMA'));";
    const QStringList both{position, message};
    QTest::newRow("navigations 5 ms apart") << twice << false << both;
    QTest::newRow("navigations 5 ms apart, clicked") << twice << true << both;
    QTest::newRow("navigations in one turn") << sameTurn << false << both;
    QTest::newRow("navigations in one turn, clicked") << sameTurn << true << both;
    QTest::newRow("bridge") << bridge << false << both;
    QTest::newRow("bridge, clicked") << bridge << true << both;
    QTest::newRow("window.open") << "window.open('handler://CMD3' + encodeURIComponent('A|1,2'));" << false
                                 << QStringList{"handler://CMD3A%7C1%2C2"};
}

// A page of the maker's server reaches the program by both roads, with the callback's
// text exactly as the page wrote it (case and percent-encoding included).
void TestMapPage::remotePageCallsBack()
{
    QFETCH(QString, script);
    QFETCH(bool, click);
    QFETCH(QStringList, expected);
    TestHttpServer server;
    const QByteArray page = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body style='margin:0'>"
                            "<button id='b' style='width:300px;height:200px' onclick='go()'>go</button><script>"
                            "function go() {" + script.toUtf8() + "}" +
                            (click ? QByteArray() : QByteArray("window.addEventListener('load', go);")) +
                            "</script></body></html>";
    server.route("/maps/lumetra/default.aspx", {200, page, "text/html; charset=utf-8"});
    qputenv("LUMETRA_SERVER", server.address().toUtf8());
    view->LoadURL(MakerServer::MapPageAddress());
    QTRY_VERIFY_WITH_TIMEOUT(!events.isEmpty() && events.last().startsWith("complete"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(*view, "!!(window.LumetraHost && LumetraHost.ready())").toBool(), 30000);
    if (click)
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    QTRY_COMPARE_WITH_TIMEOUT(callbacks().size(), expected.size(), 30000);
    // The page sends its callbacks within 5 ms of each other; one delivered twice, or one
    // more, would follow within the same few milliseconds: 100 ms more is ample to see it.
    QTest::qWait(100);
    QCOMPARE(callbacks(), expected);
    // The page itself stays.
    QCOMPARE(Evaluate(*view, "document.getElementById('b').textContent").toString(), QString("go"));
    QVERIFY(events.filter("error").isEmpty());
}

void TestMapPage::failedLoads_data()
{
    QTest::addColumn<int>("status");  // 0: nobody listens
    QTest::addColumn<QString>("reason");
    QTest::newRow("not found") << 404 << "the server answered with HTTP status 404";
    QTest::newRow("server error") << 500 << "the server answered with HTTP status 500";
    QTest::newRow("refused") << 0 << "the server refused the connection";
}

// A failed load says what failed, in words, with the address.
void TestMapPage::failedLoads()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    auto server = std::make_unique<TestHttpServer>();
    server->route("/page", {status, "<html><body>oops</body></html>", "text/html"});
    const QString url = server->address() + "/page";
    if (status == 0)
        server.reset();
    cancelAll = false;
    view->LoadURL(url);
    QTRY_VERIFY_WITH_TIMEOUT(!events.isEmpty() && events.last().startsWith("complete"), 30000);
    const QStringList errors = events.filter("error");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].endsWith("The page " + url + " could not be loaded: " + reason + "."), qPrintable(errors[0]));
}

void TestMapPage::cancelledLoad()
{
    view->LoadURL("lumetra://map/missing.html");
    QTRY_VERIFY(!events.isEmpty() && events.last().startsWith("complete"));
    QCOMPARE(events.filter("error").size(), 1);

    events.clear();
    TestHttpServer server;
    cancelAll = false;
    server.route("/slow", {200, "", "text/html", true});
    view->LoadURL(server.address() + "/slow");
    QTRY_VERIFY(events.contains("begin " + server.address() + "/slow"));
    view->Cancel();
    QTRY_VERIFY(events.last().startsWith("complete"));
    QVERIFY(events.filter("error").isEmpty());
}

LUMETRA_TEST_MAIN(TestMapPage)

#include "tst_mappage.moc"
