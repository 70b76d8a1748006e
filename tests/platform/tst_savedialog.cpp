#include "platform/QtServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

// The real save dialog, answered by a timer: it opens in the folder it is given with the
// proposed name, and a name typed without an extension comes back with it.
class TestSaveDialog : public QObject {
    Q_OBJECT
private slots:
    void opensInFolderAndAddsExtension();
    void listsFilesWithoutOpeningThem_data();
    void listsFilesWithoutOpeningThem();
};

void TestSaveDialog::opensInFolderAndAddsExtension()
{
    QTemporaryDir folder;
    QString shownFolder;
    QString shownName;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        shownFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shownName = name ? name->text() : QString();
        if (name)
            name->setText(QStringLiteral("Nuovo"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start();
    QtServices services;
    const QString chosen = services.GetSaveFolderItem(FileType{}, folder.path(), QStringLiteral("senza nome.ov2"),
                                                      QStringLiteral(".ov2"), nullptr);
    QCOMPARE(shownFolder, QDir(folder.path()).absolutePath());
    QCOMPARE(shownName, QString("senza nome.ov2"));
    QCOMPARE(chosen, QDir(folder.path()).absoluteFilePath("Nuovo.ov2"));
}

void TestSaveDialog::listsFilesWithoutOpeningThem_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("open") << false;
}

// A file whose name says nothing of its type, and whose opening would block: while this test
// holds a lease on it, an open waits for the test to let go, as a read of /proc/kmsg waits for
// the kernel. The dialog lists it, with its type, and takes the user's typing and completion
// meanwhile; the lease shows that nobody tried to open it.
void TestSaveDialog::listsFilesWithoutOpeningThem()
{
    QFETCH(bool, save);
    QTemporaryDir folder;
    const QString notes = folder.filePath("notes");
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Punto\n");
    file.close();
    // The system tells the lease's holder of an open by a signal, which must not end the test.
    std::signal(SIGIO, SIG_IGN);
    const int held = ::open(QFile::encodeName(notes).constData(), O_WRONLY);
    QVERIFY(held >= 0);
    QCOMPARE(::fcntl(held, F_SETLEASE, F_WRLCK), 0);

    QString listedType;
    QStringList completions;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        if (name->completer() && name->completer()->popup()->isVisible()) {
            QAbstractItemModel* shown = name->completer()->popup()->model();
            for (int row = 0; row < shown->rowCount(); ++row)
                completions << shown->index(row, 0).data().toString();
            auto* model = dialog->findChild<QFileSystemModel*>();
            const QModelIndex listed = model->index(notes);
            listedType = listed.siblingAtColumn(2).data().toString();
            answer.stop();
            dialog->reject();
            return;
        }
        if (!name->text().endsWith(QStringLiteral("/no"))) {
            dialog->setViewMode(QFileDialog::Detail);
            name->clear();
            name->setFocus();
            QTest::keyClicks(name, folder.path() + QStringLiteral("/no"));
        }
    });
    answer.start();
    // A dialog that stops answering is given up, so that the test ends.
    QTimer::singleShot(30000, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    QtServices services;
    const QString chosen = save ? services.GetSaveFolderItem(FileType {}, folder.path(),
                               QStringLiteral("senza nome.ov2"), QStringLiteral(".ov2"), nullptr)
                                : services.GetOpenFolderItem(FileType {}, nullptr);
    QVERIFY(chosen.isEmpty());
    QVERIFY2(completions.join(' ').contains("notes"), qPrintable(completions.join(' ')));
    QVERIFY(!listedType.isEmpty());
    QCOMPARE(::fcntl(held, F_GETLEASE), F_WRLCK);
    ::close(held);
}

QTEST_MAIN(TestSaveDialog)

#include "tst_savedialog.moc"
