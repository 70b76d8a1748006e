/*
 * Fills and edits the POI rows held by a PoiDocument's list model, and sets up a Listbox to show
 * them. Single rows come in through AggiungiPdiAllaLista. A whole file goes through beginReading,
 * then addRead for each record, then finishReading, and this order is required: addRead uses the
 * phone pictures cached by beginReading, and finishReading moves the long rows recorded in the
 * meantime. Each row gets a fresh identifier in its Id cell, a check box on its description and a
 * phone picture chosen from its description. Removals announce each row's Id through the
 * document's signals before the row goes.
 */
#include "poi/PoiRows.h"

#include "platform/CoordinateRule.h"
#include "platform/Listbox.h"
#include "platform/ListboxModel.h"
#include "platform/PictureSource.h"
#include "platform/PoiColumn.h"
#include "platform/TextFunctions.h"
#include "platform/Uuid.h"
#include "poi/PoiDocument.h"

#include <algorithm>
#include <iterator>

namespace {

using enum PoiColumn::Index;

// Characters, not UTF-16 units: a letter outside the basic plane counts once.
bool isLong(QAnyStringView text)
{
    // A text never has more characters than code units, so a text of at most 57 units is short
    // whatever its encoding.
    if (text.size() <= PoiRows::kLongDescription)
        return false;
    // In Latin-1 each unit is one character, so the size already counts characters.
    if (IsLatin1(text))
        return true;
    // Each surrogate pair is two units but one character, so each low surrogate takes one off the
    // count; e.g. 58 units holding one pair are 57 characters and not long.
    return WithUtf16(text, [](QStringView utf16) {
        qsizetype count = utf16.size();
        for (const QChar c : utf16) {
            if (c.isLowSurrogate())
                --count;
        }
        return count > PoiRows::kLongDescription;
    });
}

// The phone convention: a number follows the name after the first ">".
enum class Phone { None, Error, Ok };

Phone phoneOf(QAnyStringView text)
{
    // Only the first '>' matters: none gives None, one in last place with nothing after it gives
    // Error, anything else Ok; e.g. "Home>" is Error, while "Home>123" and "A>>" are Ok.
    const auto classify = [](auto view) {
        const qsizetype p = view.indexOf(u'>');
        return p < 0 ? Phone::None : p == view.size() - 1 ? Phone::Error : Phone::Ok;
    };
    if (IsLatin1(text))
        return classify(QLatin1StringView(static_cast<const char*>(text.data()), text.size()));
    return WithUtf16(text, classify);
}

}  // namespace

PoiRows::PoiRows(PoiDocument& document)
    : d(document)
{
}

void PoiRows::InizializzaTabella(Listbox& list)
{
    list.setColumnCount(PoiColumn::Count);
    list.setColumnWidths(QStringLiteral("60%,20%,20%"));
    list.setHasHeading(true);
    list.setHeading(Description, PoiDocument::lkColDescription());
    list.setHeading(Latitude, PoiDocument::lkColLatitude());
    list.setHeading(Longitude, PoiDocument::lkColLongitude());
    list.setHeading(Id, QStringLiteral("Id"));
    list.setHeading(Mod, QStringLiteral("Mod"));
    list.setHeading(Check, QStringLiteral("Check"));
    list.setHeading(Extra, QStringLiteral("Extra"));
    list.setColumnAlignment(Latitude, Listbox::AlignDecimal);
    list.setColumnAlignment(Longitude, Listbox::AlignDecimal);
}

void PoiRows::AggiungiPdiAllaLista(QAnyStringView descrizione, QAnyStringView latitudine,
                                   QAnyStringView longitudine, QAnyStringView mod)
{
    ListboxModel& rows = d.Model();
    // The row is made with all its cells at once; the mark and the check box are bits.
    const int row = isLong(descrizione) ? 0 : d.ListCount();
    // The identifier is written into the member, so the view of it in cells stays valid while
    // insertRow reads it.
    NewUuidText(mIdentifier);
    // The cells are in column order from Description to Mod; the columns after Mod are not given.
    const QAnyStringView cells[] = {descrizione, latitudine, longitudine, mIdentifier, mod};
    rows.insertRow(row, cells, int(std::size(cells)));
    rows.setChecked(row, Description, false);
    rows.setCheckBox(row, Description, true);
    AggiornaIconaTelefono(descrizione, row);
}

void PoiRows::beginReading(int count)
{
    // Must come first: it clears the long rows of an earlier read and looks up the three pictures
    // that addRead uses.
    d.Model().reserveRows(0, count);
    mLongRows.clear();
    mPhoneNone = &PictureSource::Picture(QStringLiteral("phone_none"));
    mPhoneError = &PictureSource::Picture(QStringLiteral("phone_error"));
    mPhoneOk = &PictureSource::Picture(QStringLiteral("phone_ok"));
}

void PoiRows::addRead(QAnyStringView description, double latitude, double longitude, QLatin1StringView extra)
{
    ListboxModel& rows = d.Model();
    const int row = d.ListCount();
    // Long rows are appended like the rest and only recorded here; finishReading moves them.
    if (isLong(description))
        mLongRows.push_back(row);
    char latitudeRoom[CoordinateRule::FormattedRoom];
    char longitudeRoom[CoordinateRule::FormattedRoom];
    // The text form of a UUID is 36 characters; the view below is given that length, so no
    // terminator is needed.
    char identifier[36];
    NewUuidText(identifier);
    // The Check cell stays empty and the extended record's text goes to Extra.
    const QAnyStringView cells[] = {description, CoordinateRule::Formatted(latitude, latitudeRoom),
        CoordinateRule::Formatted(longitude, longitudeRoom), QLatin1StringView(identifier, 36), QLatin1StringView("0"),
        QAnyStringView(), extra};
    // A simple POI's row ends with its modified mark.
    rows.insertRow(row, cells, extra.isEmpty() ? Mod + 1 : int(std::size(cells)));
    rows.setCheckBox(row, Description, true);
    const Phone phone = phoneOf(description);
    // These are the pictures cached by beginReading, so a whole file costs three lookups instead
    // of one per row.
    rows.setPicture(row, phone == Phone::None ? mPhoneNone : phone == Phone::Error ? mPhoneError : mPhoneOk);
}

void PoiRows::finishReading()
{
    // Each long row went to the top in turn: the last one read is the first row.
    std::reverse(mLongRows.begin(), mLongRows.end());
    // Reading appends in file order, so the recorded rows are ascending; reversed, e.g. 2, 5, 7
    // become 7, 5, 2, and the last long row read comes first.
    d.Model().moveToTop(mLongRows);
    // Swapping with an empty vector also frees the capacity, which clear() would keep.
    std::vector<int>().swap(mLongRows);
}

void PoiRows::EliminaPdiDallaLista()
{
    ListboxModel& rows = d.Model();
    // One batch for the list and one for the page: removing many of a long list's rows
    // then costs a single pass over the rows and a single message.
    rows.beginBatch();
    emit d.removingMarkers();
    // Going bottom up means a removal never shifts rows still to be checked. Top down, with rows 1
    // and 2 marked, removing row 1 would move row 2 into its place after the loop had passed it.
    for (int row = d.ListCount() - 1; row >= 0; --row) {
        if (!d.CellCheck(row, Description))
            continue;
        // The Id is read while the row still exists.
        emit d.markerRemoved(d.Cell(row, Id));
        rows.removeRow(row);
    }
    emit d.markersRemoved();
    rows.endBatch();
}

void PoiRows::EliminaPdiSelezionatoDallaLista(int row)
{
    // This also turns away -1, meaning no selection.
    if (row < 0 || row >= d.ListCount())
        return;
    emit d.markerRemoved(d.Cell(row, Id));
    d.Model().removeRow(row);
    AggiornaNumeroPdiSelezionati();
    d.setModificato(true);
}

void PoiRows::AggiornaNumeroPdiSelezionati()
{
    emit d.markedCountChanged();
}

void PoiRows::CancellaTuttiPdi()
{
    emit d.clearing();
    // clearing is emitted while the rows are still there.
    d.Model().clear();
    AggiornaNumeroPdiSelezionati();
}

void PoiRows::AggiornaIconaTelefono(QAnyStringView descrizione, int row)
{
    // Rows out of range, -1 among them, are left alone.
    if (row < 0 || row >= d.ListCount())
        return;
    const Phone phone = phoneOf(descrizione);
    const QPixmap& picture = phone == Phone::None ? PictureSource::Picture(QStringLiteral("phone_none"))
        : phone == Phone::Error                   ? PictureSource::Picture(QStringLiteral("phone_error"))
                                                  : PictureSource::Picture(QStringLiteral("phone_ok"));
    d.Model().setPicture(row, &picture);
}

void PoiRows::OrdinaPrimaMarcati(Listbox& list)
{
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    list.BeginUpdate();
    for (int row = 0; row < list.ListCount(); ++row)
        list.setCell(row, Check, list.CellCheck(row, Description) ? one : zero);
    list.EndUpdate();
    list.setSortedColumn(Check);
    list.setColumnSortDirection(Check, -1);
    list.Sort();
}
