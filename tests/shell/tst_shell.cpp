/*
 * Drives the application shell through AppFixture. The fixture's fake services record dialogs,
 * messages, quit codes and open or save requests, and they hand back answers the test queued. Each
 * test builds its own fixture and queues any answer a dialog will need before the call that shows
 * that dialog. It then compares what the services recorded and what the menus show: Window-menu
 * entries, window titles, quit codes and menu texts. Translator tests install a TableTranslator
 * before building a MenuBar1 and remove it afterwards, so later tests in the same process see
 * untranslated texts.
 */
#include "platform/HTMLViewer.h"
#include "shell/MenuBar1.h"
#include "shell/Pictures.h"
#include "shell/WindowMenuItem.h"
#include "support/AppFixture.h"
#include "support/TableTranslator.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Looks an item or submenu up by its name, so tests compare by names like FileMenu and not by
// position in the bar.
MenuItem* menu(MenuItem& bar, const char* name)
{
    return bar.Child(QLatin1String(name));
}

// Collects the names of m's direct items in menu order, so one comparison can check a whole menu
// level.
QStringList itemNames(MenuItem* m)
{
    QStringList names;
    for (int i = 0; i < m->Count(); ++i)
        names << m->Item(i)->Name();
    return names;
}

}  // namespace

// Each private slot is one Qt Test case; a slot ending in _data fills the rows with which its
// namesake is run once per row.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void startupWithoutFiles();
    void startupWithFiles();
    void windowMenuFollowsRenameAndClose();
    void closeOfWindowWithoutEntry();
    void lastCloseQuits_data();
    void lastCloseQuits();
    void closePrompt_data();
    void closePrompt();
    void quitAsksEachModifiedWindow();
    void menusWithoutTranslations();
    void menusWithTranslations();
    void emptyQuitShortcut();
    void dispatchByName();
    void fileCloseEnabling();
    void fileOpenCancelled();
    void uuidForm();
    void picturesAreShared();
};

void TestShell::startupWithoutFiles()
{
    AppFixture f;
    // A new document that has no file gets the untitled name. That name appears as the only
    // Window-menu entry and in brackets after the program name and version in the title.
    f.app.NewDocument();
    QCOMPARE(f.windowMenuTexts(), QStringList{"senza nome.ov2"});
    auto* w = f.app.frontWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Lumetra 1.4.0.5 [senza nome.ov2]"));
    // The central widget's minimum size bounds how small the document window can be made.
    QCOMPARE(w->centralWidget()->minimumSize(), QSize(800, 500));
}

void TestShell::startupWithFiles()
{
    AppFixture f;
    QTemporaryDir dir;
    // One simple record each: type 2, length, longitude and latitude, the text with its zero.
    const QByteArray record = QByteArray::fromHex("021300000040e201008096980050756e746f00");
    // The files are written and opened in the order b, a, c, not alphabetically, so the next check
    // shows that the Window menu keeps opening order.
    QStringList files;
    for (const char* name : {"b.ov2", "a.ov2", "c.ov2"}) {
        files << dir.filePath(QLatin1String(name));
        QFile out(files.last());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(record);
    }
    for (const QString& file : files)
        f.app.OpenDocument(file);
    QCOMPARE(f.windowMenuTexts(), (QStringList{"b.ov2", "a.ov2", "c.ov2"}));
    // The document opened last becomes the front window.
    QCOMPARE(f.app.frontWindow()->windowTitle(), QString("Lumetra 1.4.0.5 [c.ov2]"));
    // A file that cannot be read still gets its window, untitled, and a word on why.
    f.app.OpenDocument(dir.filePath("missing.ov2"));
    // An unreadable file still adds an entry, last in the menu, under the untitled name.
    QCOMPARE(f.windowMenuTexts().last(), QString("senza nome.ov2"));
    // Exactly one message explains the failed read, and the failure does not make the program
    // quit.
    QCOMPARE(f.services.messages.size(), 1);
    QVERIFY(f.services.quitCodes.isEmpty());
}

void TestShell::windowMenuFollowsRenameAndClose()
{
    AppFixture f;
    Applicazione* first = f.newWindow();
    Applicazione* second = f.newWindow();
    // Renaming the second window changes only its own entry; the first keeps the untitled text.
    f.app.UpdateWindowTitle(second, QStringLiteral("Roma.ov2"));
    QCOMPARE(f.windowMenuTexts(), (QStringList{"senza nome.ov2", "Roma.ov2"}));

    // Two windows of one name: the entry raises its own window.
    f.app.UpdateWindowTitle(first, QStringLiteral("Roma.ov2"));
    // Entry 0 belongs to the first window. Because both entries now read the same, matching by
    // window is the only way to tell them apart.
    auto* entry = static_cast<WindowMenuItem*>(menu(f.app.MenuBar(), "WindowMenu")->Item(0));
    QVERIFY(entry->IsWindow(first));
    QVERIFY(!entry->IsWindow(second));

    // Closing one of two windows drops only its entry, and the program keeps running because no
    // quit code was recorded.
    f.app.CloseThisWindow(first);
    QCOMPARE(f.windowMenuTexts(), QStringList{"Roma.ov2"});
    QVERIFY(f.services.quitCodes.isEmpty());
}

void TestShell::closeOfWindowWithoutEntry()
{
    AppFixture f;
    f.newWindow();
    // A plain dialog has no Window-menu entry: CloseThisWindow leaves it shown, leaves the single
    // document entry in place and does not quit.
    QDialog dialog;
    dialog.show();
    f.app.CloseThisWindow(&dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(f.windowMenuTexts().size(), 1);
    QVERIFY(f.services.quitCodes.isEmpty());
}

void TestShell::lastCloseQuits_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close box") << true;
    QTest::newRow("File > Close") << false;
}

// The program quits once, and says it is on its way out once, whichever road closed the window.
void TestShell::lastCloseQuits()
{
    QFETCH(bool, closeBox);
    AppFixture f;
    Applicazione* w = f.newWindow();
    // The spy is attached before the close so it catches quitBegins emitted during it; a count of
    // 1 rules out the close being reported twice on either road.
    QSignalSpy quitting(&f.app, &App::quitBegins);
    // True closes through QWidget::close, the window's own close event; false goes through the
    // application's File > Close path.
    if (closeBox)
        QVERIFY(w->close());
    else
        f.app.CloseThisWindow(w);
    QVERIFY(f.windowMenuTexts().isEmpty());
    // A single recorded code 0 shows that an exit was requested once, and normally.
    QCOMPARE(f.services.quitCodes, QList<int> {0});
    QCOMPARE(quitting.count(), 1);
}

void TestShell::closePrompt_data()
{
    // The answer is the button the fake prompt returns, stored as an int so it fits a test column;
    // closed says whether the window should be gone afterwards.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Action means Save. The untitled document saves through Save As, whose queued empty answer
    // cancels that dialog, so the window stays.
    QTest::newRow("save, then cancel the save dialog") << int(MessageDialog::Pressed::Action) << false;
    QTest::newRow("don't save") << int(MessageDialog::Pressed::Alternate) << true;
    QTest::newRow("cancel") << int(MessageDialog::Pressed::Cancel) << false;
}

void TestShell::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    AppFixture f;
    Applicazione* w = f.newWindow();
    // The close prompt is asked only for a modified document; without this flag nothing would be
    // asked.
    w->setModificato(true);
    f.services.dialogAnswers.enqueue(MessageDialog::Pressed(answer));
    f.services.saveAnswers.enqueue(QString());  // an untitled document saves through Save As
    f.app.CloseThisWindow(w);
    // Exactly one prompt appears whatever the answer, and its message names the document.
    QCOMPARE(f.services.dialogs.size(), 1);
    QVERIFY(f.services.dialogs.first().Message.contains("senza nome.ov2"));
    QCOMPARE(f.windowMenuTexts().isEmpty(), closed);
    // The window is the only one, so its close quits: quit codes are recorded exactly when the
    // window closed.
    QCOMPARE(f.services.quitCodes.isEmpty(), !closed);
    // Drops the Save As answer that the rows which never reached Save As left unused.
    f.services.saveAnswers.clear();
}

void TestShell::quitAsksEachModifiedWindow()
{
    AppFixture f;
    Applicazione* a = f.newWindow();
    Applicazione* b = f.newWindow();
    Applicazione* c = f.newWindow();
    a->setModificato(true);
    c->setModificato(true);
    Q_UNUSED(b);
    // The prompts take their answers in order: Alternate (don't save) for a, then Cancel for c.
    // The unmodified b asks nothing, so two answers suffice.
    f.services.dialogAnswers << MessageDialog::Pressed::Alternate << MessageDialog::Pressed::Cancel;
    QSignalSpy quitting(&f.app, &App::quitBegins);
    QSignalSpy givenUp(&f.app, &App::quitGivenUp);
    f.app.Quit();
    // a was let go, b had nothing to ask, c cancelled: c stays and nothing quits.
    QCOMPARE(f.services.dialogs.size(), 2);
    // Only c's entry remains: a closed after its answer and b closed without asking.
    QCOMPARE(f.windowMenuTexts().size(), 1);
    QVERIFY(f.services.quitCodes.isEmpty());
    // quitBegins fires once when Quit starts and quitGivenUp once when c's Cancel stops it; the
    // pair marks an abandoned quit.
    QCOMPARE(quitting.count(), 1);
    QCOMPARE(givenUp.count(), 1);
}

void TestShell::menusWithoutTranslations()
{
    // Built with no translator installed, the bar shows its built-in English source texts.
    MenuBar1 bar;
    QCOMPARE(itemNames(&bar), (QStringList {"FileMenu", "EditMenu", "WindowMenu"}));
    MenuItem* file = menu(bar, "FileMenu");
    // The count of 13 includes the separators, the "-" entries, as items.
    QCOMPARE(file->Count(), 13);
    QCOMPARE(menu(bar, "EditMenu")->Count(), 16);
    QCOMPARE(menu(bar, "WindowMenu")->Count(), 0);
    QCOMPARE(file->Text(), QString("&File"));
    QStringList texts;
    for (int i = 0; i < file->Count(); ++i)
        texts << file->Item(i)->Text();
    QCOMPARE(texts, (QStringList{"&New", "&Open...", "-", "Import Csv...", "-", "&Save", "Save &As...", "-",
                                 "&Close", "Info...", "Check updates...", "-", "&Quit"}));
    QCOMPARE(file->Child("FileQuit")->KeyboardShortcut(), QString("Cmd+Q"));
    QCOMPARE(file->Child("FileSaveAs")->KeyboardShortcut(), QString("Cmd+Shift+S"));
    // KeyboardShortcut keeps the Cmd spelling, while the QAction's QKeySequence holds Ctrl; in Qt,
    // Ctrl stands for the Command key on macOS.
    QCOMPARE(file->Child("FileSaveAs")->action()->shortcut(), QKeySequence("Ctrl+Shift+S"));
    for (const char* none : {"FileImportCsv", "FileInformazioniprogramma", "FileControllaaggiornamenti"})
        QVERIFY(file->Child(none)->KeyboardShortcut().isEmpty());
    QVERIFY(menu(bar, "EditMenu")->Child("EditClear")->KeyboardShortcut().isEmpty());
    // With no translation supplying them, these Edit items are built with empty texts.
    for (const char* empty : {"EditMarkItems", "EditRemoveSelected", "EditShowMarked", "EditOrdinaMarked", "EditFind"})
        QVERIFY(menu(bar, "EditMenu")->Child(empty)->Text().isEmpty());
    // The quit item and the program-information item carry their own kinds, unlike ordinary items.
    QCOMPARE(file->Child("FileQuit")->kind(), MenuItem::Kind::QuitMenuItem);
    QCOMPARE(file->Child("FileInformazioniprogramma")->kind(), MenuItem::Kind::AppleMenuItem);
}

void TestShell::menusWithTranslations()
{
    // Lookups use context App, so the entry under context Applicazione must not reach the menu.
    // EditFind takes its text from kEditFindReplace, not from kEditFind.
    TableTranslator translator({{"App.kFileQuit", "&Esci"},
                                {"App.kEditFindReplace", "Trova e sostituisci..."},
                                {"App.kEditFind", "Trova"},
                                {"Applicazione.kFileQuit", "wrong class"}});
    // The translator is installed before the bar is built, so the texts the bar reads come from
    // the table.
    QCoreApplication::installTranslator(&translator);
    MenuBar1 bar;
    QCOMPARE(menu(bar, "FileMenu")->Child("FileQuit")->Text(), QString("&Esci"));
    QCOMPARE(menu(bar, "EditMenu")->Child("EditFind")->Text(), QString("Trova e sostituisci..."));
    // A key missing from the table falls back to the source text.
    QCOMPARE(menu(bar, "FileMenu")->Child("FileNew")->Text(), QString("&New"));
    QCoreApplication::removeTranslator(&translator);
}

void TestShell::emptyQuitShortcut()
{
    // A translation that maps the quit shortcut to an empty string removes the shortcut from both
    // the item and its QAction, rather than falling back to Cmd+Q.
    TableTranslator translator({{"App.kFileQuitShortcut", ""}});
    QCoreApplication::installTranslator(&translator);
    MenuBar1 bar;
    MenuItem* quit = menu(bar, "FileMenu")->Child("FileQuit");
    QVERIFY(quit->KeyboardShortcut().isEmpty());
    QVERIFY(quit->action()->shortcut().isEmpty());
    QCoreApplication::removeTranslator(&translator);
}

void TestShell::dispatchByName()
{
    AppFixture f;
    Applicazione* w = f.newWindow();
    int windowCalls = 0;
    // The handler counts its calls; returning true reports that the window handled the item.
    w->AddMenuHandler(QStringLiteral("FileSaveAs"), [&] { ++windowCalls; return true; });
    // File > New reaches the application wherever the item stands.
    f.app.DispatchMenu(menu(f.app.MenuBar(), "FileMenu")->Child("FileNew"));
    QCOMPARE(f.windowMenuTexts().size(), 2);
    // Items such as Save As go to the front window, so w is made front before the action is
    // triggered.
    f.app.setFrontWindow(w);
    menu(f.app.MenuBar(), "FileMenu")->Child("FileSaveAs")->action()->trigger();
    QCOMPARE(windowCalls, 1);
    // Choosing a Window-menu entry brings its window to the front, over the active one.
    QWidget* other = static_cast<WindowMenuItem*>(menu(f.app.MenuBar(), "WindowMenu")->Item(1))->window();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QCOMPARE(f.app.frontWindow(), other);
    auto* entry = static_cast<WindowMenuItem*>(menu(f.app.MenuBar(), "WindowMenu")->Item(0));
    // Calling the entry's Action brings w back in front; the call returns false, and the following
    // waits confirm that w is active and front.
    QVERIFY(!entry->Action());
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::activeWindow(), w);
    QCOMPARE(f.app.frontWindow(), w);
}

void TestShell::fileCloseEnabling()
{
    AppFixture f;
    MenuItem* close = menu(f.app.MenuBar(), "FileMenu")->Child("FileClose");
    // With no window shown, File > Close is disabled; each EnableMenuItems call recomputes it, and
    // once the dialog is shown the item is enabled.
    f.app.EnableMenuItems();
    QVERIFY(!close->Enabled());
    QDialog dialog;
    dialog.show();
    f.app.EnableMenuItems();
    QVERIFY(close->Enabled());
}

void TestShell::fileOpenCancelled()
{
    AppFixture f;
    // An empty queued path stands for the user cancelling the open dialog.
    f.services.openAnswers.enqueue(QString());
    // The action returns false, opens no window and shows no message.
    QVERIFY(!f.app._FileOpen_Action());
    QVERIFY(f.windowMenuTexts().isEmpty());
    // The request still records the file filter the dialog was offered, its type name and the ov2
    // extension.
    QCOMPARE(f.services.openRequests.first().filter.Name, QString("tomtom/ov2"));
    QCOMPARE(f.services.openRequests.first().filter.Extensions, QString("ov2"));
    QVERIFY(f.services.messages.isEmpty());
}

void TestShell::uuidForm()
{
    // Uppercase hexadecimal digits in groups of 8, 4, 4, 4 and 12, joined by hyphens.
    const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QString a = App::GetUUID();
    const QString b = App::GetUUID();
    QVERIFY(form.match(a).hasMatch());
    QVERIFY(form.match(b).hasMatch());
    QVERIFY(a != b);
    // A random UUID: version 4, the RFC 4122 variant.
    QCOMPARE(a[14], u'4');
    QVERIFY(QStringLiteral("89AB").contains(a[19]));
}

void TestShell::picturesAreShared()
{
    // Equal addresses across calls show that each accessor returns one shared pixmap rather than a
    // new one.
    QCOMPARE(&Pictures::google_maps(), &Pictures::google_maps());
    QVERIFY(!Pictures::TBar_Save().isNull());
    const QPixmap& dot = Pictures::PicSeparatorDot();
    // The separator dot is twice as wide as it is high.
    QCOMPARE(dot.width(), 2 * dot.height());
    const QPixmap* splash = &Pictures::splash();
    QCOMPARE(&Pictures::splash(), splash);
    QVERIFY(!splash->isNull());
}

LUMETRA_TEST_MAIN(TestShell)

#include "tst_shell.moc"
