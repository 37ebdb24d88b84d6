// The editor's controls: names, captions and accessible names, the rules by
// frame type, the zoom box, the folding panels, the pipettes.

#include "editor_fixture.h"

#include "editor/window/preview_widget.h"
#include "widgets/color_combo_widget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>

using namespace bordalys;
using namespace editor_test;

namespace {

// Asks the accessibility interface, as a screen reader does. The name may come from a caption or a
// buddy label, where the widget's own accessibleName property is empty.
QString accessibleName(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

TEST_F(EditorFixture, EveryControlHasAnAccessibleNameAndTheFieldsTheirCaptions) {
    for (QWidget* w : editor.findChildren<QWidget*>()) {
        // The line edit inside a combo box or a spin box is a part of it, recognised by its
        // parent, and needs no name of its own.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                              !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        if (w->objectName().startsWith("qt_"))
            continue; // Qt's own, inside its widgets
        if (qobject_cast<QComboBox*>(w)) {
            // On this system a combo box tells its current item as its name;
            // its label names it through the accessible name and its buddy.
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            continue;
        }
        if (control) {
            EXPECT_FALSE(accessibleName(w).isEmpty())
                << w->objectName().toStdString() << " " << w->metaObject()->className();
        }
    }
    const struct {
        const char *field, *name;
    } named[] = {{"taillecadre", "Largeur du Cadre"},
                 {"taillemax", "Hauteur/Largeur Maxi Image"},
                 {"supl", "Marge supplémentaire en bas"},
                 {"lis1", "Liseré 1"},
                 {"tailleombre", "épaisseur"},
                 {"tailleko", "Taille en Ko Maxi."},
                 {"cadrecolor", "Couleur du Cadre"},
                 {"colormasque", "Couleur de transparence"},
                 {"ombrecolor", "couleur"},
                 {"alpha", "Opacité"},
                 {"intens", "Intensité de l'effet"},
                 {"repet", "Répétion Motif"},
                 {"signature", "Signature"},
                 {"formatfinal", "Format final"},
                 {"titrefields", "Insérer un champ dans le titre"},
                 {"ResamplerClassNamesList", "Filtre"},
                 {"zoom", "Zoom"},
                 {"troisd", "Effet 3D"},
                 {"select", "Selection"},
                 {"JvXPButton2", "Enregistrer la Photo Encadrée"}};
    for (const auto& n : named) {
        QWidget* w = child<QWidget>(n.field);
        // Combo boxes are read through the property, for the reason given above; the other
        // controls through the interface.
        const QString name = qobject_cast<QComboBox*>(w) ? w->accessibleName() : accessibleName(w);
        EXPECT_EQ(name.trimmed(), QString::fromUtf8(n.name)) << n.field;
    }
    EXPECT_EQ(child<QWidget>("taillecadre")->toolTip(), "0 = Pas de cadre");
    EXPECT_EQ(child<QWidget>("tailleombre")->toolTip(), "0 = Pas d'ombre");
    EXPECT_EQ(child<QWidget>("texted")->toolTip(), QString::fromUtf8("Aligné à droite"));
    // Qt's defaults are a maximum of 99 for a spin box and a minimum of 0 for a slider, so both
    // ranges must have been set by the editor.
    EXPECT_EQ(child<QSpinBox>("tailleko")->maximum(), 9999999);
    EXPECT_EQ(child<QSlider>("repet")->minimum(), 1);
}

// The text keeps its template; the preview shows it filled, exactly as the
// same text typed out would be.
TEST_F(EditorFixture, AFieldMenuInsertsAtTheCaretAndThePreviewFillsIt) {
    auto* titre = child<QLineEdit>("titre");
    titre->setText("Photo  de");
    // Position 6 lies between the two spaces of "Photo  de", so the inserted field ends up with
    // one space on each side.
    titre->setCursorPosition(6);
    auto* menu = child<QMenu>("titrefieldsmenu");
    QStringList labels;
    for (QAction* a : menu->actions())
        labels << a->text();
    for (const char* label :
         {"Appareil", "Objectif", "Focale", "Ouverture", "Vitesse", "ISO", "Date de prise de vue"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;
    // The entry is found by its caption, so the order of the menu does not matter here.
    menu->actions().at(labels.indexOf("Nom du fichier"))->trigger();
    EXPECT_EQ(titre->text(), "Photo {FileName} de");
    EXPECT_EQ(session.settings().titre, "Photo {FileName} de");
    EXPECT_EQ(child<QLineEdit>("signature")->text(), "");

    // Kept as a copy, since the next dessine() gives a new result to compare with it. The fixture
    // opened photo.png, so {FileName} must draw the same pixels as that name typed out.
    const Bitmap32 filled = session.dessine().result;
    session.editSettings([](FrameSettings& s) { s.titre = "Photo photo.png de"; });
    EXPECT_EQ(session.dessine().result, filled);
    // A change made in the session, not in the window, must reach the field too, and still
    // unfilled.
    session.editSettings([](FrameSettings& s) { s.titre = "{Model} {FileName}"; });
    EXPECT_EQ(titre->text(), "{Model} {FileName}"); // shown as the template
}

TEST_F(EditorFixture, TheFinalFormatRendersAtOnce) {
    auto* formatfinal = child<QComboBox>("formatfinal");
    EXPECT_EQ(formatfinal->count(), 11);
    EXPECT_EQ(formatfinal->currentIndex(), 0);
    formatfinal->setCurrentIndex(1);
    EXPECT_EQ(session.settings().formatfinal, 1);
    EXPECT_EQ(renders, 1);
    const Bitmap32& result = session.last().result;
    // The photo is 600 by 400, so sides that differ by one pixel come from the chosen format, not
    // from the photo's own shape.
    EXPECT_EQ(result.width(), result.height() - 1);
}

TEST_F(EditorFixture, TheMenuHoldsItsEntriesInOrder) {
    QMenu* fichier = child<QMenu>("Fichier1");
    // As shown, access keys aside.
    QStringList captions;
    // A separator becomes "|", so its place is compared along with the captions.
    for (QAction* a : fichier->actions())
        captions << (a->isSeparator() ? QString("|") : QString(a->text()).remove(QChar('&')));
    EXPECT_EQ(captions, (QStringList{"Enregistrer les Paramètres", "Recharger les Paramètres.",
                                     "Charger un Modèle", "Enregistrer les Paramètres en tant que Modèle",
                                     "Quitter", "|", "Sauvegarder le motif", "Enregistrer la Photo Encadrée",
                                     "Enregistrer la Photo Encadrée et ses Paramètres"}));
}

TEST_F(EditorFixture, TheFrameTypeRulesTheOtherControls) {
    // The rows run in this order on one window, each from the state the last one left. ImageFlou
    // comes before Simple, so Simple has to unlock what ImageFlou locked.
    const struct {
        int type;
        bool ombreexterneEnabled, ombreexterneChecked, cadrecolorEnabled, troisdEnabled, suplEnabled,
            masqueopt, picture;
        const char* caption;
    } rules[] = {
        {ImageFlou, false, true, false, false, false, false, false, nullptr},
        {Simple, true, true, true, true, true, false, false, nullptr},
        {Motif, true, true, true, true, true, false, true, "Chemin du motif"},
        {Interne, false, true, true, true, true, false, false, nullptr},
        {Masque, true, true, true, true, true, true, true, "Chemin du masque"},
    };
    // A value other than 0, so that the 0 found at the end shows that a frame type reset it.
    child<QSpinBox>("supl")->setValue(25);
    for (const auto& r : rules) {
        // Filled again before each click, because every type but Masque empties it.
        child<QLineEdit>("motifpath")->setText("quelque/part.png");
        click(qPrintable(QString("typecadre%1").arg(r.type)));
        EXPECT_EQ(session.settings().typecadre, r.type);
        EXPECT_EQ(child<QWidget>("ombreexterne")->isEnabled(), r.ombreexterneEnabled) << r.type;
        EXPECT_EQ(child<QAbstractButton>("ombreexterne")->isChecked(), r.ombreexterneChecked) << r.type;
        EXPECT_EQ(child<QWidget>("cadrecolor")->isEnabled(), r.cadrecolorEnabled) << r.type;
        EXPECT_EQ(child<QWidget>("troisd")->isEnabled(), r.troisdEnabled) << r.type;
        EXPECT_EQ(child<QWidget>("supl")->isEnabled(), r.suplEnabled) << r.type;
        EXPECT_EQ(child<QWidget>("masqueopt")->isEnabled(), r.masqueopt) << r.type;
        // isVisible() is true only when the parents are shown as well, which the fixture sees to
        // by showing the window.
        EXPECT_EQ(child<QWidget>("motifpath")->isVisible(), r.picture) << r.type;
        EXPECT_EQ(editor.findChild<QAction*>("Sauvegarderlemotif1")->isEnabled(), r.picture) << r.type;
        // Rows without a picture leave the caption null, and the label is not checked for them.
        if (r.caption) {
            EXPECT_EQ(child<QLabel>("motiftext")->text(), r.caption) << r.type;
        }
        EXPECT_EQ(session.settings().motifpath.isEmpty(), r.type != Masque)
            << "emptied off Masque " << r.type;
    }
    EXPECT_EQ(child<QSpinBox>("supl")->value(), 0) << "Image Flou set it to 0, Simple kept it";
}

TEST_F(EditorFixture, SimpleAgainReplacesTheColourTakenWithThePipette) {
    click("pipcadre");
    const PreviewWidget* view = child<PreviewWidget>("ImgView321");
    // Read before the press, because the pick changes the frame colour and the picture may be
    // drawn again.
    const TColor32 photoPixel = view->picture().pixel(450, 200);
    emit const_cast<PreviewWidget*>(view)->pressed({450, 200}, Qt::LeftButton);
    EXPECT_EQ(session.settings().couleurcadre32, photoPixel);
    click("typecadre0");
    // Choosing the type applies the colour box again over the picked colour. Color32 turns the
    // box's 0xBBGGRR value into an opaque ARGB one: 255, which is red, becomes 0xFFFF0000.
    EXPECT_EQ(session.settings().couleurcadre32, Color32(session.settings().cadrecolor));
}

TEST_F(EditorFixture, ZoomBoxTyping) {
    auto* zoom = child<QComboBox>("zoom");
    QLineEdit* edit = zoom->lineEdit();
    // Replaces the whole text key by key and notes what the box shows after each one, since the
    // box rewrites its text while the user types.
    auto typed = [&](const char* keys) {
        edit->selectAll();
        QStringList seen;
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(edit, *k);
            seen << zoom->currentText();
        }
        return seen;
    };
    EXPECT_EQ(typed("50"), (QStringList{"5%", "50%"}));
    EXPECT_EQ(editor.zoomfactor(), 0.5);
    // The first three digits each give an accepted zoom; the fourth would make 2500 %, and the box
    // falls back to 100%.
    EXPECT_EQ(typed("2500"), (QStringList{"2%", "25%", "250%", "100%"}));
    // A letter is refused at the first key, so "Auto" cannot be typed; below it is chosen from the
    // list.
    EXPECT_EQ(typed("Auto").first(), "100%");
    // Zooming changes how the finished picture is shown, not the picture, so nothing is rendered.
    EXPECT_EQ(renders, 0);
    zoom->setCurrentIndex(zoom->findText("Auto"));
    // The picture then fits beside the column, 80 pixels to spare.
    const QSize view = child<QWidget>("ImgView321")->size();
    // The extra pixel leaves room for rounding the scaled size.
    EXPECT_LE(view.width(), editor.clientSize().width() - child<QWidget>("genpanel")->width() - 80 + 1);
    EXPECT_LE(view.height(), editor.clientSize().height() - 80 + 1);
}

TEST_F(EditorFixture, FoldingPanelsStackUnderGenpanel) {
    const int gen = child<QWidget>("genpanel")->height();
    const char* panels[] = {"txtpanel", "kopanel", "ombrepanel", "avancepanel"};
    // Opens avancepanel, the last of the stack. The three above stay folded at 17 pixels each, so
    // the tops are still gen, gen + 17, gen + 34 and gen + 51.
    click("plus");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(child<QWidget>(panels[i])->y(), gen + 17 * i) << panels[i];
    EXPECT_FALSE(child<QWidget>("plus")->isVisible());
    EXPECT_TRUE(child<QWidget>("moins")->isVisible());
    EXPECT_GE(child<QWidget>("avancepanel")->height(), 161);
    // Opens the first panel, which pushes the next one down by its full height.
    click("textesplus");
    EXPECT_EQ(child<QWidget>("kopanel")->y(), gen + child<QWidget>("txtpanel")->height());
    editor.foldAllPanels();
    // Three folded panels of 17 pixels lie above it again: 51.
    EXPECT_EQ(child<QWidget>("avancepanel")->y(), gen + 51);
}

TEST_F(EditorFixture, PipettesTakeExactlyWhatLiesUnderTheClick) {
    auto* view = child<PreviewWidget>("ImgView321");
    // A copy, because the view's picture changes with later renders while the picks are compared
    // with this one.
    const Bitmap32 picture = view->picture();
    // A click outside the picture takes the nearest edge pixel.
    click("piplis1");
    // Outside on both axes: x = -30 is brought to 0 and y = 5000 to the last row, which gives the
    // bottom left pixel.
    emit view->pressed({-30, 5000}, Qt::LeftButton);
    EXPECT_EQ(session.settings().lis1color, WinColor(picture.pixel(0, picture.height() - 1)));
    EXPECT_TRUE(child<QAbstractButton>("piplis1")->isChecked());
    click("piplis3");
    EXPECT_FALSE(child<QAbstractButton>("piplis1")->isChecked()) << "one pipette down at a time";
    click("piplis3");
    EXPECT_TRUE(child<QAbstractButton>("piplis3")->isChecked()) << "a second click keeps it down";

    // "Motif": the frame-wide square from the clicked pixel becomes the tile.
    click("typecadre2");
    child<QLineEdit>("motifpath")->setText("bois.png");
    click("pipcadre");
    // Reset after the type and path changes, so that only the pick is counted.
    renders = 0;
    emit view->pressed({100, 50}, Qt::LeftButton);
    // The tile now comes from the photo, so the path of the former pattern file is dropped.
    // Emptying it must not cost a second render.
    EXPECT_TRUE(session.settings().motifpath.isEmpty());
    EXPECT_EQ(renders, 1);
    const QImage tile = session.editor().motifremp;
    ASSERT_EQ(tile.size(), QSize(40, 40));
    // The alpha bits are set on both sides, so only the colours are compared. The corners (0, 0)
    // and (39, 39) match (100, 50) and (139, 89), which fixes both the place and the size of the
    // square.
    EXPECT_EQ(tile.pixel(0, 0) | 0xFF000000u, picture.pixel(100, 50) | 0xFF000000u);
    EXPECT_EQ(tile.pixel(39, 39) | 0xFF000000u, picture.pixel(139, 89) | 0xFF000000u);

    // The mask pipette springs back without a mask file.
    click("typecadre4");
    click("pipmasque");
    EXPECT_FALSE(child<QAbstractButton>("pipmasque")->isChecked());
}

TEST_F(EditorFixture, AClickWhileTheMaskIsPlacedByHandTakesNothing) {
    QImage mask(50, 50, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int i = 0; i < 50; ++i)
        mask.setPixel(i, i, 0xFF000000);
    ASSERT_TRUE(mask.save(dir.filePath("masque.png")));
    click("typecadre4");
    child<QLineEdit>("motifpath")->setText(dir.filePath("masque.png"));
    // The rest needs a loaded mask: without a mask file a mask button may spring back, as
    // pipmasque does in the test above.
    ASSERT_FALSE(session.masklayer().bitmap.empty());
    click("masquescale");
    EXPECT_TRUE(session.selectDown()) << "free placement starts placing";
    EXPECT_TRUE(session.masklayer().rubberband.active);
    // Taking up a pipette ends the placement, so a click has one meaning at a time. The selection
    // is then put down again for the press that follows.
    click("piplis2");
    EXPECT_FALSE(session.selectDown()) << "another pipette releases the selection";
    click("select");
    ASSERT_TRUE(session.selectDown());
    // The colour of the pipette just used is noted, to show that the press below does not reach
    // it.
    const TColor before = session.settings().lis2color;
    renders = 0;
    auto* view = child<PreviewWidget>("ImgView321");
    emit view->pressed({5, 5}, Qt::LeftButton);
    EXPECT_EQ(session.settings().lis2color, before);
    EXPECT_EQ(renders, 0);

    // Dragging the band writes rectlayer.
    emit view->bandMoved(FloatRect{10, 20, 110, 220});
    // The band's rectangle goes to two places, the settings and the mask layer on display, and the
    // two have to agree.
    EXPECT_EQ(session.settings().rectlayer, (FloatRect{10, 20, 110, 220}));
    EXPECT_EQ(session.masklayer().location, (FloatRect{10, 20, 110, 220}));
    // A second click turns free placement off, which must release the selection and lock its
    // button.
    click("masquescale");
    EXPECT_FALSE(session.selectDown());
    EXPECT_FALSE(child<QWidget>("select")->isEnabled());
}

} // namespace
