#pragma once
// The notes image's settings (panel "Paramètres Notes"), kept in the settings
// file's "Notes" section: "style" (0 "Uniforme", 1 "Style \"Post'it\""),
// "fond" (the background as a TColor) and "police" (the font's properties
// below that path).

#include "image/color.h"
#include "settings/frame_settings.h"
#include "settings/ini_storage.h"

namespace bordalys {

enum NotesStyle : int { Uniforme = 0, PostIt = 1 };

struct NotesSettings {
    int style = PostIt; // the radio group's index; anything but PostIt draws a plain card
    TColor fond = clWhite;
    FontSettings font;
    bool operator==(const NotesSettings&) const = default;
};

namespace notes_paths {
inline const QString style = QStringLiteral("Notes\\style");
inline const QString fond = QStringLiteral("Notes\\fond");
inline const QString police = QStringLiteral("Notes\\police");
} // namespace notes_paths

// The style and background take their defaults when absent; the font keeps
// every property the file does not give.
void readNotesSettings(const IniStorage& storage, NotesSettings& settings);
void writeNotesSettings(IniStorage& storage, const NotesSettings& settings);

} // namespace bordalys
