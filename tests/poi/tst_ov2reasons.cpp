/*
 * Checks that OV2 read and write failures reach the user as one message in the user's language,
 * naming the file's path and, for a damaged file, the byte where the damage starts. Each read case
 * writes bytes into a temporary directory, opens the file through the app fixture and compares the
 * fixture's collected messages. The write case aims the save at a folder that does not exist. A
 * Translations object for the chosen locale lives for the whole test, so every text is built in
 * that language.
 */
#include "ov2/Ov2Dylib.h"
#include "poi/Ov2Reason.h"
#include "shell/Translations.h"
#include "support/AppFixture.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One simple record of 18 bytes: type 2, length, longitude, latitude, "Roma" and its NUL.
const QByteArray kGood = QByteArray::fromHex("02120000000100000002000000526f6d6100");

// Returns the path even when the file cannot be opened; in that case nothing is written.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

}  // namespace

class TestOv2Reasons : public QObject {
    Q_OBJECT
private slots:
    void readFailuresInTheUsersLanguage_data();
    void readFailuresInTheUsersLanguage();
    void writeFailureInTheUsersLanguage_data();
    void writeFailureInTheUsersLanguage();
    void everyCodeHasItsOwnWords();
};

void TestOv2Reasons::readFailuresInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Damaged before any POI, so that the file is refused with the reason alone: an
    // 18-byte deleted record stands where the good one would.
    QByteArray deleted = kGood;
    deleted[0] = 0;
    // A deleted record fills bytes 0 to 17, then 17 of the good record's 18 bytes follow. The
    // record at byte 18 is therefore one byte short, which is why both messages name byte 18.
    const QByteArray cut = deleted + kGood.left(17);
    // Two deleted records fill bytes 0 to 35, and byte 36 holds type 7. Both messages name that as
    // an unknown record type at byte 36.
    const QByteArray unknown = deleted + deleted + QByteArray(1, '\x07');
    QTest::newRow("english, truncated")
        << "en" << cut << "The file \"%1\" could not be read: the record at byte 18 runs past the end of the file";
    QTest::newRow("italian, truncated")
        << "it" << cut << "Impossibile leggere il file \"%1\": il record al byte 18 va oltre la fine del file";
    QTest::newRow("english, record type")
        << "en" << unknown << "The file \"%1\" could not be read: unknown record type at byte 36";
    QTest::newRow("italian, record type")
        << "it" << unknown << "Impossibile leggere il file \"%1\": tipo di record sconosciuto al byte 36";
    // An empty byte array means no file at all. The test then names a path inside the directory
    // that it never creates.
    QTest::newRow("italian, missing file") << "it" << QByteArray()
        << "Impossibile leggere il file \"%1\": impossibile aprire il file (non esiste, non è un file normale o non è "
           "leggibile)";
}

void TestOv2Reasons::readFailuresInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const Translations translations{QLocale(language)};
    AppFixture f;
    QTemporaryDir dir;
    // "Manca.ov2" is only ever a path, never a file; every other case opens the written
    // "Roma.ov2".
    const QString file = bytes.isEmpty() ? dir.filePath("Manca.ov2") : write(dir, "Roma.ov2", bytes);
    f.app.OpenDocument(file);
    // Exactly one message is expected, with %1 replaced by the full path the app was asked to
    // open.
    QCOMPARE(f.services.messages, QStringList{message.arg(file)});
}

void TestOv2Reasons::writeFailureInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("english") << "en"
                             << "The file \"%1\" could not be written: writing failed; the file that was there is "
                                "unchanged";
    QTest::newRow("italian") << "it"
                             << "Impossibile scrivere il file \"%1\": la scrittura non è riuscita; il file che c'era "
                                "non è stato modificato";
}

void TestOv2Reasons::writeFailureInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    const Translations translations{QLocale(language)};
    AppFixture f;
    QTemporaryDir dir;
    Applicazione* w = f.newWindow();
    // A file inside a folder that does not exist cannot be created, so the save fails with the
    // general write reason.
    const QString target = dir.filePath("no such folder/Roma.ov2");
    // saveAnswers queues the path the save dialog answers with, so SalvaOv2ConNome writes there
    // without asking anyone.
    f.services.saveAnswers << target;
    w->SalvaOv2ConNome();
    QCOMPARE(f.services.messages, QStringList{message.arg(target)});
}

void TestOv2Reasons::everyCodeHasItsOwnWords()
{
    const Translations italian{QLocale(QLocale::Italian)};
    QStringList seen;
    // The loop treats the codes from OV2_ERROR_LIMIT to OV2_ERROR_ARGUMENT as one unbroken range,
    // with LIMIT the lowest. Each code must give text that is not empty and not the same as any
    // earlier code's text.
    for (int32_t code = OV2_ERROR_LIMIT; code <= OV2_ERROR_ARGUMENT; ++code) {
        const QString text = Ov2Reason::Text(code, 1234);
        QVERIFY2(!text.isEmpty() && !seen.contains(text), qPrintable(text));
        seen << text;
        // Only the damaged-file codes, from OV2_ERROR_UNTERMINATED to OV2_ERROR_RECORD_TYPE, put
        // the offset 1234 into their text. Every other code must leave it out.
        const bool damaged = code >= OV2_ERROR_UNTERMINATED && code <= OV2_ERROR_RECORD_TYPE;
        QCOMPARE(text.contains("1234"), damaged);
    }
    // A code outside the range falls back to "errore" and its number. Although -1 is passed as the
    // offset, it does not appear.
    QCOMPARE(Ov2Reason::Text(-99, -1), QString("errore -99"));
}

LUMETRA_TEST_MAIN(TestOv2Reasons)
#include "tst_ov2reasons.moc"
