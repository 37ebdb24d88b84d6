// Which changes render at once: each control of the list renders exactly
// once, every other change waits for the next rendering.

#include "editor_fixture.h"

#include "widgets/color_combo_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

using namespace bordalys;
using namespace editor_test;

namespace {

// One row of the table: the name labels a failure, act performs the change, and renders is the
// exact number of rendered signals expected from it.
struct Step {
    const char* name;
    std::function<void(EditorFixture&)> act;
    int renders;
};

// Goes through a real mouse click, so a disabled item would not react, whereas the rows that call
// a setter work on a disabled control too.
void clickItem(EditorFixture& f, const char* item) {
    f.click(item);
}

// The rows depend on their order, because they run on one editor and each starts from the state
// left by the one before. KernelModeList, for example, goes to 2 while another resampler is
// chosen, then to 1 once the kernel resampler is back; a second 2 would be no change and would
// send no signal.
const std::vector<Step>& steps() {
    // Built at the first call and kept for the whole run. The lambdas capture nothing and receive
    // the fixture as an argument, so the table can outlive the test that first used it.
    static const std::vector<Step> table{
        {"lis1color", [](EditorFixture& f) { f.child<ColorCombo>("lis1color")->setColor(0x00FF00); }, 1},
        {"lis2color", [](EditorFixture& f) { f.child<ColorCombo>("lis2color")->setColor(0x00FF00); }, 1},
        {"lis3color", [](EditorFixture& f) { f.child<ColorCombo>("lis3color")->setColor(0x00FF00); }, 1},
        {"ombrecolor", [](EditorFixture& f) { f.child<ColorCombo>("ombrecolor")->setColor(0x00FF00); }, 1},
        {"ombregauche", [](EditorFixture& f) { clickItem(f, "ombregauche"); }, 1},
        {"ombredroite", [](EditorFixture& f) { clickItem(f, "ombredroite"); }, 1},
        {"ombreexterne", [](EditorFixture& f) { clickItem(f, "ombreexterne"); }, 1},
        {"troisd", [](EditorFixture& f) { clickItem(f, "troisd"); }, 1},
        {"textelis", [](EditorFixture& f) { clickItem(f, "textelis"); }, 1},
        {"texteg", [](EditorFixture& f) { clickItem(f, "texteg"); }, 1},
        {"textec", [](EditorFixture& f) { clickItem(f, "textec"); }, 1},
        {"texted", [](EditorFixture& f) { clickItem(f, "texted"); }, 1},
        {"texte2g", [](EditorFixture& f) { clickItem(f, "texte2g"); }, 1},
        {"texte2c", [](EditorFixture& f) { clickItem(f, "texte2c"); }, 1},
        {"texte2d", [](EditorFixture& f) { clickItem(f, "texte2d"); }, 1},
        {"intens", [](EditorFixture& f) { f.child<QSlider>("intens")->setValue(40); }, 1},
        {"repet", [](EditorFixture& f) { f.child<QSlider>("repet")->setValue(3); }, 1},
        {"infosexifs", [](EditorFixture& f) { clickItem(f, "infosexifs"); }, 1},
        {"posexif", [](EditorFixture& f) { clickItem(f, "posexif0"); }, 1},
        {"aligntxt2 other item", [](EditorFixture& f) { clickItem(f, "aligntxt21"); }, 1},
        {"aligntxt2 Position fixe", [](EditorFixture& f) { clickItem(f, "aligntxt23"); }, 0},
        {"typecadre", [](EditorFixture& f) { clickItem(f, "typecadre3"); }, 1},
        {"cadrecolor", [](EditorFixture& f) { f.child<ColorCombo>("cadrecolor")->setColor(0x0000FF); }, 1},
        {"ResamplerClassNamesList",
         [](EditorFixture& f) { f.child<QComboBox>("ResamplerClassNamesList")->setCurrentIndex(1); }, 1},
        {"kernel lists while another resampler is chosen",
         [](EditorFixture& f) { f.child<QComboBox>("KernelModeList")->setCurrentIndex(2); }, 0},
        {"ResamplerClassNamesList back to the kernel resampler",
         [](EditorFixture& f) { f.child<QComboBox>("ResamplerClassNamesList")->setCurrentIndex(3); }, 1},
        {"KernelClassNamesList",
         [](EditorFixture& f) { f.child<QComboBox>("KernelClassNamesList")->setCurrentIndex(2); }, 1},
        {"KernelModeList", [](EditorFixture& f) { f.child<QComboBox>("KernelModeList")->setCurrentIndex(1); },
         1},
        {"titrefont",
         [](EditorFixture& f) {
             // Answers in place of the font dialog with the same font made bold, so there is a
             // change to render. It stays installed until the signaturefont row replaces it.
             f.editor.chooseFont = [](const QFont& initial, const QString&) {
                 QFont b = initial;
                 b.setBold(true);
                 return std::optional<QFont>(b);
             };
             clickItem(f, "titrefont");
         },
         1},
        {"signaturefont cancelled",
         [](EditorFixture& f) {
             // An empty optional stands for a cancelled dialog, which must leave the picture as it
             // is.
             f.editor.chooseFont = [](const QFont&, const QString&) { return std::optional<QFont>(); };
             clickItem(f, "signaturefont");
         },
         0},
        {"Re-dessiner", [](EditorFixture& f) { clickItem(f, "JvXPButton1"); }, 1},
        {"motifpath naming no file",
         [](EditorFixture& f) { f.child<QLineEdit>("motifpath")->setText(f.dir.filePath("absent.png")); }, 0},
        {"zoom", [](EditorFixture& f) { f.child<QComboBox>("zoom")->setCurrentText("50%"); }, 0},
    };
    return table;
}

// Runs the whole table on a single fixture, so a new row has to fit the state at its place, and
// may alter what the rows after it start from.
TEST_F(EditorFixture, EachChangeOfTheListRendersOnceAndOnlyThose) {
    for (const Step& s : steps()) {
        // Reset per row, so a wrong count in one does not carry over into the next.
        renders = 0;
        s.act(*this);
        // The count is read as soon as act returns, so a rendering put off to the event loop would
        // be missed here. A failed row is reported by name and the others still run.
        EXPECT_EQ(renders, s.renders) << s.name;
    }
}

TEST_F(EditorFixture, FieldsWithoutHandlerChangeTheSettingsAndWaitForTheNextRender) {
    const char* spins[] = {"taillemax", "taillecadre", "supl",        "lis1",     "lis2",
                           "lis2pos",   "lis3",        "tailleombre", "tailleko", "postxt2"};
    for (const char* name : spins) {
        auto* spin = child<QSpinBox>(name);
        // A disabled box takes no keys, and some of these may be disabled in the starting state.
        spin->setEnabled(true);
        spin->setFocus();
        // The typed 7 must replace the old value; without the selection, a box holding 40 would
        // get 7 as a further digit.
        spin->selectAll();
        QTest::keyClicks(spin, "7");
        EXPECT_EQ(fieldValue(session.settings(), name), "7") << name;
    }
    for (const char* name : {"signature", "titre", "titre2"}) {
        // Nothing is selected first, so this relies on the three fields being empty at the start.
        QTest::keyClicks(child<QLineEdit>(name), "Mon texte");
        EXPECT_EQ(fieldValue(session.settings(), name), "Mon texte") << name;
    }
    EXPECT_EQ(renders, 0);
    // Leaving taillemax keeps what was typed, for the crop window.
    child<QSpinBox>("taillemax")->setFocus();
    // The box still holds the 7 from the loop above; selecting it makes the result 900 and not a
    // mix of both.
    child<QSpinBox>("taillemax")->selectAll();
    QTest::keyClicks(child<QSpinBox>("taillemax"), "900");
    child<QSpinBox>("taillecadre")->setFocus();
    EXPECT_EQ(session.taillemaxuser(), 900);
    EXPECT_EQ(renders, 0);
}

TEST_F(EditorFixture, AnInactiveEditorNeitherRendersNorTakesTheFrameType) {
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is asynchronous: without the wait the editor could still be active at the click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The click is sent straight to the widget, so it arrives although another window is active;
    // refusing it is up to the editor.
    click("typecadre2");
    EXPECT_EQ(session.settings().typecadre, Simple);
    EXPECT_TRUE(child<QAbstractButton>("typecadre0")->isChecked()) << "the checked item comes back";
    // A colour is treated unlike the frame type: the setting is stored even while inactive, and
    // just the rendering is left out.
    child<ColorCombo>("lis1color")->setColor(0x00FF00);
    EXPECT_EQ(session.settings().lis1color, 0x00FF00);
    EXPECT_EQ(renders, 0);
}

} // namespace
