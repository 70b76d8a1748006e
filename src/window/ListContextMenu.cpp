/*
 * Builds the POI list's contextual menu for the selected row and carries out the entry chosen in
 * it. The constructor binds both list signals with mGuard as their context. Building the menu
 * records the row and its Id; the action handler first checks that the same POI is still at that
 * row, then edits, copies or deletes its description, shows nearby POIs or opens a TomTom location
 * address. After the switch the document is marked modified; only SendTomTom returns before that.
 */
#include "window/ListContextMenu.h"

#include "platform/Listbox.h"
#include "platform/PoiColumn.h"
#include "platform/Services.h"
#include "platform/TextCase.h"
#include "window/Applicazione.h"

#include <QAction>
#include <QMenu>

namespace {

using Command = ListContextMenu::Command;

void addEntry(QMenu& menu, const QString& text, Command command)
{
    QAction* entry = menu.addAction(text);
    // The command is kept as an int tag in the action's data, so entries whose translated texts
    // coincide still stay apart.
    entry->setData(int(command));
}

Command commandOf(const QAction* entry)
{
    if (!entry || !entry->data().isValid())
        return Command::None;
    const int tag = entry->data().toInt();
    // A tag outside None..SendTomTom, such as 0 or 8, gives None; this range check depends on
    // SendTomTom being the last enumerator.
    if (tag <= int(Command::None) || tag > int(Command::SendTomTom))
        return Command::None;
    return Command(tag);
}

}  // namespace

ListContextMenu::ListContextMenu(Applicazione& window)
    : w(window)
{
    w.ListBox1()->ConstructContextualMenu.connect(
        &mGuard, [this](QMenu& base, int x, int y) { return ListBox1_ConstructContextualMenu(base, x, y); });
    w.ListBox1()->ContextualMenuAction.connect(
        &mGuard, [this](QAction* chosen) { return ListBox1_ContextualMenuAction(chosen); });
}

bool ListContextMenu::ListBox1_ConstructContextualMenu(QMenu& base, int, int)
{
    // With no selection, ListIndex is -1: no entries are added and false is returned.
    mRow = w.ListBox1()->ListIndex();
    if (mRow == -1)
        return false;
    // The Id lets the action tell whether the row at mRow still holds this POI after rows were
    // removed or reordered.
    mId = w.ListBox1()->Cell(mRow, PoiColumn::Id);
    addEntry(base, Applicazione::kMenu_CopyDescription(), Command::CopyDescription);
    base.addSeparator();
    addEntry(base, Applicazione::kMenu_TitleCase(), Command::TitleCase);
    base.addSeparator();
    addEntry(base, Applicazione::kMenu_Upparcase(), Command::Uppercase);
    addEntry(base, Applicazione::kMenu_Lowercase(), Command::Lowercase);
    base.addSeparator();
    addEntry(base, Applicazione::kMenu_Delete(), Command::Delete);
    base.addSeparator();
    addEntry(base, Applicazione::kMenu_Rangekm(), Command::Rangekm);
    base.addSeparator();
    addEntry(base, Applicazione::kMenu_SendTomTom(), Command::SendTomTom);
    return true;
}

bool ListContextMenu::ListBox1_ContextualMenuAction(QAction* chosen)
{
    Listbox* list = w.ListBox1();
    // If nothing is selected when the entry is chosen, no command runs and the flag stays
    // untouched.
    if (list->ListIndex() == -1)
        return true;
    // The row the menu was opened for; one that is no longer there, or no longer that POI,
    // is left alone.
    const int row = mRow;
    if (row == -1 || list->Cell(row, PoiColumn::Id) != mId)
        return true;

    // An action without a valid tag maps to None, which changes no cell.
    switch (commandOf(chosen)) {
    case Command::CopyDescription:
        Services::instance().SetClipboardText(list->Cell(row, PoiColumn::Description));
        break;
    case Command::Uppercase:
        list->setCell(row, PoiColumn::Description, Uppercase(list->Cell(row, PoiColumn::Description)));
        break;
    case Command::Lowercase:
        list->setCell(row, PoiColumn::Description, Lowercase(list->Cell(row, PoiColumn::Description)));
        break;
    case Command::TitleCase:
        list->setCell(row, PoiColumn::Description, Titlecase(list->Cell(row, PoiColumn::Description)));
        break;
    case Command::Rangekm:
        w.MostraPdiVicino(row);
        break;
    case Command::Delete:
        w.EliminaPdiSelezionatoDallaLista(row);
        break;
    case Command::SendTomTom:
        // The hand-over changes nothing in the document.
        Services::instance().ShowURL(QStringLiteral("tomtomhome:location?") + list->Cell(row, PoiColumn::Latitude)
            + QStringLiteral(",") + list->Cell(row, PoiColumn::Longitude));
        return true;
    case Command::None:
        break;
    }

    w.setModificato(true);
    return true;
}
