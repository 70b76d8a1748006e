#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/PoiColumn.h"
#include "platform/UrlCodec.h"
#include "support/AppFixture.h"
#include "support/PageProbe.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"
#include "support/WindowRows.h"
#include "window/Applicazione.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using PageProbe::Evaluate;
using PageProbe::RunUntil;
using WindowRows::Descriptions;
using WindowRows::MarkedRows;

namespace {

using enum PoiColumn::Index;

// The row the page moves to tell that it has handled every callback sent before.
constexpr int kSyncRow = 7;

// A window over 8 rows "P0" ... "P7" at 43.i, 10.i whose map page is the maker's, here the
// test's own on 127.0.0.1, a page that sends whatever callback it is asked to.
struct PageWindow {
    TestHttpServer server;
    AppFixture f;
    Applicazione* w = nullptr;
    Listbox* list = nullptr;
    QAbstractItemView* view = nullptr;
    int syncs = 0;

    PageWindow()
    {
        server.route("/maps/lumetra/default.aspx",
            {200,
                "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
                "<script>function send(u) { LumetraHost.navigate(u); }</script></body></html>",
                "text/html"});
        qputenv("LUMETRA_SERVER", server.address().toUtf8());
        w = f.newWindow();
        list = w->ListBox1();
        view = list->view();
        WindowRows::AddNumberedRows(*w, 8);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        if (!QTest::qWaitFor(
                [this] { return Evaluate(*w->web1(), "!!(window.LumetraHost && LumetraHost.ready())").toBool(); },
                30000))
            qWarning("page not loaded");
    }
    ~PageWindow() { qputenv("LUMETRA_SERVER", ""); }

    QString id(int row) const { return list->Cell(row, Id); }
    // The page's callbacks that choose a row, move it, pick a position.
    QString choose(int row) const
    {
        return "handler://CMD3" + EncodeURLComponent(EncodeURLComponent(id(row) + "|43,10"));
    }
    QString move(int row, const QString& position) const
    {
        return "handler://CMD1" + EncodeURLComponent(EncodeURLComponent(id(row) + "|" + position));
    }
    static QString pick(const QString& position) { return "handler://CMD2" + EncodeURLComponent(position); }

    // The page sends the callback, then moves the sync row: once the list shows that move,
    // the program has handled the callback, at whatever event pass it came.
    bool send(const QString& callback)
    {
        const double mark = 44 + ++syncs / 1000.0;
        w->web1()->page()->runJavaScript(
            QString("send('%1'); send('%2')").arg(callback, move(kSyncRow, QString::number(mark) + ",11")));
        return RunUntil([&] { return list->Cell(kSyncRow, Latitude).toDouble() == mark; });
    }

    // The row of the cell editor open in the list; -1 when none is.
    int editedRow() const
    {
        for (const QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return view->indexAt(editor->geometry().center()).row();
        }
        return -1;
    }

    QPoint cellCenter(int row, int column = 0) const
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }

    // Clicks into the field; it selects its text at the next event pass, before the user's
    // next key.
    static void clickInto(EditField* field)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
        QCoreApplication::processEvents();
    }
    // Types where the keyboard focus is, as the user's keys go.
    static void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

// What the page's callback does once the user's gesture has ended.
enum class Effect { None, Selects0, Selects3, Moves1, Moves3, FillsPosition, ShowsMessage };

void verifyEffect(PageWindow& p, Effect effect)
{
    switch (effect) {
    case Effect::None:
        break;
    case Effect::Selects0:
        QTRY_COMPARE(p.list->ListIndex(), 0);
        break;
    case Effect::Selects3:
        QTRY_COMPARE(p.list->ListIndex(), 3);
        break;
    case Effect::Moves1:
        QTRY_COMPARE(p.list->Cell(1, Latitude).toDouble(), 44.5);
        break;
    case Effect::Moves3:
        QTRY_COMPARE(p.list->Cell(3, Latitude).toDouble(), 44.5);
        break;
    case Effect::FillsPosition:
        QTRY_COMPARE(p.w->EditFieldLatitudine()->Text(), QString("45.5"));
        break;
    case Effect::ShowsMessage:
        QCOMPARE(p.f.services.messages, QStringList {"ciao"});
        break;
    }
}

QString callbackFor(const PageWindow& p, Effect effect)
{
    switch (effect) {
    case Effect::Selects0:
        return p.choose(0);
    case Effect::Selects3:
        return p.choose(3);
    case Effect::Moves1:
        return p.move(1, "44.5,11.5");
    case Effect::Moves3:
        return p.move(3, "44.5,11.5");
    case Effect::FillsPosition:
        return PageWindow::pick("45.5,12.5");
    case Effect::ShowsMessage:
        return "handler://CMD0ciao";
    case Effect::None:
        break;
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Effect)

// The page's callbacks arriving while the user is in the middle of a gesture: the gesture
// acts on what it began with and ends as the user ends it.
class TestGestureTargets : public QObject {
    Q_OBJECT
private slots:
    void contextMenuKeepsItsRow_data();
    void contextMenuKeepsItsRow();
    void editMenuKeepsItsSelection_data();
    void editMenuKeepsItsSelection();
    void editInPlaceOutlastsCallbacks_data();
    void editInPlaceOutlastsCallbacks();
    void entryRowKeepsItsKeys_data();
    void entryRowKeepsItsKeys();
};

void TestGestureTargets::contextMenuKeepsItsRow_data()
{
    QTest::addColumn<int>("entry");
    // Entries counted with their separators.
    QTest::newRow("delete") << 7;
    QTest::newRow("lower case") << 5;
    QTest::newRow("within 15 km") << 9;
    QTest::newRow("send to TomTom") << 11;
}

// The user right-clicks P3 and chooses an entry; while the menu is open the page selects P0.
void TestGestureTargets::contextMenuKeepsItsRow()
{
    QFETCH(int, entry);
    PageWindow p;
    const QString p0 = p.id(0);
    const QString p3 = p.id(3);
    p.list->setListIndex(3);
    bool chosenInMenu = false;
    QTimer::singleShot(0, p.view, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (p.send(p.choose(0)) && p.list->ListIndex() == 0) {
            QAction* action = menu->actions().at(entry);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            chosenInMenu = true;
        }
        if (menu->isVisible())
            menu->close();
    });
    const QPoint at = p.cellCenter(3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(p.view->viewport(), &event);
    QVERIFY(chosenInMenu);

    switch (entry) {
    case 7:
        QCOMPARE(p.list->ListCount(), 7);
        QCOMPARE(p.list->FindRow(Id, p3), -1);
        QCOMPARE(p.list->FindRow(Id, p0), 0);
        break;
    case 5:
        QCOMPARE(Descriptions(*p.list).mid(0, 4), (QStringList {"P0", "P1", "P2", "p3"}));
        break;
    case 9:
        // P2 and P4 lie about 14 km from P3; P0 and P1 are farther.
        QCOMPARE(MarkedRows(*p.list), (QList<int> {2, 3, 4}));
        break;
    case 11:
        QCOMPARE(p.f.services.urls, QStringList {"tomtomhome:location?43.3,10.3"});
        break;
    }
}

void TestGestureTargets::editMenuKeepsItsSelection_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("remove selected rows")
        << "EditRemoveSelected" << QStringList {"P0", "P1", "P2", "P4", "P6", "P7"} << QList<int> {};
    QTest::newRow("mark selected rows") << "EditMarkItems"
                                        << QStringList {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}
                                        << QList<int> {3, 5};
}

// P3 and P5 are selected when the user opens the Edit menu; while it is open the page
// selects P0; then the user chooses the item.
void TestGestureTargets::editMenuKeepsItsSelection()
{
    QFETCH(QString, item);
    QFETCH(QStringList, descriptions);
    QFETCH(QList<int>, marked);
    PageWindow p;
    p.list->setListIndex(3);
    p.list->setSelected(5, true);
    QMenu* edit = p.f.app.MenuBar().Child("EditMenu")->menu();
    edit->popup(p.w->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QVERIFY(p.send(p.choose(0)));
    QCOMPARE(p.list->ListIndex(), 0);
    QCOMPARE(p.list->SelCount(), 1);
    QAction* action = p.f.app.MenuBar().Child("EditMenu")->Child(item)->action();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(action).center());

    QVERIFY(!edit->isVisible());
    QCOMPARE(Descriptions(*p.list), descriptions);
    QCOMPARE(MarkedRows(*p.list), marked);
    // Once the event that closed the menu is over, its items act on the selection of the
    // moment again.
    QCoreApplication::processEvents();
    p.list->setListIndex(0);
    QVERIFY(p.w->HandleMenu("EditMarkItems"));
    QCOMPARE(MarkedRows(*p.list).first(), 0);
}

void TestGestureTargets::editInPlaceOutlastsCallbacks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Effect>("effect");
    const struct {
        const char* name;
        Effect effect;
    } callbacks[] = {
        {"another row chosen", Effect::Selects0},
        {"the edited row chosen", Effect::Selects3},
        {"another row moved", Effect::Moves1},
        {"the edited row moved", Effect::Moves3},
        {"a position picked", Effect::FillsPosition},
        {"a message shown", Effect::ShowsMessage},
    };
    for (const auto& c : callbacks)
        QTest::addRow("description, %s", c.name) << int(Description) << "AAA"
                                                 << "BBB"
                                                 << "AAABBB" << c.effect;
    QTest::newRow("latitude, another row chosen") << int(Latitude) << "1"
                                                  << "0.55"
                                                  << "10.55" << Effect::Selects0;
}

// The user double-clicks P3's cell and types; the page's callback comes; the user types on
// and presses Return.
void TestGestureTargets::editInPlaceOutlastsCallbacks()
{
    QFETCH(int, column);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, stored);
    QFETCH(Effect, effect);
    PageWindow p;
    // A message box takes the keyboard from the window while it is up.
    QWidget box;
    p.f.services.onMessage = [&](const QString&) {
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        p.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.w));
    };
    p.list->setListIndex(3);
    QTest::mouseDClick(p.view->viewport(), Qt::LeftButton, {}, p.cellCenter(3, column));
    QTRY_COMPARE(p.editedRow(), 3);
    p.type(first);
    QVERIFY(p.send(callbackFor(p, effect)));
    QCOMPARE(p.editedRow(), 3);
    p.type(second);
    p.press(Qt::Key_Return);

    // The edit ended and no other was opened; nothing was added from the entry row.
    QTRY_COMPARE(p.editedRow(), -1);
    QCOMPARE(p.list->ListCount(), 8);
    if (effect != Effect::Moves3)
        QCOMPARE(p.list->Cell(3, column), stored);
    else
        QCOMPARE(p.list->Cell(3, Description), stored);
    // What the page asked is done once the edit has ended.
    verifyEffect(p, effect);
}

void TestGestureTargets::entryRowKeepsItsKeys_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::newRow("a row chosen") << Effect::Selects0;
    QTest::newRow("a row moved") << Effect::Moves1;
    QTest::newRow("a position picked") << Effect::None;
}

// The user names a POI, types its latitude in two goes with the page's callback between
// them, then its longitude, and presses Return.
void TestGestureTargets::entryRowKeepsItsKeys()
{
    QFETCH(Effect, effect);
    PageWindow p;
    p.clickInto(p.w->EditFieldNome());
    p.type("Casa");
    p.clickInto(p.w->EditFieldLatitudine());
    p.type("43");
    QVERIFY(p.send(effect == Effect::None ? PageWindow::pick("45.5,12.5") : callbackFor(p, effect)));
    p.type(".5");
    QCOMPARE(p.w->EditFieldLatitudine()->Text(), QString("43.5"));
    QCOMPARE(p.w->EditFieldNome()->Text(), QString("Casa"));
    p.clickInto(p.w->EditFieldLongitudine());
    p.type("10.25");
    p.press(Qt::Key_Return);

    QCOMPARE(p.list->ListCount(), 9);
    QCOMPARE(p.list->Cell(8, Description), QString("Casa"));
    QCOMPARE(p.list->Cell(8, Latitude), QString("43.5"));
    QCOMPARE(p.list->Cell(8, Longitude), QString("10.25"));
    verifyEffect(p, effect);
}

LUMETRA_TEST_MAIN(TestGestureTargets)

#include "tst_gesturetargets.moc"
