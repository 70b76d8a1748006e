/*
 * Tests the search and replace dialog over a window's POI list. It covers the dialog's layout at
 * open, the column pop-up, which buttons are enabled, Find and Find next, replacing in the found
 * row and in all rows, the coordinate rule for replacements, the case rule that Find and Replace
 * share, keyboard use, and when replacements mark the document modified. SearchFixture installs a
 * table translator so the dialog shows known Italian texts, fills a window with rows, clears its
 * modified flag and points the dialog's Lista at the window's list. Message boxes are collected in
 * the fixture's services, and modal dialogs run through handlers queued there.
 */
#include "platform/EditField.h"
#include "platform/HTMLViewer.h"
#include "platform/Listbox.h"
#include "search/SearchDialog.h"
#include "shell/Toolbar1.h"
#include "support/AppFixture.h"
#include "support/TableTranslator.h"
#include "support/TestMain.h"
#include "window/Applicazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keys are the context and text name. In entries with [N], the count fills only the first one, as
// in "Sostituito in 3 PDI ([N])".
const QHash<QString, QString> kTexts{
    {"SearchDialog.lkComboReplace", "Descrizione|Latitudine|Longitudine"},
    {"SearchDialog.lkElementNotFound", "Non trovato"},
    {"SearchDialog.lkWordNotFound", "Nessuna sostituzione"},
    {"SearchDialog.lkReplaceOk1", "Sostituito in un PDI"},
    {"SearchDialog.lkReplaceOk2", "Sostituito in [N] PDI ([N])"},
    {"SearchDialog.lkCellsKept", "Invariate: [N] ([N])"},
    {"SearchDialog.lkNotCoordinate", "Non una coordinata"},
};

// A window with one row per description (latitude and longitude from the table when
// given), and a search dialog over its list.
struct SearchFixture {
    // The translator is declared first, so it is built before the fixture and the window and
    // destroyed after them.
    TableTranslator translator{kTexts};
    AppFixture f;
    Applicazione* w = nullptr;
    std::unique_ptr<SearchDialog> dialog;

    explicit SearchFixture(const QStringList& descriptions, const QStringList& latitudes = {})
    {
        QCoreApplication::installTranslator(&translator);
        w = f.newWindow();
        for (int i = 0; i < descriptions.size(); ++i)
            w->AggiungiPdiAllaLista(descriptions[i], i < latitudes.size() ? latitudes[i] : "43.0", "11.0", "0");
        // The flag is cleared so a test can see whether the dialog's changes alone mark the
        // document modified.
        w->setModificato(false);
        dialog = std::make_unique<SearchDialog>(w);
        // The dialog searches and replaces in whatever list its Lista field holds.
        dialog->Lista = w->ListBox1();
    }
    ~SearchFixture()
    {
        // Resetting the dialog here destroys it while the translator is still installed.
        dialog.reset();
        QCoreApplication::removeTranslator(&translator);
    }

    SearchDialog& d() { return *dialog; }
    Listbox& list() { return *w->ListBox1(); }
    QString cell(int row, int column = 0) { return list().Cell(row, column); }
    bool listHasFocus()
    {
        QWidget* focus = w->focusWidget();
        // True when the list itself has focus or any widget inside it does.
        return focus && (focus == w->ListBox1() || w->ListBox1()->isAncestorOf(focus));
    }
};

}  // namespace

class TestSearchDialog : public QObject {
    Q_OBJECT
private slots:
    void controlsAtOpen();
    void columnNames_data();
    void columnNames();
    void buttonsFollowFindText();
    void findAndFindNext();
    void findNextPastTheEnd();
    void findMiss();
    void markedOnly();
    void replaceAll_data();
    void replaceAll();
    void replaceInFoundRow();
    void replaceInCoordinates_data();
    void replaceInCoordinates();
    void replaceInFoundCoordinate();
    void replaceWithoutHit();
    void oneCaseRule_data();
    void oneCaseRule();
    void escapeDoesNotClose();
    void tabFollowsTheLayout();
    void windowModifiedAfterChanges_data();
    void windowModifiedAfterChanges();
    void quitAsksWhileOpen();
};

void TestSearchDialog::controlsAtOpen()
{
    SearchFixture s({"Roma"});
    SearchDialog& d = s.d();
    // The dialog's size and its controls' places are fixed pixel values.
    QCOMPARE(d.size(), QSize(569, 192));
    // UltimaRigaTrovata holds the row of the last hit, and -1 while there is none.
    QCOMPARE(d.UltimaRigaTrovata, -1);
    QCOMPARE(d.EditFieldTrova->geometry(), QRect(118, 22, 286, 22));
    QCOMPARE(d.BtnFindNext->geometry(), QRect(428, 154, 121, 20));
    QVERIFY(d.BtnFindNext->isDefault());
    // Notices such as "Non trovato" are shown in purple, (127, 0, 127).
    QCOMPARE(d.labelErrore->palette().color(QPalette::WindowText), QColor(127, 0, 127));
    QVERIFY(!d.CheckBoxMark->isChecked());
    QCOMPARE(d.PopupCampo->currentIndex(), 0);
    for (QPushButton* b : {d.BtnFind, d.BtnFindNext, d.BtnReplace, d.BtnReplaceAll})
        QVERIFY(!b->isEnabled());
    QVERIFY(d.BtnCancel->isEnabled());
    // changedCells stays false until a replacement really changes a cell.
    QVERIFY(!d.changedCells());
}

void TestSearchDialog::columnNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("three") << "Descrizione|Latitudine|Longitudine" << QStringList{"Descrizione", "Latitudine", "Longitudine"};
    // Names past the third are dropped; "A|B|C|D" offers only A, B and C.
    QTest::newRow("more") << "A|B|C|D" << QStringList{"A", "B", "C"};
    QTest::newRow("two") << "A|B" << QStringList{"A", "B"};
    QTest::newRow("empty") << "" << QStringList{""};
}

// The pop-up offers the first three names, or those present; a column is always chosen.
void TestSearchDialog::columnNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    TableTranslator translator({{"SearchDialog.lkComboReplace", text}});
    // The translator is installed only while the dialog is built, so the dialog must read
    // lkComboReplace in its constructor.
    QCoreApplication::installTranslator(&translator);
    SearchDialog d;
    QCoreApplication::removeTranslator(&translator);
    QStringList shown;
    for (int i = 0; i < d.PopupCampo->count(); ++i)
        shown << d.PopupCampo->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(d.PopupCampo->currentIndex(), 0);
}

void TestSearchDialog::buttonsFollowFindText()
{
    SearchFixture s({"Roma", "Milano"});
    SearchDialog& d = s.d();
    const QList<QPushButton*> actions{d.BtnFind, d.BtnFindNext, d.BtnReplace, d.BtnReplaceAll};
    // Any find text enables all four action buttons; Cancel is enabled whatever the text.
    d.EditFieldTrova->setText("x");
    for (QPushButton* b : actions)
        QVERIFY(b->isEnabled());
    d.BtnFind->click();
    // Neither row contains "x", so Find shows the notice.
    QCOMPARE(d.labelErrore->text(), QString("Non trovato"));
    // Typing in either field clears the notice.
    d.EditFieldSostituisci->setText("y");
    QCOMPARE(d.labelErrore->text(), QString());
    // After a second miss, clearing the find text both removes the notice and disables the action
    // buttons again.
    d.BtnFind->click();
    d.EditFieldTrova->setText("");
    QCOMPARE(d.labelErrore->text(), QString());
    for (QPushButton* b : actions)
        QVERIFY(!b->isEnabled());
    QVERIFY(d.BtnCancel->isEnabled());
}

void TestSearchDialog::findAndFindNext()
{
    SearchFixture s({"Roma", "Milano", "Roma Nord"});
    SearchDialog& d = s.d();
    d.EditFieldTrova->setText("Roma");
    // Find selects the first matching row and moves focus to the list.
    d.BtnFind->click();
    QCOMPARE(s.list().ListIndex(), 0);
    QCOMPARE(d.UltimaRigaTrovata, 0);
    QVERIFY(s.listHasFocus());
    d.EditFieldTrova->SetFocus();
    // Find next searches after the hit at row 0, skips "Milano" and stops at "Roma Nord". Focus
    // stays in the find field.
    d.BtnFindNext->click();
    QCOMPARE(s.list().ListIndex(), 2);
    QCOMPARE(d.UltimaRigaTrovata, 2);
    // An ordinary selection change: the window remembers the row.
    QCOMPARE(s.w->RigaSelezionata(), 2);
    QCOMPARE(d.focusWidget(), d.EditFieldTrova);
    // The last hit was the last row: nothing at all happens.
    d.BtnFindNext->click();
    QCOMPARE(s.list().ListIndex(), 2);
    QCOMPARE(d.UltimaRigaTrovata, 2);
    QCOMPARE(d.labelErrore->text(), QString());
}

void TestSearchDialog::findNextPastTheEnd()
{
    SearchFixture s({"Roma", "Milano", "Roma Nord", "Torino"});
    SearchDialog& d = s.d();
    // Calling the methods directly with a text bypasses the edit field and the button checks.
    d.TrovaParola("Roma");
    d.TrovaParolaSuccessiva("Roma");
    QCOMPARE(d.UltimaRigaTrovata, 2);
    d.EditFieldTrova->SetFocus();
    d.TrovaParolaSuccessiva("Roma");
    // With no hit after row 2, the hit is reset to -1 and the notice appears. The selection stays
    // on row 2 and focus stays in the find field.
    QCOMPARE(d.UltimaRigaTrovata, -1);
    QCOMPARE(d.labelErrore->text(), QString("Non trovato"));
    QCOMPARE(s.list().ListIndex(), 2);
    QCOMPARE(d.focusWidget(), d.EditFieldTrova);
    // No wrap by itself; the next Find next starts at row 0 again.
    d.TrovaParolaSuccessiva("Roma");
    QCOMPARE(d.UltimaRigaTrovata, 0);
    QCOMPARE(s.list().ListIndex(), 0);
    QCOMPARE(d.labelErrore->text(), QString());
}

void TestSearchDialog::findMiss()
{
    SearchFixture s({"Roma", "Milano"});
    SearchDialog& d = s.d();
    d.TrovaParola("Milano");
    QCOMPARE(d.UltimaRigaTrovata, 1);
    // Focus is moved to Replace so the test can check that a miss puts it back in the find field.
    // The earlier selection on row 1 stays.
    d.BtnReplace->setFocus();
    d.TrovaParola("Napoli");
    QCOMPARE(d.UltimaRigaTrovata, -1);
    QCOMPARE(d.labelErrore->text(), QString("Non trovato"));
    QCOMPARE(d.focusWidget(), d.EditFieldTrova);
    QCOMPARE(s.list().ListIndex(), 1);
    // An empty find text does nothing at all.
    d.TrovaParola("");
    d.TrovaParolaSuccessiva("");
    QCOMPARE(d.UltimaRigaTrovata, -1);
    // The miss and the empty text both stay inside the dialog; no message box is shown.
    QVERIFY(s.f.services.messages.isEmpty());
}

void TestSearchDialog::markedOnly()
{
    SearchFixture s({"Roma", "Roma Nord", "Roma Sud"});
    SearchDialog& d = s.d();
    // Only row 1 is marked. With the checkbox set, find and replace skip unmarked rows. "roma"
    // finding "Roma Nord" also shows that case is ignored.
    s.list().setCellCheck(1, 0, true);
    d.CheckBoxMark->setChecked(true);
    d.TrovaParola("roma");
    QCOMPARE(d.UltimaRigaTrovata, 1);
    d.TrovaParolaSuccessiva("roma");
    QCOMPARE(d.UltimaRigaTrovata, -1);
    // Replace all changes only the marked row and reports one POI.
    d.SostituisciParola("Roma", "Rm");
    QCOMPARE(s.cell(0), QString("Roma"));
    QCOMPARE(s.cell(1), QString("Rm Nord"));
    QCOMPARE(s.cell(2), QString("Roma Sud"));
    QCOMPARE(s.f.services.messages, QStringList{"Sostituito in un PDI"});
}

void TestSearchDialog::replaceAll_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");
    // Every "a" in a cell is replaced, yet the cell counts as one POI.
    QTest::newRow("banana") << QStringList{"banana", "kiwi"} << "a" << "b" << QStringList{"bbnbnb", "kiwi"}
                            << "Sostituito in un PDI";
    // "Roma" also matches "roma" and "ROMA", so three rows change and the message counts 3.
    QTest::newRow("three rows") << QStringList{"Via Roma", "Milano", "roma", "ROMA est"} << "Roma" << "Napoli"
                                << QStringList{"Via Napoli", "Milano", "Napoli", "Napoli est"}
                                << "Sostituito in 3 PDI ([N])";
    QTest::newRow("none") << QStringList{"Roma"} << "Torino" << "Milano" << QStringList{"Roma"}
                          << "Nessuna sostituzione";
    // The inserted text is not searched again: "aa" becomes "aaaa", not an endless growth.
    QTest::newRow("replacement holds the find text") << QStringList{"aa"} << "a" << "aa" << QStringList{"aaaa"}
                                                     << "Sostituito in un PDI";
    // Tab, CR and LF each become a space. "\r\n" therefore leaves two spaces: "Via Roma  1".
    QTest::newRow("a description stays one line") << QStringList{"Roma"} << "Roma" << "Via\tRoma\r\n1"
                                                  << QStringList{"Via Roma  1"} << "Sostituito in un PDI";
}

void TestSearchDialog::replaceAll()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    SearchFixture s(rows);
    SearchDialog& d = s.d();
    // Finding the last row first gives a hit whose row and selection must survive Replace all.
    d.TrovaParola(rows.last());
    const int hit = d.UltimaRigaTrovata;
    // Focus is placed on Cancel, so focus in the find field afterwards can only come from the
    // no-replacement case.
    d.BtnCancel->setFocus();
    d.EditFieldTrova->setText(find);
    d.EditFieldSostituisci->setText(replacement);
    d.BtnReplaceAll->click();
    QStringList texts;
    for (int row = 0; row < s.list().ListCount(); ++row)
        texts << s.cell(row);
    QCOMPARE(texts, after);
    QCOMPARE(s.f.services.messages, QStringList{message});
    const bool none = message == "Nessuna sostituzione";
    QCOMPARE(d.focusWidget() == d.EditFieldTrova, none);
    QCOMPARE(d.changedCells(), !none);
    // The last hit, the selection and the "Mod" marks stay as they were.
    QCOMPARE(d.UltimaRigaTrovata, hit);
    QCOMPARE(s.list().ListIndex(), hit);
    for (int row = 0; row < s.list().ListCount(); ++row)
        QCOMPARE(s.cell(row, 4), QString("0"));
}

// The hit was found in the latitude column; Replace works in the column chosen now.
void TestSearchDialog::replaceInFoundRow()
{
    // Row 0's latitude 45.46 holds no "41", so a search in the latitude column, column 1, finds
    // only row 1's "41.90". The "41" in "Roma 41" is not looked at.
    SearchFixture s({"Roma 41", "Milano 41"}, {"45.46", "41.90"});
    SearchDialog& d = s.d();
    d.PopupCampo->setCurrentIndex(1);
    d.TrovaParola("41");
    QCOMPARE(d.UltimaRigaTrovata, 1);
    d.PopupCampo->setCurrentIndex(0);
    // The replacement uses the found row but the column chosen now, column 0. "Milano 41" becomes
    // "Milano Centro", the latitude is untouched, and a single replace shows no message.
    d.SostituisciParolaTrovata("41", "Centro");
    QCOMPARE(s.cell(1), QString("Milano Centro"));
    QCOMPARE(s.cell(1, 1), QString("41.90"));
    QCOMPARE(s.cell(0), QString("Roma 41"));
    QCOMPARE(d.UltimaRigaTrovata, 1);
    QCOMPARE(s.list().ListIndex(), 1);
    QVERIFY(s.f.services.messages.isEmpty());
    QVERIFY(d.changedCells());
}

void TestSearchDialog::replaceInCoordinates_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");
    // Latitudes 41.9, 40.49, 85.46; every longitude 11.0.
    QTest::newRow("comma as point") << 1 << "." << "," << QStringList{"41.9", "40.49", "85.46"}
                                    << "Sostituito in 3 PDI ([N])";
    // "41.9" becomes "41,95", which is stored as "41.95". The other latitudes hold no "1.9".
    QTest::newRow("comma decimals") << 1 << "1.9" << "1,95" << QStringList{"41.95", "40.49", "85.46"}
                                    << "Sostituito in un PDI";
    // "40.49" would become "40.abc", which is no coordinate. That cell is kept and counted as 1
    // unchanged.
    QTest::newRow("letters") << 1 << "49" << "abc" << QStringList{"41.9", "40.49", "85.46"}
                             << "Invariate: 1 ([N])";
    // Replacing every "4" turns 41.9 into 91.9 and 40.49 into 90.99, both past 90, so both are
    // kept. Only 85.46 becomes 85.96.
    QTest::newRow("past the pole, one kept in range") << 1 << "4" << "9"
                                                      << QStringList{"41.9", "40.49", "85.96"}
                                                      << "Sostituito in un PDI\nInvariate: 2 ([N])";
    // "040.049" is stored as "40.049" and "85.046" stays as it is. "041.9" comes back as "41.9"
    // but still counts, so the count is 3.
    QTest::newRow("leading zeros") << 1 << "4" << "04" << QStringList{"41.9", "40.049", "85.046"}
                                   << "Sostituito in 3 PDI ([N])";
    // In the longitude column every "11.0" would become "181.0", past 180, so all three are kept.
    QTest::newRow("past the date line") << 2 << "11" << "181" << QStringList{"11.0", "11.0", "11.0"}
                                        << "Invariate: 3 ([N])";
}

// A replacement in a coordinate column follows the entry row's rule: "," is the point, and
// a result that is no coordinate leaves its cell as it was, counted in the message.
void TestSearchDialog::replaceInCoordinates()
{
    QFETCH(int, column);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    SearchFixture s({"Roma", "Napoli", "Nord"}, {"41.9", "40.49", "85.46"});
    SearchDialog& d = s.d();
    d.PopupCampo->setCurrentIndex(column);
    d.SostituisciParola(find, replacement);
    QStringList texts;
    for (int row = 0; row < s.list().ListCount(); ++row)
        texts << s.cell(row, column);
    QCOMPARE(texts, after);
    QCOMPARE(s.f.services.messages, QStringList{message});
}

void TestSearchDialog::replaceInFoundCoordinate()
{
    SearchFixture s({"Roma", "Napoli"}, {"41.9", "40.49"});
    SearchDialog& d = s.d();
    d.PopupCampo->setCurrentIndex(1);
    d.TrovaParola("49");
    // "40.abc" is no coordinate. The cell is kept, the notice is shown, and nothing counts as
    // changed.
    d.SostituisciParolaTrovata("49", "abc");
    QCOMPARE(s.cell(1, 1), QString("40.49"));
    QCOMPARE(d.labelErrore->text(), QString("Non una coordinata"));
    QVERIFY(!d.changedCells());
    // "40.4,9" has two separators, so the cell again stays "40.49".
    d.SostituisciParolaTrovata("49", "4,9");
    QCOMPARE(s.cell(1, 1), QString("40.49"));
    // "40,5" reads as 40.5 and is stored with ".".
    d.SostituisciParolaTrovata(".49", ",5");
    QCOMPARE(s.cell(1, 1), QString("40.5"));
    QVERIFY(d.changedCells());
    QVERIFY(s.f.services.messages.isEmpty());
}

void TestSearchDialog::replaceWithoutHit()
{
    SearchFixture s({"Roma"});
    SearchDialog& d = s.d();
    // Without an earlier Find there is no hit, so nothing is replaced.
    d.SostituisciParolaTrovata("Roma", "Milano");
    QCOMPARE(s.cell(0), QString("Roma"));
    // A hit on a row that has since gone replaces nothing.
    d.TrovaParola("Roma");
    // Removing the found row leaves a hit that points past the only row, so nothing is replaced.
    s.list().RemoveRow(0);
    d.SostituisciParolaTrovata("Roma", "Milano");
    QVERIFY(!d.changedCells());
}

void TestSearchDialog::oneCaseRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaced");  // empty: no match
    QTest::newRow("ascii") << "Via ROMA 1" << "roma" << "Via # 1";
    QTest::newRow("accents") << "CAFFÈ ÀNCORA" << "caffè àncora" << "#";
    // Matching pairs each character with one character whatever its case. A final ς matches Σ and
    // the title-case ǅ matches ǆ, but ß never matches SS and a dotless ı does not match I.
    QTest::newRow("greek final sigma") << "ΟΔΟΣ ΟΔΟΣ" << "οδος" << "# #";
    QTest::newRow("cyrillic") << "Улица МОСКВА" << "москва" << "Улица #";
    QTest::newRow("outside the BMP") << "𐐀𐐁 x" << "𐐨𐐩" << "# x";
    QTest::newRow("title-case digraph") << "ǅemal" << "ǆ" << "#emal";
    QTest::newRow("sharp s is not ss") << "Straße" << "STRASSE" << "";
    QTest::newRow("dotless i") << "ıi" << "II" << "";
}

// Every row that Find matches is the row that Replace all changes, by the same rule.
void TestSearchDialog::oneCaseRule()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replaced);
    SearchFixture s({text});
    SearchDialog& d = s.d();
    d.TrovaParola(find);
    // The fixture has one row, so a hit can only be row 0.
    const bool found = d.UltimaRigaTrovata == 0;
    QCOMPARE(found, !replaced.isEmpty());
    d.SostituisciParola(find, "#");
    QCOMPARE(s.cell(0), found ? replaced : text);
    QCOMPARE(d.changedCells(), found);
}

void TestSearchDialog::escapeDoesNotClose()
{
    SearchFixture s({"Roma"});
    SearchDialog& d = s.d();
    d.show();
    QSignalSpy rejected(&d, &QDialog::rejected);
    // Escape in the find field does not reject the dialog; only Cancel closes it.
    QTest::keyClick(d.EditFieldTrova, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(d.isVisible());
    d.BtnCancel->click();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!d.isVisible());
}

// Tab goes row by row from the top, each row from the left; Shift+Tab goes back.
void TestSearchDialog::tabFollowsTheLayout()
{
    SearchFixture s({"Roma"});
    SearchDialog& d = s.d();
    d.show();
    // Key clicks move focus only in the active window, so the test waits until the dialog is
    // active.
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.EditFieldTrova->setText("Roma");
    d.EditFieldTrova->setFocus();
    // Tab ends at Find next and wraps back to the find field, which is why that field is listed
    // twice.
    const QList<QWidget*> order {d.EditFieldTrova, d.PopupCampo, d.EditFieldSostituisci, d.CheckBoxMark, d.BtnFind,
        d.BtnCancel, d.BtnReplaceAll, d.BtnReplace, d.BtnFindNext, d.EditFieldTrova};
    QList<QWidget*> forward {QApplication::focusWidget()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget();
    }
    QCOMPARE(forward, order);
    QList<QWidget*> back {QApplication::focusWidget()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Prepending while going back builds the list in forward order, so it compares against the
        // same order.
        back.prepend(QApplication::focusWidget());
    }
    QCOMPARE(back, order);
}

void TestSearchDialog::windowModifiedAfterChanges_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("replaceAll");
    QTest::addColumn<bool>("modified");
    QTest::newRow("replace all") << "Napoli" << true << true;
    QTest::newRow("replace") << "Napoli" << false << true;
    // "Roma" replaced by "Roma" leaves the cell as it was, so the document must stay unmodified.
    QTest::newRow("same text") << "Roma" << true << false;
    // The "find only" row has an empty replacement and clicks neither replace button.
    QTest::newRow("find only") << QString() << false << false;
}

// Replaced texts are what a save writes: the document counts as modified from the first
// changed cell on, while the dialog is still open, and not when no cell changed.
void TestSearchDialog::windowModifiedAfterChanges()
{
    QFETCH(QString, replacement);
    QFETCH(bool, replaceAll);
    QFETCH(bool, modified);
    SearchFixture s({"Roma", "Milano"});
    // The flag starts at the opposite of the expected value, so the test fails if the handler
    // never runs.
    bool modifiedWhileOpen = !modified;
    // The queued handler runs in place of the dialog's modal loop and returns the dialog's result.
    s.f.services.modalHandlers.enqueue([&](QDialog& dialog) {
        auto& d = static_cast<SearchDialog&>(dialog);
        d.EditFieldTrova->setText("roma");
        d.BtnFind->click();
        d.EditFieldSostituisci->setText(replacement);
        if (replaceAll)
            d.BtnReplaceAll->click();
        else if (!replacement.isEmpty())
            d.BtnReplace->click();
        modifiedWhileOpen = s.w->Modificato();
        d.BtnCancel->click();
        return d.result();
    });
    // Pressing the find tool button opens the dialog modally; the call returns after the handler
    // has run.
    s.w->Toolbar11()->Action(toolbarOf(*s.w).ToolItemTrova);
    // An empty queue shows that the handler was used.
    QVERIFY(s.f.services.modalHandlers.isEmpty());
    QCOMPARE(modifiedWhileOpen, modified);
    QCOMPARE(s.w->Modificato(), modified);
    QCOMPARE(s.w->windowTitle().contains(" *"), modified);
}

// Quit from another window while the dialog is still open over this one: the replaced
// texts are unsaved changes, so quitting asks first.
void TestSearchDialog::quitAsksWhileOpen()
{
    SearchFixture s({"Roma", "Milano"});
    // A second window is open as well when Quit is called.
    s.f.newWindow();
    int questions = -1;
    // The question is answered Cancel, so quitting stops.
    s.f.services.dialogAnswers.enqueue(MessageDialog::Pressed::Cancel);
    s.f.services.modalHandlers.enqueue([&](QDialog& dialog) {
        auto& d = static_cast<SearchDialog&>(dialog);
        d.EditFieldTrova->setText("Roma");
        d.EditFieldSostituisci->setText("Napoli");
        d.BtnReplaceAll->click();
        s.f.app.Quit();
        // This counts the questions asked while the dialog is still open. The one expected
        // question names the unsaved "senza nome" document.
        questions = int(s.f.services.dialogs.size());
        d.BtnCancel->click();
        return d.result();
    });
    s.w->Toolbar11()->Action(toolbarOf(*s.w).ToolItemTrova);
    QCOMPARE(questions, 1);
    QVERIFY(s.f.services.dialogs.first().Message.contains(QLatin1String("senza nome")));
    // No quit code was recorded, so the application did not quit.
    QVERIFY(s.f.services.quitCodes.isEmpty());
    QCOMPARE(s.cell(0), QString("Napoli"));
}

LUMETRA_TEST_MAIN(TestSearchDialog)

#include "tst_searchdialog.moc"
