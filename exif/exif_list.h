#pragma once
// The EXIF list of the main window, built line by line from what the reader
// read: the window shows it, the tool prints it, favourites select from it.

#include "exif/exif_reader.h"

#include <QStringList>

namespace bordalys {

// The whole list of a photo whose reader has read it.
QStringList litexif(const ExifReader& reader);

// The sections, appended to `list` in the order litexif calls them.
void dumpEXIF(const ExifReader& reader, QStringList& list);
void dumpMSpecific(const ExifReader& reader, QStringList& list);
void dumpthumb(const ExifReader& reader, QStringList& list);

// A line's name: its text before the first "=", blanks around it removed;
// empty for a line without "=". Favourites find lines by it.
QString lineName(const QString& line);

// The lines whose flag is set, in list order.
QStringList selectedLines(const QStringList& list, const std::vector<bool>& selected);

} // namespace bordalys
