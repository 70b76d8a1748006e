#pragma once

// The columns of a POI row in a document's list, from 0: every reader and writer of the
// rows names them here. The description's check box is the row's mark; the last four
// columns are not shown. Extra holds what an extended OV2 record keeps after the
// description (unique id and extra data), one character per byte; empty for a simple POI.
namespace PoiColumn {
enum Index : int { Description = 0, Latitude = 1, Longitude = 2, Id = 3, Mod = 4, Check = 5, Extra = 6 };
inline constexpr int Count = 7;
} // namespace PoiColumn
