#include "X11Probe.h"

#include "platform/HTTPSocket.h"
#include "platform/QtServices.h"
#include "support/TestHttpServer.h"
#include "support/TestMain.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace X11Probe;

// What a user types into a dialog shown while the program waits for a server, through a
// real X server: the windows that wait take no input, the dialog and its popups take all.
class TestWaitInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveDialogAndItsCompleterDuringAWait();
};

void TestWaitInput::initTestCase()
{
    if (!Available())
        QSKIP("needs an X server: run through scripts/with-xserver.sh");
}

// The file name's completer pops up as the user types; the user closes it with Escape,
// types a name of its own and saves.
void TestWaitInput::saveDialogAndItsCompleterDuringAWait()
{
    QTemporaryDir folder;
    for (const char* name : {"nord.ov2", "nuovi.ov2"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QWidget waiting;
    waiting.resize(400, 300);
    waiting.show();
    QVERIFY(QTest::qWaitForWindowExposed(&waiting));

    TestHttpServer server;
    TestHttpServer::Reply slow {200, "body"};
    slow.delayMs = 200;
    server.route("/slow", slow);

    QtServices services;
    QString chosen;
    bool shown = false;
    QStringList steps;
    QTimer::singleShot(50, &waiting, [&] {
        shown = true;
        chosen = services.GetSaveFolderItem(
            FileType {}, folder.path(), QStringLiteral("senza nome.ov2"), QStringLiteral(".ov2"), &waiting);
    });
    // Each step waits for what the one before it showed.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        QAbstractItemView* popup = name->completer() ? name->completer()->popup() : nullptr;
        if (steps.isEmpty() && dialog->isActiveWindow() && name->hasFocus()) {
            steps << "typed";
            PressKeys(QStringLiteral("ctrl+a"));
            PressKeys(QStringLiteral("n"));
        } else if (steps.size() == 1 && popup && popup->isVisible()) {
            steps << "completer";
            PressKeys(QStringLiteral("Escape"));
        } else if (steps.size() == 2 && popup && !popup->isVisible()) {
            steps << "closed";
            PressKeys(QStringLiteral("ctrl+a"));
            PressKeys(QStringLiteral("x"));
        } else if (steps.size() == 3 && name->text() == QStringLiteral("x")) {
            steps << "named";
            PressKeys(QStringLiteral("Return"));
        } else if (steps.isEmpty() && !dialog->isActiveWindow()) {
            Activate(dialog);
        }
    });
    poll.start(50);
    // A dialog that takes no input is closed after a while, so that the test ends.
    QTimer::singleShot(30000, &waiting, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    HTTPSocket socket;
    const QByteArray body = socket.GetBytes(server.address() + "/slow", 60);

    QVERIFY(shown);
    QCOMPARE(steps, (QStringList {"typed", "completer", "closed", "named"}));
    QCOMPARE(chosen, QDir(folder.path()).absoluteFilePath("x.ov2"));
    QCOMPARE(body, QByteArray("body"));
}

LUMETRA_TEST_MAIN(TestWaitInput)
#include "tst_waitinput.moc"
