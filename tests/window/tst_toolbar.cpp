/*
 * Tests Toolbar1 for the order, kind, picture and caption of each item, the layout that pushes the
 * last buttons to the far end, captions taken from the translator present at build time, one
 * shared picture per button across windows, buttons without tooltips, and a click reporting its
 * action. expectedItems is the reference list that itemsInOrder walks index by index. item and
 * shownText find an item by its action's object name. Tests needing a real window build it through
 * AppFixture; the rest use a bare toolbar.
 */
#include "platform/HTMLViewer.h"
#include "shell/Pictures.h"
#include "shell/Toolbar1.h"
#include "support/AppFixture.h"
#include "support/TableTranslator.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// One row of the reference list: the action's object name, the Toolbar1 style constant, and the
// picture the item must point at, null for spaces and separators.
struct Expected {
    const char* name;
    int style;
    const QPixmap* icon;
};

// The toolbar from the left: clear, a space, the file commands, find, the exports,
// then the flexible space pushing donate, info and update to the far end.
QList<Expected> expectedItems()
{
    // Pictures are compared by address, so each entry takes the address of the object the accessor
    // returns.
    return {
        {"ToolItemSvuota", Toolbar1::PushButton, &Pictures::TBar_Clean2()},
        {"ToolItem1", Toolbar1::FixedSpace, nullptr},
        {"ToolItemApri", Toolbar1::PushButton, &Pictures::TBar_Open()},
        {"ToolItemAggiungi", Toolbar1::PushButton, &Pictures::TBar_Import()},
        {"ToolItemSalva", Toolbar1::PushButton, &Pictures::TBar_Save()},
        {"ToolItem8", Toolbar1::Separator, nullptr},
        {"ToolItemTrova", Toolbar1::PushButton, &Pictures::TBar_Search()},
        {"ToolItemTrovaDup", Toolbar1::PushButton, &Pictures::TBar_SearchDup()},
        {"ToolItem3", Toolbar1::Separator, nullptr},
        {"ToolItemEsportaCsv", Toolbar1::PushButton, &Pictures::TBar_ExportCsv()},
        {"ToolItemEsportaGoogleEarth", Toolbar1::PushButton, &Pictures::TBar_ExportGoogleEarth()},
        {"ToolItem2", Toolbar1::Separator, nullptr},
        {"ToolItem4", Toolbar1::FlexibleSpace, nullptr},
        {"ToolItem6", Toolbar1::FixedSpace, nullptr},
        {"ToolItemPaypal", Toolbar1::PushButton, &Pictures::TBar_Paypal()},
        {"ToolItemInfo", Toolbar1::PushButton, &Pictures::TBar_GetInfo()},
        {"ToolItemAggiorna", Toolbar1::PushButton, &Pictures::Tbar_Updater()},
    };
}

const Toolbar1::ToolItem& item(const Toolbar1& bar, const char* name)
{
    // A linear search by object name; the first match wins.
    for (const Toolbar1::ToolItem& i : bar.Items()) {
        if (i.action->objectName() == QLatin1String(name))
            return i;
    }
    // qFatal ends the process, so a wrong name stops the whole run instead of returning anything.
    qFatal("no toolbar item %s", name);
}

QString shownText(Toolbar1& bar, const char* name)
{
    // Spaces and separators have no QToolButton, so the cast yields null and the text is empty.
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(item(bar, name).action));
    return button ? button->text() : QString();
}

}  // namespace

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void itemsInOrder();
    void spacesAndSeparators();
    void lastThreeAtTheFarEnd();
    void captionsWithoutTranslations();
    void captionsWithTranslations();
    void picturesShared();
    void noTooltips();
    void clickRaisesAction();
};

void TestToolbar::itemsInOrder()
{
    Toolbar1 bar;
    const QList<Expected> expected = expectedItems();
    // Items() counts in size_t, hence the cast before comparing with the QList size.
    QCOMPARE(int(bar.Items().size()), expected.size());
    QCOMPARE(bar.actions().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Toolbar1::ToolItem& got = bar.Items()[size_t(i)];
        QCOMPARE(got.action->objectName(), QLatin1String(expected[i].name));
        QCOMPARE(bar.actions()[i], got.action);
        QCOMPARE(got.Style, expected[i].style);
        QVERIFY(got.action->isEnabled());
        QCOMPARE(got.HelpTag, QString());
        // Pointer comparison: the item must hold the very picture object the Pictures accessor
        // returns.
        QCOMPARE(got.Icon, expected[i].icon);
        if (got.Icon)
            QVERIFY(!got.Icon->isNull());
        // The action gets an icon exactly when the item has a picture, so spaces and separators
        // stay iconless.
        QCOMPARE(got.action->icon().isNull(), got.Icon == nullptr);
    }
    // The properties hold the items of their names.
    QCOMPARE(bar.ToolItemSvuota, item(bar, "ToolItemSvuota").action);
    QCOMPARE(bar.ToolItem4, item(bar, "ToolItem4").action);
    QCOMPARE(bar.ToolItemAggiorna, item(bar, "ToolItemAggiorna").action);
}

void TestToolbar::spacesAndSeparators()
{
    Toolbar1 bar;
    for (const Toolbar1::ToolItem& i : bar.Items()) {
        if (i.Style == Toolbar1::PushButton)
            continue;
        QCOMPARE(i.Caption, QString("Untitled"));
        QVERIFY(i.action->icon().isNull());
        QCOMPARE(i.action->isSeparator(), i.Style == Toolbar1::Separator);
        if (i.Style == Toolbar1::Separator)
            continue;
        QWidget* space = bar.widgetForAction(i.action);
        QVERIFY(space);
        const bool flexible = i.Style == Toolbar1::FlexibleSpace;
        // Only the flexible space grows; a fixed space has equal minimum and maximum width, so it
        // never stretches.
        QCOMPARE(space->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding, flexible);
        if (!flexible)
            QCOMPARE(space->minimumWidth(), space->maximumWidth());
    }
}

void TestToolbar::lastThreeAtTheFarEnd()
{
    AppFixture f;
    Applicazione* w = f.newWindow();
    // At 1400 pixels the bar is wide enough for the flexible space to take a visible share.
    w->resize(1400, 700);
    Toolbar1& bar = toolbarOf(*w);
    QWidget* exportKml = bar.widgetForAction(bar.ToolItemEsportaGoogleEarth);
    QWidget* paypal = bar.widgetForAction(bar.ToolItemPaypal);
    QWidget* update = bar.widgetForAction(bar.ToolItemAggiorna);
    // The free width lies between the KML export and the donation button, once the bar
    // has been laid out at the new width.
    QTRY_VERIFY(paypal->x() - exportKml->geometry().right() > 400);
    // Under 40 pixels between the update button and the bar's right edge means the last three sit
    // at the end, not just after the gap.
    QTRY_VERIFY(bar.width() - update->geometry().right() < 40);
}

void TestToolbar::captionsWithoutTranslations()
{
    Toolbar1 bar;
    QCOMPARE(item(bar, "ToolItemApri").Caption, QString("&Open..."));
    QCOMPARE(item(bar, "ToolItemAggiungi").Caption, QString("&Import..."));
    QCOMPARE(item(bar, "ToolItemSalva").Caption, QString("&Save"));
    QCOMPARE(item(bar, "ToolItemInfo").Caption, QString("Info"));
    // The shortcut marks of the reused menu texts are not shown.
    QCOMPARE(shownText(bar, "ToolItemApri"), QString("Open..."));
    QCOMPARE(shownText(bar, "ToolItemSalva"), QString("Save"));
    QCOMPARE(shownText(bar, "ToolItemInfo"), QString("Info"));
}

void TestToolbar::captionsWithTranslations()
{
    Toolbar1 before;
    TableTranslator translator({{"App.kFileClean", "Svuota"},
                                {"App.kFileOpen", "&Apri..."},
                                {"App.kFileSave", "Salva && esci"},
                                {"App.kEditFind", "Trova"},
                                {"App.kEditDuplicates", "Doppioni"},
                                {"App.kFileExportCsv", "Esporta CSV"},
                                {"App.kFileExportKml", "Google Earth"},
                                {"App.kFileDonate", "Dona"},
                                {"App.kFileUpdates1", "Aggiorna"}});
    // Installed only around the construction of bar; once it is removed, nothing built afterwards
    // can pick up these texts.
    QCoreApplication::installTranslator(&translator);
    Toolbar1 bar;
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(item(bar, "ToolItemSvuota").Caption, QString("Svuota"));
    QCOMPARE(item(bar, "ToolItemApri").Caption, QString("&Apri..."));
    QCOMPARE(shownText(bar, "ToolItemApri"), QString("Apri..."));
    // A doubled && is Qt's escape for a literal ampersand, so the shown text has one and no
    // shortcut.
    QCOMPARE(shownText(bar, "ToolItemSalva"), QString("Salva & esci"));
    QCOMPARE(item(bar, "ToolItemTrova").Caption, QString("Trova"));
    QCOMPARE(item(bar, "ToolItemTrovaDup").Caption, QString("Doppioni"));
    QCOMPARE(item(bar, "ToolItemEsportaCsv").Caption, QString("Esporta CSV"));
    QCOMPARE(item(bar, "ToolItemEsportaGoogleEarth").Caption, QString("Google Earth"));
    QCOMPARE(item(bar, "ToolItemPaypal").Caption, QString("Dona"));
    QCOMPARE(item(bar, "ToolItemAggiorna").Caption, QString("Aggiorna"));
    // Not localizable; and an untranslated constant keeps its default.
    QCOMPARE(item(bar, "ToolItemInfo").Caption, QString("Info"));
    QCOMPARE(item(bar, "ToolItemAggiungi").Caption, QString("&Import..."));
    // Captions are read when a toolbar is built: the one built before keeps its own.
    QCOMPARE(item(before, "ToolItemApri").Caption, QString("&Open..."));
    QCOMPARE(shownText(before, "ToolItemApri"), QString("Open..."));
}

void TestToolbar::picturesShared()
{
    AppFixture f;
    Applicazione* first = f.newWindow();
    Applicazione* second = f.newWindow();
    const auto& a = toolbarOf(*first).Items();
    const auto& b = toolbarOf(*second).Items();
    QCOMPARE(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        QCOMPARE(a[i].Icon, b[i].Icon);
    QCOMPARE(item(toolbarOf(*second), "ToolItemSalva").Icon, &Pictures::TBar_Save());
}

// Every help tag is empty: pausing over a button shows nothing, its caption included.
void TestToolbar::noTooltips()
{
    AppFixture f;
    Applicazione* w = f.newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Toolbar1& bar = toolbarOf(*w);
    for (const Toolbar1::ToolItem& i : bar.Items()) {
        if (i.Style != Toolbar1::PushButton)
            continue;
        QWidget* button = bar.widgetForAction(i.action);
        // A ToolTip help event at a point inside the button is what Qt sends when the pointer
        // pauses there.
        QHelpEvent pause(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &pause);
        // QToolTip::text() gives the tooltip currently shown, so it stays empty when no button
        // showed one; the message names the button that did.
        QVERIFY2(QToolTip::text().isEmpty(), qPrintable(i.action->objectName() + ": " + QToolTip::text()));
    }
}

void TestToolbar::clickRaisesAction()
{
    AppFixture f;
    Applicazione* w = f.newWindow();
    Toolbar1& bar = toolbarOf(*w);
    QList<QAction*> clicked;
    // Records each action the toolbar reports through Action.
    bar.Action.connect(&bar, [&](QAction* i) { clicked << i; });
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(bar.ToolItemTrova));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one report, and of the clicked button's own action.
    QCOMPARE(clicked, QList<QAction*>{bar.ToolItemTrova});
}

LUMETRA_TEST_MAIN(TestToolbar)

#include "tst_toolbar.moc"
