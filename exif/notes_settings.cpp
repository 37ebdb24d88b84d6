/*
 * Moves the notes settings between memory and the settings file, using the same three paths in
 * both directions.
 */
#include "exif/notes_settings.h"

#include "settings/font_storage.h"

namespace bordalys {

void readNotesSettings(const IniStorage& storage, NotesSettings& settings) {
    // Style and background fall back to these fresh defaults, not to the values settings holds on
    // entry.
    const NotesSettings defaults;
    settings.style = storage.readInteger(notes_paths::style, defaults.style);
    settings.fond = storage.readInteger(notes_paths::fond, defaults.fond);
    readFont(storage, notes_paths::police, settings.font);
}

void writeNotesSettings(IniStorage& storage, const NotesSettings& settings) {
    IniStorage::DeferredFlush once(storage);
    storage.writeInteger(notes_paths::style, settings.style);
    storage.writeInteger(notes_paths::fond, settings.fond);
    writeFont(storage, notes_paths::police, settings.font);
}

} // namespace bordalys
