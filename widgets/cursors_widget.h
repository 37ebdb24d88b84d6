#pragma once
// The program's own cursors, under the ids the windows know them by.

class QCursor;

namespace bordalys {

enum CursorId { crPipette = 5, crMotif = 6, crSelect1 = 7, crSelect = 8 };

// The cursor of that id, drawn in resources/cursors; the arrow for any other id.
const QCursor& programCursor(int id);

} // namespace bordalys
