#include "X11Probe.h"

#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/PoiColumn.h"
#include "platform/UrlCodec.h"
#include "support/AppFixture.h"
#include "support/PageProbe.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"
#include "support/WindowRows.h"
#include "window/Applicazione.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace X11Probe;

// A row drag through a real X server, whose drag runs a loop of its own, while the map
// page selects another row.
class TestDragTarget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dragMovesTheRowsItBeganWith();
};

void TestDragTarget::initTestCase()
{
    if (!Available())
        QSKIP("needs an X server: run through scripts/with-xserver.sh");
}

// The user drags P3 below P7; while the drag goes on the page selects P0.
void TestDragTarget::dragMovesTheRowsItBeganWith()
{
    TestHttpServer server;
    server.route("/maps/lumetra/default.aspx",
        {200,
            "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
            "<script>function send(u) { LumetraHost.navigate(u); }</script></body></html>",
            "text/html"});
    qputenv("LUMETRA_SERVER", server.address().toUtf8());
    const auto unset = qScopeGuard([] { qputenv("LUMETRA_SERVER", ""); });
    AppFixture f;
    Applicazione* w = f.newWindow();
    WindowRows::AddNumberedRows(*w, 8);
    Listbox& list = *w->ListBox1();
    QAbstractItemView* view = list.view();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(QTest::qWaitFor(
        [w] { return PageProbe::Evaluate(*w->web1(), "!!(window.LumetraHost && LumetraHost.ready())").toBool(); },
        30000));
    const auto cell = [view](int row) { return view->visualRect(view->model()->index(row, 1)).center(); };
    const QString choose
        = "handler://CMD3" + EncodeURLComponent(EncodeURLComponent(list.Cell(0, PoiColumn::Id) + "|43,10"));

    bool chosenInDrag = false;
    bool released = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!view->findChild<QDrag*>())
            return;
        poll.stop();
        w->web1()->page()->runJavaScript("send('" + choose + "')");
        chosenInDrag = PageProbe::RunUntil([&] { return list.ListIndex() == 0; });
        // Below the middle of P7: the dragged rows go after it.
        released = MovePointer(view->viewport(), cell(7) + QPoint(0, 4)) && PressButton(false);
    });
    poll.start(10);
    // Rows are dragged once selected.
    list.setListIndex(3);
    // The server holds the button down, so that the drag's loop reads its release there;
    // the press and the moves that start the drag go to the view as it reads them.
    QVERIFY(MovePointer(view->viewport(), cell(3)));
    QVERIFY(PressButton(true));
    QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell(3));
    // The first move makes it a drag, the next one far enough starts it.
    QTest::mouseMove(view->viewport(), cell(3) + QPoint(0, 2));
    QTest::mouseMove(view->viewport(), cell(3) + QPoint(0, 40));
    QTRY_VERIFY(released);
    QVERIFY(chosenInDrag);
    QTRY_COMPARE(WindowRows::Descriptions(list), (QStringList {"P0", "P1", "P2", "P4", "P5", "P6", "P7", "P3"}));
}

LUMETRA_TEST_MAIN(TestDragTarget)
#include "tst_dragtarget.moc"
