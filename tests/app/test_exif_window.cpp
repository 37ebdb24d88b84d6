// The main window's EXIF half: the list, the notes image and its panel, the
// clipboard, the notes save and the "Favoris" menu with its two dialogs.
#include "app/exif_notes_widget.h"
#include "app/main_window.h"
#include "exif/camera_block.h"
#include "exif/exif_fixtures.h"
#include "exif/exif_list.h"
#include "exif/notes_image.h"
#include "exif/window/dual_list_dialog.h"
#include "exif/window/new_favourite_dialog.h"
#include "modal_steps.h"
#include "session/session.h"
#include "widgets/color_combo_widget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// Decodes accented UTF-8 literals, for expected texts such as "Données EXIF de la photo".
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Asks the accessibility interface rather than the widget's accessibleName property, so a button
// named only by its own text is covered too. The widget must not be null.
QString accessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// On Linux a combo box's name is its current text; its label comes through
// the "labelled by" relation that the label's buddy makes.
QString labelledBy(QWidget* w) {
    // Returns on the first pass, so one label is enough. Without a buddy label the loop body never
    // runs and the empty string fails the caller's comparison.
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
        return other->text(QAccessible::Name);
    return {};
}

// Member order matters here: createWindows() needs the session, and the three pointers are looked
// up in w.main, so both must be initialised before them. The pointers belong to the windows and
// are not deleted separately.
struct ExifWindow : ::testing::Test {
    Session session;
    Windows w = createWindows(session);
    QTemporaryDir dir;
    QListWidget* list = w.main->findChild<QListWidget*>("JvTextListBox1");
    QLabel* paintBox = w.main->findChild<QLabel*>("PaintBox321");
    QMenu* favoris = w.main->findChild<QMenu*>("Favoris1");

    // Both arguments name the temporary directory, where the tests later find bordalys.ini. Each
    // test therefore starts with its own settings and an empty list of favourites.
    ExifWindow() { session.chargeparametres(dir.path(), dir.path()); }
    ~ExifWindow() override {
        // Windows go in the reverse of their creation order, and in the destructor body, while the
        // session and the directory they were used with still exist.
        for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
            delete *it;
    }
    IniStorage& storage() { return *session.stockage(); }
    // Writes a 64 x 48 JPEG carrying the default camera block and opens it through the main
    // window. The tests rely on that block for lines such as "FNumber = F5.6"; a second name gives
    // another photo with the same lines.
    QString openCamera(const QString& name = "IMG_0001.JPG") {
        const QString path =
            writeFile(dir.filePath(name), withExif(encodeJpeg(cornerPicture(64, 48)), CameraBlock().build()));
        w.main->ouvrirfichier(path);
        return path;
    }
    // Needs the whole line to match, case included, and gives -1 when the list does not hold it.
    int row(const QString& line) const {
        const auto found = list->findItems(line, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list->row(found.first());
    }
    // Clearing first makes the selection exactly the given lines. Each one must be in the list,
    // since its row is used directly to fetch the item; the order of the arguments has no effect
    // on the list's own order.
    void select(std::initializer_list<const char*> lines) {
        list->clearSelection();
        for (const char* l : lines)
            list->item(row(l))->setSelected(true);
    }
    // Actions without data are passed over, so only favourites are returned. The name is read from
    // the data because the text doubles each "&": "R&D" has the text "R&&D". A trailing " *" marks
    // the checked, current entry.
    QStringList favouriteEntries() const {
        QStringList names;
        for (QAction* a : favoris->actions())
            if (a->data().isValid())
                names << a->data().toString() + (a->isChecked() ? " *" : "");
        return names;
    }
    // Ajouter... with the name given to the dialog, then OK.
    void addFavourite(const QString& name, std::initializer_list<const char*> lines) {
        // The lines must be selected before the command runs: with no selection it shows a message
        // instead of the name dialog.
        select(lines);
        ModalSteps s;
        s.on<NewFavouriteDialog>([name](NewFavouriteDialog* d) {
            d->findChild<QLineEdit*>("JvEdit1")->setText(name);
            d->findChild<QPushButton*>("OKBtn")->click();
        });
        // The step has to be armed before the call, because the dialog is opened and answered
        // inside onAddFavourite().
        s.arm();
        w.main->onAddFavourite();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(s.done());
    }
};

TEST_F(ExifWindow, EveryControlHasAnAccessibleName) {
    const struct {
        const char* object;
        const char* name;
    } controls[] = {
        {"JvTextListBox1", "Données EXIF de la photo"},
        {"JvMemo1", "Commentaires à ajouter"},
        {"stylenotes0", "Uniforme"},
        {"stylenotes1", "Style \"Post'it\""},
        {"JvBitBtn1", "Police"},
        {"JvXPButton2", "Enregistrer les paramètres"},
        {"copier", "Copier les Infos Exif vers Presse-Papier"},
        {"selfav", "Selectionner Exifs Favoris"},
        {"PaintBox321", "Imagette des notes"},
    };
    for (const auto& c : controls) {
        QWidget* widget = w.main->findChild<QWidget*>(c.object);
        // Stops the test before accessibleName() would use a null widget, and prints which object
        // name was not found.
        ASSERT_TRUE(widget) << c.object;
        EXPECT_EQ(accessibleName(widget), u8(c.name)) << c.object;
    }
    EXPECT_EQ(labelledBy(w.main->findChild<QWidget*>("fondcolor")), "Couleur du fond");
    EXPECT_EQ(accessibleName(w.newFavourite->findChild<QLineEdit*>("JvEdit1")),
              u8("Nom du nouveau favori :"));
    EXPECT_EQ(accessibleName(w.dualList->findChild<QListWidget*>("SrcList")), "Liste des Favoris");
    EXPECT_EQ(accessibleName(w.dualList->findChild<QListWidget*>("DstList")), u8("Favoris à Supprimer :"));
    // The exact wording of these six names is left free; they only must not be empty.
    for (const char* b : {"IncludeBtn", "IncAllBtn", "ExcludeBtn", "ExAllBtn", "OKBtn", "CancelBtn"})
        EXPECT_FALSE(accessibleName(w.dualList->findChild<QPushButton*>(b)).isEmpty()) << b;
    EXPECT_EQ(w.main->findChild<QWidget*>("JvBitBtn1")->toolTip(), "Choisir la Font pour l'imagette.");
}

TEST_F(ExifWindow, OpeningListsThePhotoAndAClickOrAKeyRedrawsTheNotes) {
    w.main->show(); // laid out, so that a click finds its line
    session.chargeparametres(dir.path(), dir.path());
    const QString photo = openCamera();
    ExifReader reader;
    reader.readFile(photo);
    // The expected lines come from a separate reader on the same file, so the list must show
    // exactly what litexif() gives, in the same order.
    EXPECT_EQ(w.main->exifNotes()->lines(), litexif(reader));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    const QSize empty = paintBox->size();
    // With no line selected and no comment the image still has a size, the one notesSize() gives
    // for an empty list.
    EXPECT_EQ(empty, notesSize({}, "", FontSettings()));

    // visualItemRect() answers in viewport coordinates, and item views take their mouse events on
    // the viewport, so the click is sent there and not to the list itself.
    const QRect line = list->visualItemRect(list->item(row("Exposure Time = 1/125 s")));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(w.main->exifNotes()->selectedLines(), QStringList{"Exposure Time = 1/125 s"});
    EXPECT_EQ(paintBox->size(), notesSize({"Exposure Time = 1/125 s"}, "", FontSettings()));
    // Shift+Down extends the selection from the clicked line to the next one, which makes two.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w.main->exifNotes()->selectedLines().size(), 2);
    // Only the height is compared: "a" and "b" merely stand for two lines, and the width depends
    // on the real text.
    EXPECT_EQ(paintBox->height(), notesSize({"a", "b"}, "", FontSettings()).height());

    auto* memo = w.main->findChild<QPlainTextEdit*>("JvMemo1");
    // Two comment lines join the two selected EXIF lines, so the image must be as high as for 2 +
    // 2 = 4 lines.
    memo->setPlainText("Calanque de Sugiton\nau lever du soleil");
    EXPECT_EQ(paintBox->height(), notesSize({"a", "b", "c", "d"}, "", FontSettings()).height());
    EXPECT_EQ(w.main->exifNotes()->notesImage().size(), paintBox->size());
    w.main->hide();
}

TEST_F(ExifWindow, TheStyleAndBackgroundRedrawAtOnce) {
    openCamera();
    const Bitmap32& notes = w.main->exifNotes()->notesImage();
    // The tests read the top right pixel, at x = W - 1 and y = 0.
    const int W = notes.width();
    EXPECT_EQ(notes.pixel(W - 1, 0), 0xFFFFFFFF); // the sticky note's white corner
    w.main->findChild<QAbstractButton*>("stylenotes0")->click();
    // The corner is white in both styles, so its colour cannot prove the switch; this check of the
    // settings does.
    EXPECT_EQ(w.main->exifNotes()->notesSettings().style, Uniforme);
    EXPECT_EQ(w.main->exifNotes()->notesImage().pixel(W - 1, 0), 0xFFFFFFFF); // white card
    auto* fond = w.main->findChild<ColorCombo*>("fondcolor");
    const int yellow = fond->findText("Jaune");
    fond->setCurrentIndex(yellow);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit fond->activated(yellow);
    // The setting keeps red in its lowest byte, the pixel keeps blue there. Yellow is thus
    // 0x00FFFF here (blue 00, green FF, red FF) and 0xFFFFFF00 in the image (alpha FF, red FF,
    // green FF, blue 00).
    EXPECT_EQ(w.main->exifNotes()->notesSettings().fond, 0x00FFFF);
    EXPECT_EQ(w.main->exifNotes()->notesImage().pixel(W - 1, 0), 0xFFFFFF00);
}

TEST_F(ExifWindow, TheNotesSettingsAreReadAndStoredUnderNotes) {
    storage().writeInteger("Notes\\style", 0);
    storage().writeInteger("Notes\\fond", clBtnFace);
    storage().writeString("Notes\\police\\Name", "DejaVu Serif");
    // The fixture has already loaded the parameters once, so the values just written reach the
    // notes only through this second load.
    session.chargeparametres(dir.path(), dir.path());
    const NotesSettings& s = w.main->exifNotes()->notesSettings();
    EXPECT_EQ(s.style, 0);
    EXPECT_EQ(s.fond, clBtnFace);
    EXPECT_EQ(s.font.Name, "DejaVu Serif");
    // Loading must also bring the controls into line with the settings, or the window would show
    // another style and colour than the image uses.
    EXPECT_TRUE(w.main->findChild<QAbstractButton*>("stylenotes0")->isChecked());
    EXPECT_EQ(w.main->findChild<ColorCombo*>("fondcolor")->color(), clBtnFace);

    w.main->findChild<QAbstractButton*>("stylenotes1")->click();
    w.main->findChild<QPushButton*>("JvXPButton2")->click();
    // A new IniStorage reads the file itself, so a value held only in the session's memory would
    // not pass. The default of -1 cannot be mistaken for the stored style 1.
    IniStorage onDisk(dir.filePath("bordalys.ini"));
    EXPECT_EQ(onDisk.readInteger("Notes\\style", -1), 1);
    EXPECT_EQ(onDisk.readInteger("Notes\\fond", 0), clBtnFace);
}

TEST_F(ExifWindow, CopyingPutsTheSelectedLinesWithoutTheCommentsOnTheClipboard) {
    openCamera();
    w.main->findChild<QPlainTextEdit*>("JvMemo1")->setPlainText("pas dans le presse-papier");
    // The lines are selected in the opposite order to the list. The copied text follows the list,
    // Exposure Time first, and ends every line with CR LF, the last one included.
    select({"FNumber = F5.6", "Exposure Time = 1/125 s"});
    w.main->findChild<QPushButton*>("copier")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Exposure Time = 1/125 s\r\nFNumber = F5.6\r\n");
    list->clearSelection();
    // Copying with nothing selected empties the clipboard instead of leaving the two earlier lines
    // on it.
    w.main->onCopyExif();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(ExifWindow, TheNotesImageIsSavedAsAJpegBesideThePhoto) {
    openCamera();
    select({"FNumber = F5.6"});
    QString proposed;
    // chooseSaveName takes the place of the file dialog: it receives the proposed path and returns
    // the chosen one. Here the answer has no extension, so the command must add ".jpg".
    w.main->chooseSaveName = [&](const QString& p) {
        proposed = p;
        return dir.filePath("mes notes");
    };
    w.main->onSaveNotesImage();
    // The proposal is the photo's folder and base name with "_notes.jpg": IMG_0001.JPG gives
    // IMG_0001_notes.jpg.
    EXPECT_EQ(proposed, dir.filePath("IMG_0001_notes.jpg"));
    // A missing or unreadable file would load as a null image of size 0 x 0, so the size check
    // also proves that the file was written.
    const QImage saved(dir.filePath("mes notes.jpg"));
    EXPECT_EQ(saved.size(), w.main->exifNotes()->notesImage().size());
    EXPECT_TRUE(session.outputPath().isEmpty()); // the framed photo's target is not touched

    w.main->chooseSaveName = [](const QString&) { return QString(); }; // cancelled
    // An empty name means no file was chosen. Nothing is checked afterwards; the call just has to
    // return.
    w.main->onSaveNotesImage();
}

TEST_F(ExifWindow, AFavouriteNeedsSelectedLinesAndAFreeName) {
    openCamera();
    ModalSteps nothing;
    // Nothing is selected yet, so the command must answer with a message box and never reach the
    // name dialog.
    nothing.on<QMessageBox>([](QMessageBox* m) { m->accept(); });
    nothing.arm();
    w.main->onAddFavourite();
    ASSERT_TRUE(nothing.done());
    EXPECT_TRUE(nothing.seen.contains(
        u8("Il faut sélectionner des EXIFS dans la liste avant de créer un nouveau favoris")));
    EXPECT_TRUE(favouriteEntries().isEmpty());

    addFavourite("Exposition", {"Exposure Time = 1/125 s", "FNumber = F5.6"});
    select({"ISO Speed Ratings = 200"});
    ModalSteps refused;
    // A refused name brings the dialog back, so the steps alternate between dialog and message
    // until the last dialog is rejected. " MENU " is refused in spite of its blanks and capitals,
    // and "exposition" because it differs from the existing "Exposition" only by case.
    refused
        .on<NewFavouriteDialog>([](NewFavouriteDialog* d) {
            d->findChild<QLineEdit*>("JvEdit1")->setText(" MENU ");
            d->findChild<QPushButton*>("OKBtn")->click();
        })
        .on<QMessageBox>([](QMessageBox* m) { m->accept(); })
        .on<NewFavouriteDialog>([](NewFavouriteDialog* d) {
            d->findChild<QLineEdit*>("JvEdit1")->setText("exposition");
            d->findChild<QPushButton*>("OKBtn")->click();
        })
        .on<QMessageBox>([](QMessageBox* m) { m->accept(); })
        .on<NewFavouriteDialog>([](NewFavouriteDialog* d) { d->reject(); });
    refused.arm();
    w.main->onAddFavourite();
    ASSERT_TRUE(refused.done());
    // Once for each of the two refused names.
    EXPECT_EQ(refused.seen.count(u8("Le nom de Menu entré existe déjà, ou est un nom réservé")), 2);
    EXPECT_EQ(favouriteEntries(), QStringList{"Exposition *"});
}

TEST_F(ExifWindow, FavouritesAreAddedAppliedAndRemovedThroughTheMenu) {
    openCamera();
    addFavourite("Exposition", {"Exposure Time = 1/125 s", "FNumber = F5.6"});
    // The first favourite becomes the current one as soon as it is added.
    EXPECT_EQ(favouriteEntries(), QStringList{"Exposition *"});
    addFavourite("R&D", {"ISO Speed Ratings = 200"});
    EXPECT_EQ(favouriteEntries(), (QStringList{"Exposition *", "R&D"}));
    // A later favourite does not take over. addFavourite() had selected the ISO line, yet the
    // selection returns to the lines of "Exposition", which is still current.
    EXPECT_EQ(w.main->exifNotes()->selectedLines(),
              (QStringList{"Exposure Time = 1/125 s", "FNumber = F5.6"}));

    // The entry shows its "&"; choosing it selects its lines and makes it current.
    QAction* second = favoris->actions().last();
    // Qt reads a single "&" in an action's text as a mnemonic mark and hides it, hence the doubled
    // one.
    EXPECT_EQ(second->text(), "R&&D");
    second->trigger();
    EXPECT_EQ(favouriteEntries(), (QStringList{"Exposition", "R&D *"}));
    EXPECT_EQ(w.main->exifNotes()->selectedLines(), QStringList{"ISO Speed Ratings = 200"});
    // The choice is in the file as soon as the entry is triggered, with the plain name and not the
    // doubled "&".
    EXPECT_EQ(IniStorage(dir.filePath("bordalys.ini")).readString("DefaultMenu\\item"), "R&D");

    // The next photo opens with the current favourite's lines.
    openCamera("IMG_0002.JPG");
    EXPECT_EQ(w.main->exifNotes()->selectedLines(), QStringList{"ISO Speed Ratings = 200"});

    // Showing the main window again rebuilds the menu: still one entry each.
    for (int i = 0; i < 3; ++i)
        session.chargeparametres(dir.path(), dir.path());
    // If each load appended its entries instead of rebuilding them, the three loads would leave
    // four of each favourite.
    EXPECT_EQ(favouriteEntries(), (QStringList{"Exposition", "R&D *"}));

    ModalSteps removal;
    removal.on<DualListDialog>([](DualListDialog* d) {
        auto* src = d->findChild<QListWidget*>("SrcList");
        EXPECT_EQ(src->count(), 2);
        // The source list is sorted, so "Exposition" has row 0 and "R&D" row 1.
        src->item(1)->setSelected(true); // R&D, the current one
        d->findChild<QPushButton*>("IncludeBtn")->click();
        EXPECT_EQ(d->findChild<QListWidget*>("DstList")->item(0)->text(), "R&D");
        EXPECT_TRUE(d->findChild<QPushButton*>("ExcludeBtn")->isEnabled());
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    removal.arm();
    w.main->onRemoveFavourites();
    ASSERT_TRUE(removal.done());
    // With the current favourite gone, the remaining one becomes current and its lines are
    // selected in the photo's list.
    EXPECT_EQ(favouriteEntries(), QStringList{"Exposition *"});
    EXPECT_EQ(w.main->exifNotes()->selectedLines(),
              (QStringList{"Exposure Time = 1/125 s", "FNumber = F5.6"}));
    // A favourite's lines are kept in a section bearing its name, which must go with the menu
    // entry.
    EXPECT_FALSE(IniStorage(dir.filePath("bordalys.ini")).sectionExists("R&D"));

    ModalSteps cancelled;
    cancelled.on<DualListDialog>([](DualListDialog* d) {
        // Both favourites are moved to the list of those to delete, but only OK carries out the
        // removal; after Cancel they must still be there.
        d->findChild<QPushButton*>("IncAllBtn")->click();
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    cancelled.arm();
    w.main->onRemoveFavourites();
    EXPECT_EQ(favouriteEntries(), QStringList{"Exposition *"});
}

TEST_F(ExifWindow, TheDualListButtonsFollowTheLists) {
    DualListDialog& d = *w.dualList;
    // Given out of alphabetical order on purpose: the list must show "Macro" before "Paysage".
    d.fill({"Paysage", "Macro"});
    auto* include = d.findChild<QPushButton*>("IncludeBtn");
    auto* incAll = d.findChild<QPushButton*>("IncAllBtn");
    auto* exclude = d.findChild<QPushButton*>("ExcludeBtn");
    auto* exAll = d.findChild<QPushButton*>("ExAllBtn");
    auto* src = d.findChild<QListWidget*>("SrcList");
    // Each pair of buttons depends on the list it takes from: the source holds two names, the
    // destination none.
    EXPECT_TRUE(include->isEnabled() && incAll->isEnabled());
    EXPECT_FALSE(exclude->isEnabled() || exAll->isEnabled());
    EXPECT_EQ(src->item(0)->text(), "Macro");
    d.onIncludeAll();
    EXPECT_FALSE(include->isEnabled() || incAll->isEnabled());
    EXPECT_TRUE(exclude->isEnabled() && exAll->isEnabled());
    d.onExcludeAll();
    // Names sent back are sorted in again, not appended in the order they return.
    EXPECT_EQ(d.src(), (QStringList{"Macro", "Paysage"}));
    src->item(1)->setSelected(true);
    d.onInclude();
    // Row 1 was moved away and one item is left, so the current row falls from 1 to 0. That item
    // is also selected, ready for the next move.
    EXPECT_EQ(src->currentRow(), 0); // lowered to the last item left
    EXPECT_TRUE(src->item(0)->isSelected());
}

} // namespace
