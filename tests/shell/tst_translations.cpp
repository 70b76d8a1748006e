/*
 * Checks the program's translations in three ways. While a Translations object for a locale lives,
 * both the program's texts and Qt's own widget texts use that language, and once it is destroyed
 * the source texts come back. The English and Italian .ts files, read with QDom into a map keyed
 * by context and source, must carry the same keys, with no translation missing and with the
 * counted forms matching. Counted texts must read correctly for one, many and zero. Each counted
 * text is passed as a std::function in a data row, so one test body evaluates any of them under
 * the row's language.
 */
#include "platform/NetworkText.h"
#include "poi/CsvFiles.h"
#include "poi/Ov2Files.h"
#include "poi/PoiDocument.h"
#include "shell/App.h"
#include "shell/Translations.h"

#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Every "context.source" of a .ts file with its translation.
QMap<QString, QString> messages(const QString& path)
{
    QMap<QString, QString> texts;
    QFile file(path);
    // An unreadable file gives an empty map; bothLanguagesComplete checks that the English map is
    // not empty.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QDomDocument ts;
    ts.setContent(&file);
    for (QDomElement context = ts.documentElement().firstChildElement("context"); !context.isNull();
         context = context.nextSiblingElement("context")) {
        const QString name = context.firstChildElement("name").text();
        for (QDomElement m = context.firstChildElement("message"); !m.isNull(); m = m.nextSiblingElement("message")) {
            // A counted text's forms, one a line, after "%n:".
            const QDomElement translation = m.firstChildElement("translation");
            QString text = translation.text();
            // Counted forms replace the translation's text. For example, forms "a %n" and "b %n"
            // become "%n:\na %n\nb %n", which later checks split by line and search for %n marks.
            if (m.attribute("numerus") == "yes") {
                text = "%n:";
                for (QDomElement form = translation.firstChildElement("numerusform"); !form.isNull();
                     form = form.nextSiblingElement("numerusform"))
                    text += '\n' + form.text();
            }
            // Keys join context and source with a dot; QMap::insert keeps the last message for a
            // repeated key.
            texts.insert(name + '.' + m.firstChildElement("source").text(), text);
        }
    }
    return texts;
}

}  // namespace

// Registers the std::function type with Qt's meta-type system so that it can be a test-data
// column.
Q_DECLARE_METATYPE(std::function<QString(int)>)

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void italianProgramAndQtTexts();
    void bothLanguagesComplete();
    void countedTexts_data();
    void countedTexts();
};

void TestTranslations::italianProgramAndQtTexts()
{
    {
        // The object lives only in this block, and while it does the program's texts read in
        // Italian.
        const Translations italian{QLocale(QLocale::Italian, QLocale::Italy)};
        QCOMPARE(App::kFileQuit(), QString("&Esci"));
        // The program's own text is checked before this skip because it does not depend on Qt's
        // installed translations.
        if (!italian.HasQtTexts())
            QSKIP("Qt's Italian translations are not installed (package qt6-translations-l10n)");

        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Annulla"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QString("Apri"));
        QLineEdit field;
        // createStandardContextMenu hands ownership of the menu to the caller, hence the
        // unique_ptr.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(entries.contains("&Incolla"), qPrintable(entries.join(", ")));
    }
    // Released, both go back to the source texts.
    QCOMPARE(App::kFileQuit(), QString("&Quit"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
}

void TestTranslations::bothLanguagesComplete()
{
    const QMap<QString, QString> english = messages(LUMETRA_SOURCE_DIR "/resources/translations/lumetra_en.ts");
    const QMap<QString, QString> italian = messages(LUMETRA_SOURCE_DIR "/resources/translations/lumetra_it.ts");
    QVERIFY(!english.isEmpty());
    // Equal key lists mean neither language has a message the other lacks.
    QCOMPARE(italian.keys(), english.keys());
    for (auto it = italian.begin(); it != italian.end(); ++it) {
        // An Italian translation may be empty only where the English one is empty too.
        QVERIFY2(!it.value().isEmpty() || english.value(it.key()).isEmpty(), qPrintable(it.key()));
        // A counted text is counted in both, a singular and a plural each with the number.
        const QString en = english.value(it.key());
        QCOMPARE(it.value().startsWith("%n:"), en.startsWith("%n:"));
        for (const QString& forms : {it.value(), en}) {
            if (forms.startsWith("%n:")) {
                // Exactly two line breaks mean exactly two forms after the "%n:" prefix. Three %n
                // marks are the prefix's one plus one in each form.
                QCOMPARE(forms.count('\n'), 2);
                QVERIFY2(forms.count("%n") == 3, qPrintable(it.key() + ": " + forms));
            }
        }
    }
}

void TestTranslations::countedTexts_data()
{
    // Each row names a language, a counted text, a count and the expected result.
    QTest::addColumn<QString>("language"); // empty: no translations, the built-in texts
    QTest::addColumn<std::function<QString(int)>>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // The rows carry the functions themselves, which are called only in countedTexts, after the
    // row's language has been installed.
    const std::function<QString(int)> save = PoiDocument::lkLatin1Replaced;
    const std::function<QString(int)> wait = NetworkText::lkNoAnswer;
    const std::function<QString(int)> skipped = CsvFiles::lkLinesSkipped;
    const std::function<QString(int)> added = Ov2Files::lkPartlyImported;
    // The middle part shared by both Italian sentences of the save text.
    const QString latin1It = " Windows Latin-1 non può memorizzare; ";
    QTest::newRow("save, Italian, 1") << "it" << save << 1
                                      << "1 descrizione conteneva caratteri che" + latin1It
            + "è stata scritta con \"?\" al loro posto.";
    QTest::newRow("save, Italian, 2") << "it" << save << 2
                                      << "2 descrizioni contenevano caratteri che" + latin1It
            + "sono state scritte con \"?\" al loro posto.";
    QTest::newRow("save, English, 1")
        << "en" << save << 1
        << "1 description held characters that Windows Latin-1 cannot store; it was written with \"?\" in their place.";
    // An empty language installs nothing, so the built-in English plural form is used.
    QTest::newRow("save, built in, 3")
        << "" << save << 3
        << "3 descriptions held characters that Windows Latin-1 cannot store; they were written with \"?\" in their "
           "place.";
    QTest::newRow("wait, English, 1") << "en" << wait << 1 << "the server gave no answer within 1 second";
    QTest::newRow("wait, Italian, 80") << "it" << wait << 80 << "il server non ha risposto entro 80 secondi";
    QTest::newRow("wait, built in, 1") << "" << wait << 1 << "the server gave no answer within 1 second";
    QTest::newRow("CSV import, Italian, 1")
        << "it" << skipped << 1
        << "1 riga non importata: la sua longitudine o latitudine non è un numero compreso tra -180 e 180 o tra -90 e "
           "90 (per esempio una riga di intestazione, o le due colonne scambiate).";
    QTest::newRow("part imported, English, 1")
        << "en" << added << 1
        << "The file \"%1\" could not be read to its end: %2. Only the 1 POI read before was added.";
    // Zero takes the Italian plural form, and %1 and %2 stay unfilled because only the count is
    // substituted.
    QTest::newRow("part imported, Italian, 0")
        << "it" << added << 0
        << "Impossibile leggere il file \"%1\" fino alla fine: %2. Sono stati aggiunti solo i 0 PDI letti prima.";
}

// A text that counts reads right for one and for many, in each language.
void TestTranslations::countedTexts()
{
    QFETCH(QString, language);
    QFETCH(std::function<QString(int)>, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    // Stays empty for the built-in rows; otherwise the Translations object lives to the end of the
    // test and so covers the call to text.
    std::unique_ptr<Translations> texts;
    if (!language.isEmpty())
        texts = std::make_unique<Translations>(QLocale(language));
    QCOMPARE(text(n), expected);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
