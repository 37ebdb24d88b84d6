#pragma once
// Writing a file whole: a reader never sees half of it, and a failure says
// why in French.

#include <QByteArray>
#include <QString>

namespace bordalys {

// Writes `bytes` as the whole of `path` through a temporary file beside it,
// renamed over it; a file the user may write in a folder that refuses the
// temporary file (a shared folder, a memory card's) is written in place, as
// nothing else could keep it. A symbolic link's target is written. Returns
// the reason of a failure (systemErrorText), empty once written; on a
// failure the temporary file is gone and the target untouched, except
// where written in place.
QString writeFileWhole(const QString& path, const QByteArray& bytes);

// Creates the folder and the missing folders above it; the reason of a
// failure, empty once the folder is there.
QString makeFolders(const QString& folder);

} // namespace bordalys
