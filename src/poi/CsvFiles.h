#pragma once

#include "platform/Localized.h"

#include <QString>

class PoiDocument;
class PoiRows;

// CSV export and import of a document's rows.
class CsvFiles {
public:
    CsvFiles(PoiDocument& document, PoiRows& rows);

    void SalvaCsv();
    bool _FileImportCsv_Action();

    // Said after an import that left lines out, with their number.
    LOCALIZED_COUNT_DECL(lkLinesSkipped);
    // The same for lines of fewer than three fields.
    LOCALIZED_COUNT_DECL(lkLinesTooShort);
    // Said after an export that wrote line breaks as blanks.
    LOCALIZED_COUNT_DECL(lkLineBreaks);

private:
    PoiDocument& d;
    PoiRows& mRows;
};
