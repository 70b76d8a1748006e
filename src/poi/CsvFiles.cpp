#include "poi/CsvFiles.h"

#include "platform/CoordinateRule.h"
#include "platform/Latin1Codec.h"
#include "platform/ListboxModel.h"
#include "platform/PoiColumn.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"
#include "platform/TextFunctions.h"
#include "poi/ExportName.h"
#include "poi/PoiDocument.h"
#include "poi/PoiRows.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using enum PoiColumn::Index;

// The lines of the text: CR LF, LF and CR all end a line; an end at the very end of
// the text starts no further line, but an empty text is one empty line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n || lines.isEmpty())
        lines << text.mid(start);
    return lines;
}

// Whether the text holds a CR or an LF.
bool hasLineBreak(QAnyStringView text)
{
    if (IsLatin1(text)) {
        const auto* bytes = static_cast<const char*>(text.data());
        return std::any_of(bytes, bytes + text.size(), [](char c) { return c == '\r' || c == '\n'; });
    }
    return WithUtf16(text, [](QStringView units) { return units.contains(u'\r') || units.contains(u'\n'); });
}

// The text with each line break (CR LF, LF or CR) made one blank, so that a field read back
// keeps its POI on one line; `breaks` counts them.
QString oneLine(QAnyStringView text, int& breaks)
{
    QString line;
    WithUtf16(text, [&](QStringView units) {
        line.reserve(units.size());
        for (qsizetype i = 0; i < units.size(); ++i) {
            const QChar c = units[i];
            if (c != u'\r' && c != u'\n') {
                line += c;
                continue;
            }
            if (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')
                ++i;
            line += u' ';
            ++breaks;
        }
    });
    return line;
}

// A field of an exported line in Windows Latin-1, on one line; tells whether a character
// became "?".
bool appendField(QByteArray& out, QAnyStringView cell, int& breaks)
{
    bool replaced = false;
    const QAnyStringView text = Trimmed(cell);
    out += hasLineBreak(text) ? Latin1Codec::fromUnicode(oneLine(text, breaks), &replaced)
                              : Latin1Codec::fromUnicode(text, &replaced);
    return replaced;
}

// Whether any byte lies beyond ASCII, looked for eight at a time.
bool hasHighByte(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; i < size; ++i) {
        if (data[i] & 0x80)
            return true;
    }
    return false;
}

// UTF-8 when the file starts with the byte-order mark, or when it is valid UTF-8 and holds a
// character beyond ASCII (what editors and spreadsheets write on Linux); Windows Latin-1
// otherwise, whose accented letters next to plain ones are not valid UTF-8.
QString decoded(QByteArrayView bytes)
{
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.sliced(bom.size()));
    if (hasHighByte(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return Latin1Codec::toUnicode(bytes);
}

// A coordinate written as a quoted field, "41.89021", is read without its quotes.
QStringView unquoted(QStringView field)
{
    if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"')
        return field.mid(1, field.size() - 2);
    return field;
}

}  // namespace

LOCALIZED_COUNT(CsvFiles, lkLinesTooShort,
    "%n line was not imported: it holds fewer than three fields (longitude, latitude, description).",
    "%n lines were not imported: they hold fewer than three fields (longitude, latitude, description).")
LOCALIZED_COUNT(CsvFiles, lkLineBreaks,
    "%n line break was written as a blank, so that each POI stays on one line.",
    "%n line breaks were written as blanks, so that each POI stays on one line.")
LOCALIZED_COUNT(CsvFiles, lkLinesSkipped,
    "%n line not imported: its longitude or latitude is not a number within -180..180 or "
    "-90..90 (a header line, or the two columns swapped, for one).",
    "%n lines not imported: their longitude or latitude is not a number within -180..180 or "
    "-90..90 (a header line, or the two columns swapped, for one).")

CsvFiles::CsvFiles(PoiDocument& document, PoiRows& rows)
    : d(document)
    , mRows(rows)
{
}

void CsvFiles::SalvaCsv()
{
    const FileType filter{QStringLiteral("garmin/csv"), QStringLiteral("CSV"), QString(), QStringLiteral("csv")};
    if (d.ListCount() == 0)
        return;
    const QString name = ExportFileName(d.FileOv2Aperto(), PoiDocument::kNewFileName(), QStringLiteral(".csv"));
    Services& services = Services::instance();
    const QString extension = QStringLiteral(".csv");
    const QString path = WithExtension(
        services.GetSaveFolderItem(filter, ProposedFolder(d.FileOv2Aperto()), name, extension, d.DialogParent()),
        extension);
    if (path.isEmpty())
        return;

    QByteArray out;
    int replacedRows = 0;
    int breaks = 0;
    for (int row = 0; row < d.ListCount(); ++row) {
        bool any = appendField(out, d.CellView(row, Longitude), breaks);
        out += ',';
        any |= appendField(out, d.CellView(row, Latitude), breaks);
        out += ',';
        any |= appendField(out, d.CellView(row, Description), breaks);
        out += ",\r\n";
        replacedRows += any ? 1 : 0;
    }

    // A failed write leaves any file that was there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        services.MsgBox(PoiDocument::lkWriteError().arg(path, file.errorString()), d.DialogParent());
        return;
    }
    QStringList said;
    if (replacedRows > 0)
        said << PoiDocument::lkLatin1Replaced(replacedRows);
    if (breaks > 0)
        said << lkLineBreaks(breaks);
    if (!said.isEmpty())
        services.MsgBox(said.join(u' '), d.DialogParent());
}

bool CsvFiles::_FileImportCsv_Action()
{
    const QString nul4(4, QChar(0));
    const FileType filter{QStringLiteral("csv"), nul4, nul4, QStringLiteral("csv")};
    Services& services = Services::instance();
    const QString path = services.GetOpenFolderItem(filter, d.DialogParent());
    if (path.isEmpty())
        return false;

    QByteArray bytes;
    QString reason;
    if (!RegularFile::ReadAll(path, bytes, reason)) {
        services.MsgBox(PoiDocument::lkReadError().arg(path, reason), d.DialogParent());
        return false;
    }
    const QString text = decoded(bytes);
    bytes.clear();

    int skipped = 0;
    int tooShort = 0;
    d.Model().beginBatch();
    for (QStringView line : splitLines(text)) {
        const QList<QStringView> fields = line.split(u',');
        // A line without three fields or without a position on the globe holds no POI: a
        // note, a header, columns swapped. Blank lines are not worth a word.
        if (fields.size() < 3) {
            tooShort += line.trimmed().isEmpty() ? 0 : 1;
            continue;
        }
        const QStringView longitude = unquoted(fields[0]);
        const QStringView latitude = unquoted(fields[1]);
        if (!CoordinateRule::IsCoordinate(longitude, CoordinateRule::Axis::Longitude)
            || !CoordinateRule::IsCoordinate(latitude, CoordinateRule::Axis::Latitude)) {
            ++skipped;
            continue;
        }
        mRows.AggiungiPdiAllaLista(fields[2].toString(), latitude.toString(), longitude.toString(),
                                   QStringLiteral("0"));
    }
    d.Model().endBatch();

    mRows.AggiornaNumeroPdiSelezionati();
    d.setModificato(true);
    emit d.markersStale();
    QStringList said;
    if (skipped > 0)
        said << lkLinesSkipped(skipped);
    if (tooShort > 0)
        said << lkLinesTooShort(tooShort);
    if (!said.isEmpty())
        services.MsgBox(said.join(u' '), d.DialogParent());
    return false;
}
