#pragma once
// The EXIF half of the main window: the EXIF list, the comments, the panel
// "Paramètres Notes" and the notes image drawn from the selected lines and
// the comments. The main window owns it and drives the favourites over it.

#include "exif/notes_settings.h"
#include "image/bitmap32.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace bordalys {

class ColorCombo;

class ExifNotesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExifNotesPanel(QWidget* parent = nullptr);

    // The list of the photo just opened; no line selected.
    void setLines(const QStringList& lines);
    QStringList lines() const;
    // Line by line, selected or not; one redraw afterwards is the caller's.
    void setSelection(const std::vector<bool>& selected);
    // "nam": the selected lines in list order.
    QStringList selectedLines() const;

    const NotesSettings& notesSettings() const { return settings_; }
    // Shows them in the panel's controls; no redraw.
    void setNotesSettings(const NotesSettings& settings);

    // Redraws the notes image from the selection, the comments and the notes
    // settings, shows it, and returns it.
    Bitmap32 creenote();
    // The image as last drawn.
    const Bitmap32& notesImage() const { return image_; }
    // The selected lines to the clipboard as plain text, comments left out.
    void onCopyExif();
    // "Police": the notes font from the font dialog, then a redraw (after a cancel too).
    void onChooseFont();

signals:
    // "Enregistrer les paramètres": the main window stores the settings.
    void saveSettingsRequested();

private:
    QListWidget* JvTextListBox1_;
    QPlainTextEdit* JvMemo1_;
    QButtonGroup* stylenotes_;
    ColorCombo* fondcolor_;
    QLabel* PaintBox321_;
    NotesSettings settings_;
    bool showingSettings_ = false;
    Bitmap32 image_;
};

} // namespace bordalys
