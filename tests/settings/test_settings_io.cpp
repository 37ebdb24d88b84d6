// Loading and saving a whole frame settings set.

#include "file_bytes.h"
#include "settings/settings_io.h"
#include "settings_samples.h"
#include "util/error.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace bordalys;
using bordalys::testing::everyFieldChanged;

namespace {

IniStorage storageOf(const QByteArray& text) {
    // Built without a file name, so the case's text is the whole content.
    IniStorage s;
    s.loadText(text);
    return s;
}

IniStorage frameStorage(const char* cadreLines) {
    // Only [cadre] is supplied. The font sections below it are absent, which is why the fonts are
    // expected to stay as they were.
    return storageOf(QByteArray("[cadre]\n") + cadreLines);
}

// The state a load starts from: every field away from its default, so that a
// value taken from the current state instead of the default shows.
EditorState changedState() {
    EditorState state;
    state.settings = everyFieldChanged();
    // 77 is neither the sample's taillemax of 1200 nor the 0 of a fresh state, so a test can tell
    // whether the load has written this value.
    state.taillemaxuser = 77;
    return state;
}

// What a load that finds nothing gives: the defaults, but the fonts and the
// control that is not stored stay.
FrameSettings defaultsOver(const FrameSettings& before) {
    FrameSettings s;
    s.fonttitre = before.fonttitre;
    s.fonttitre2 = before.fonttitre2;
    s.fontsignature = before.fontsignature;
    s.cadrecolor = before.cadrecolor;
    return s;
}

// One row of the load table: the lines put under [cadre] and the change they make to the expected
// settings. Since the change is applied on top of the defaults, a row names only the fields that
// end up different from them, and an empty function means that the defaults are expected.
struct LoadCase {
    const char* name;
    const char* cadre;
    std::function<void(FrameSettings&)> expected; // applied to defaultsOver(the state before)
};

const LoadCase loadCases[] = {
    {"a model holding only the frame width", "taillecadre=10\n",
     [](FrameSettings& e) { e.taillecadre = 10; }},
    {"key names in another case", "TailleCadre=10\n", [](FrameSettings& e) { e.taillecadre = 10; }},
    {"both shadow sides false: neither is chosen", "ombre a droite=FALSE\nombre a gauche=FALSE\n",
     [](FrameSettings& e) { e.ombredroite = e.ombregauche = false; }},
    {"both shadow sides true: the later wins", "ombre a droite=TRUE\nombre a gauche=TRUE\n",
     [](FrameSettings& e) {
         // Reading the left side as TRUE releases the right one, which was read just before it.
         e.ombredroite = false;
         e.ombregauche = true;
     }},
    {"no type key true: no type is checked",
     "simple=FALSE\nflou=FALSE\nmotif=FALSE\ninterne=FALSE\nmask=FALSE\n",
     [](FrameSettings& e) { e.typecadre = -1; }},
    {"two type keys true: the later in key order wins", "interne=TRUE\nsimple=TRUE\n",
     [](FrameSettings& e) { e.typecadre = Interne; }},
    {"the three alignment keys false: the first title keeps its alignment",
     "texteg=FALSE\ntextec=FALSE\ntexted=FALSE\n",
     [](FrameSettings& e) {
         // The expected set starts with textec down, the default. With all three keys false no
         // button is pressed, so the sample's choice, texteg, has to be put back by hand.
         e.texteg = true; // as before the load
         e.textec = false;
     }},
    {"two alignment keys true: the last wins", "texted=TRUE\ntexteg=TRUE\n",
     [](FrameSettings& e) {
         // The last in reading order wins, not the last in the text: texteg comes second in these
         // lines, but the load reads texteg, textec, then texted.
         e.textec = false;
         e.texted = true;
     }},
    {"effet 3d yes", "effet 3d=yes\n", [](FrameSettings& e) { e.troisd = true; }},
    {"effet 3d 2", "effet 3d=2\n", [](FrameSettings& e) { e.troisd = true; }},
    {"empty values read as 0 and false, not as the default",
     "taillemax=\neffet 3d=\ntextelis=\nsignature=\ncouleur ombre=\nsimple=\n",
     [](FrameSettings& e) {
         // An empty value is not a missing key: without the key taillemax would take its default,
         // with an empty one it becomes 0. The effet 3d and signature keys are empty as well, but
         // what they give equals the default, so they need no line here.
         e.taillemax = 0;
         e.textelis = false;
         e.ombrecolor = 0;
         e.typecadre = -1;
     }},
    {"a quoted signature keeps its blanks", "signature=\" Moi \"\n",
     [](FrameSettings& e) { e.signature = " Moi "; }},
    {"rectlayer Left in extended form", "rectlayer Left=0000000000000080FF3F\n",
     [](FrameSettings& e) { e.rectlayer.Left = 1.0f; }},
    {"rectlayer Left too short gives the default", "rectlayer Left=12\n", [](FrameSettings&) {}},
    {"integers beyond their control's range are brought to the bound",
     "taillemax=12000\nintensite 3d=300\nrepetion 3D=0\nalpha=-5\npoids=99999999\nliseret1=-3\n",
     [](FrameSettings& e) {
         // An integer field is clamped to the nearer bound: 12000 becomes 9999, 300 becomes 255, 0
         // becomes 1 and -5 becomes 0. The list indexes of the next row behave differently:
         // filtre=7 falls back to the default, not to the last entry.
         e.taillemax = 9999;
         e.intens = 255;
         e.repet = 1;
         e.alpha = 0;
         e.tailleko = 9999999;
         e.lis1 = 0;
     }},
    {"a list index the list does not have takes the default", "filtre=7\nalgorithme=-1\nmode=2\n",
     [](FrameSettings& e) { e.KernelModeList = 2; }},
    {"the fixed position of the second line is kept only for Position fixe",
     "texte2 align supl=FALSE\ntexte2 pos fixe=TRUE\ntexte2 pos=33\n",
     [](FrameSettings& e) {
         // Choice 3 is the fixed position. The alignment is read well before postxt2, so by then
         // the load knows whether to keep the stored 33 or to set 0, as the next row expects.
         e.aligntxt2 = 3;
         e.postxt2 = 33;
     }},
    {"any other vertical alignment sets it to 0", "texte2 pos=33\n", [](FrameSettings&) {}},
    {"the blurred type forces the external shadow", "simple=FALSE\nflou=TRUE\nombre externe=FALSE\n",
     [](FrameSettings& e) {
         e.typecadre = ImageFlou;
         // The stored FALSE is read first and then overridden, because the type comes after
         // ombreexterne in the reading order.
         e.ombreexterne = true;
     }},
    {"the pattern path is taken for the type Motif", "simple=0\nmotif=1\nchemin motif=D:\\Cadres\\bois.jpg\n",
     [](FrameSettings& e) {
         // The type is read before the path and decides whether the stored path is taken. The next
         // row gives the same path with no type key, which means Simple, and expects an empty one.
         e.typecadre = Motif;
         e.motifpath = "D:\\Cadres\\bois.jpg";
     }},
    {"the pattern path is emptied for the type Simple", "chemin motif=D:\\Cadres\\bois.jpg\n",
     [](FrameSettings&) {}},
    {"the frame colour is a signed 32-bit value", "couleur cadre=-16711936\n",
     [](FrameSettings& e) { e.couleurcadre32 = 0xFF00FF00; }},
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the row's
// name in a failure message. Without it the parameter would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture holds no state of its own; it only carries the row to the test body.
class Chargevaleurs : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Chargevaleurs, AppliesTheStoredSet) {
    const LoadCase& c = GetParam();
    EditorState state = changedState();
    FrameSettings expected = defaultsOver(state.settings);
    // The expectation must be built before the load, since it takes the fonts and cadrecolor from
    // the settings that the load is about to overwrite.
    c.expected(expected);
    chargevaleurs(frameStorage(c.cadre), state);
    EXPECT_EQ(state.settings, expected);
    EXPECT_FALSE(state.chargementencours);
    // The value follows taillemax even when the key is missing, so the 77 set beforehand has to
    // give way to the default.
    EXPECT_EQ(state.taillemaxuser, expected.taillemax);
}

// Rows are named by index because a test name cannot hold the blanks and punctuation of the row's
// own name. "case0" is the first row, and inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EdgeCases, Chargevaleurs, ::testing::ValuesIn(loadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ChargevaleursControls, FollowTheLoadedType) {
    const TColor32 colour = 0xFF102030;
    // Each row gives the type lines, the control states they should lead to and the size of the
    // pattern tile. The flags are positional, so they must stay in the order in which
    // EditorControls declares them.
    const struct {
        const char* types;
        EditorControls expected;
        QSize tile; // empty: the tile stays as it was
        // The caption of motiftext changes only for the two types that show it.
    } cases[] = {
        {"simple=1", {false, false, false, true, true, true, true, false, false, "?"}, {8, 8}},
        {"simple=0\nflou=1", {false, false, false, false, false, true, true, false, false, "?"}, {}},
        {"simple=0\nmotif=1",
         {false, false, false, true, true, true, true, true, true, "Chemin du motif"},
         {12, 12}},
        {"simple=0\ninterne=1", {false, false, false, true, true, true, true, false, false, "?"}, {8, 8}},
        {"simple=0\nmask=1",
         {true, false, false, true, true, true, true, true, true, "Chemin du masque"},
         {8, 8}},
        {"simple=0", {false, false, false, true, true, true, true, false, false, "?"}, {}},
        {"infosexif=1\ntexte2 pos fixe=1\nfiltre=2",
         {false, true, true, true, true, true, false, false, false, "?"},
         {8, 8}},
    };
    for (const auto& c : cases) {
        EditorState state;
        // The starting flags are the reverse of what the flou row expects, all nine of them, so a
        // flag that the load forgets to set shows up there. The "?" caption likewise reveals
        // whether the text was replaced.
        state.controls = {true, true, true, true, true, false, false, true, true, "?"};
        // 3 by 3 is a size that no row expects from a load (they give 8 or 12), so a tile left
        // alone can be told from a new one.
        state.motifremp = QImage(3, 3, QImage::Format_RGB32);
        // The colour is stored as a signed number: 0xFF102030 is written as -15720400 and must
        // come back as the same 32 bits.
        const QByteArray text = QByteArray("[cadre]\ntaillecadre=12\ncouleur cadre=") +
                                QByteArray::number(int32_t(colour)) + "\n" + c.types + "\n";
        chargevaleurs(storageOf(text), state);
        EXPECT_EQ(state.controls, c.expected) << c.types;
        // A default QSize counts as empty, which turns the {} of a row into the original 3 by 3.
        const QSize tile = c.tile.isEmpty() ? QSize(3, 3) : c.tile;
        EXPECT_EQ(state.motifremp.size(), tile) << c.types;
        if (!c.tile.isEmpty()) {
            // The far corner is checked, pixel (7, 7) of an 8 by 8 tile, to show that the colour
            // fills the tile to its edge. A tile left alone is not compared, because QImage does
            // not initialise the pixels of a new image.
            EXPECT_EQ(state.motifremp.pixel(tile.width() - 1, tile.height() - 1), colour);
        }
    }
}

TEST(ChargevaleursControls, TheMaskIsLoadedLastWithThePathAlreadySet) {
    EditorState state;
    // An old path is needed for the first event to mean something: the load must clear it before
    // the stored one is set.
    state.settings.motifpath = "ancien.png";
    QStringList events;
    LoadHooks hooks;
    hooks.motifpathChanged = [&](EditorState& s) { events << "path:" + s.settings.motifpath; };
    hooks.loadMask = [&](EditorState& s) {
        events << "mask:" + s.settings.motifpath;
        // The loading flag is still up while the mask is read, so the hook runs inside the load
        // and not after it.
        EXPECT_TRUE(s.chargementencours);
        // The mode is among the last values read, so finding 1 here shows that the fields before
        // it have been read too.
        EXPECT_EQ(s.settings.KernelModeList, 1) << "every value is read before the mask";
    };
    chargevaleurs(frameStorage("simple=0\nmask=1\nchemin motif=masque.png\nmode=1\n"), state, hooks);
    // The path is first emptied, then set from the file, and only then is the mask loaded. A mask
    // hook called any earlier would see an empty path.
    EXPECT_EQ(events, (QStringList{"path:", "path:masque.png", "mask:masque.png"}));

    events.clear();
    // The same state is used again, so it still holds masque.png from the first load. With no type
    // key the type is Simple: the path is emptied once, the stored one is not taken and the mask
    // hook is not called.
    chargevaleurs(frameStorage("chemin motif=masque.png\n"), state, hooks);
    EXPECT_EQ(events, (QStringList{"path:"})) << "no mask for the type Simple";
}

// One row of the failure table: lines with one unreadable value, the exact message expected, and a
// check that compares the settings before and after, to tell the fields already applied from those
// not reached.
struct FailingCase {
    const char* name;
    const char* cadre;
    const char* message;
    std::function<void(const FrameSettings& before, const FrameSettings& after)> check;
};

const FailingCase failingCases[] = {
    {"a boolean that is neither a word nor an integer", "taillecadre=12\neffet 3d=peut-être\nliseret1=7\n",
     "Paramètres : la clé « effet 3d » de la section « cadre » vaut « peut-être », ce n'est pas un booléen "
     "valide (TRUE, FALSE ou un nombre entier).",
     [](const FrameSettings& before, const FrameSettings& after) {
         EXPECT_EQ(after.taillecadre, 12) << "read before the fault";
         EXPECT_EQ(after.typecadre, Simple) << "read before the fault";
         EXPECT_EQ(after.lis1, before.lis1) << "not reached";
         EXPECT_EQ(after.fonttitre, before.fonttitre);
     }},
    {"digits that are not hexadecimal", "masquescale=TRUE\nrectlayer Top=0000000000000080FG3F\nliseret1=7\n",
     "Paramètres : la clé « rectlayer Top » de la section « cadre » vaut « 0000000000000080FG3F », ce n'est "
     "pas un nombre réel valide.",
     [](const FrameSettings& before, const FrameSettings& after) {
         EXPECT_TRUE(after.masquescale);
         // A rectangle is applied one side at a time: Left has no key and has already taken its
         // default of 0 when Top stops the load, so Top keeps its earlier value.
         EXPECT_EQ(after.rectlayer.Left, 0.0f);
         EXPECT_EQ(after.rectlayer.Top, before.rectlayer.Top);
         EXPECT_EQ(after.lis1, before.lis1);
     }},
    {"the second shadow side, after the first was applied", "ombre a droite=TRUE\nombre a gauche=xx\n",
     "Paramètres : la clé « ombre a gauche » de la section « cadre » vaut « xx », ce n'est pas un booléen "
     "valide (TRUE, FALSE ou un nombre entier).",
     [](const FrameSettings& before, const FrameSettings& after) {
         // The left side must be chosen at the start, otherwise finding it released afterwards
         // would prove nothing.
         ASSERT_TRUE(before.ombregauche);
         EXPECT_TRUE(after.ombredroite) << "read before the fault";
         EXPECT_FALSE(after.ombregauche) << "released by the side read before the fault";
     }},
    {"an integer too large for 32 bits", "couleur cadre=2147483648\n",
     "Paramètres : la clé « couleur cadre » de la section « cadre » vaut « 2147483648 », ce n'est pas un "
     "nombre entier valide.",
     [](const FrameSettings& before, const FrameSettings& after) {
         // The signature is read before the colours, so its missing key has already given the
         // empty default. The colour itself is one above the largest signed 32-bit integer,
         // 2147483647, and leaves the field alone.
         EXPECT_EQ(after.signature, "");
         EXPECT_EQ(after.couleurcadre32, before.couleurcadre32);
     }},
};

void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << c.name;
}

class ChargevaleursFailure : public ::testing::TestWithParam<FailingCase> {};

TEST_P(ChargevaleursFailure, StopsWithTheFieldsAppliedSoFar) {
    const FailingCase& c = GetParam();
    EditorState state = changedState();
    // This has to be a copy, since the load changes state.settings in place and a failure does not
    // roll it back.
    const FrameSettings before = state.settings;
    try {
        chargevaleurs(frameStorage(c.cadre), state);
        // FAIL leaves the test body at once, so the checks below run only after an error was
        // caught.
        FAIL() << "the load went through";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    // The flag must come down on the error path as well, or the editor would go on believing that
    // a load is under way.
    EXPECT_FALSE(state.chargementencours);
    // taillemaxuser is written only once a load completes, so the 77 of changedState remains even
    // in the rows where taillemax was read.
    EXPECT_EQ(state.taillemaxuser, 77);
    c.check(before, state.settings);
}

INSTANTIATE_TEST_SUITE_P(Errors, ChargevaleursFailure, ::testing::ValuesIn(failingCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The order the load reads the fields in (a file's own order differs), which
// a value that stops it makes visible. Texts and fonts cannot stop a load;
// the buttons of a group release one another as they are read.
const char* const loadOrder[] = {"taillemax",
                                 "taillecadre",
                                 "ombredroite",
                                 "ombregauche",
                                 "ombreexterne",
                                 "typecadre",
                                 "infosexifs",
                                 "posexif",
                                 "aligntxt2",
                                 "textelis",
                                 "troisd",
                                 "intens",
                                 "repet",
                                 "formatfinal",
                                 "motifpath",
                                 "masquescale",
                                 "maskeffect",
                                 "alpha",
                                 "colormasque",
                                 "rectlayer",
                                 "lis1",
                                 "lis2",
                                 "lis2pos",
                                 "lis3",
                                 "tailleombre",
                                 "supl",
                                 "tailleko",
                                 "signature",
                                 "titre",
                                 "titre2",
                                 "fonttitre",
                                 "fonttitre2",
                                 "fontsignature",
                                 "couleurcadre32",
                                 "lis1color",
                                 "lis2color",
                                 "lis3color",
                                 "ombrecolor",
                                 "texteg",
                                 "textec",
                                 "texted",
                                 "texte2g",
                                 "texte2c",
                                 "texte2d",
                                 "postxt2",
                                 "ResamplerClassNamesList",
                                 "KernelClassNamesList",
                                 "KernelModeList",
                                 "convsrgb"};

// Takes a complete saved file, spoils one field at a time and loads it. Every field listed before
// the spoiled one must have its loaded value, and the spoiled one and those after it must still
// have their starting value. This ties loadOrder to the real reading order: swapping two breakable
// fields on one side only makes the test fail.
TEST(ChargevaleursFailure, AFaultAtEachFieldLeavesTheEarlierFieldsReadAndTheLaterOnesUntouched) {
    IniStorage saved;
    enregistrevaleurs(saved, everyFieldChanged());
    const QByteArray text = saved.text();
    EditorState complete;
    chargevaleurs(storageOf(text), complete);
    const FrameSettings start;
    // Fields left out here are not spoiled but are still compared in the inner loop. That works
    // because the buttons of a group stand next to each other in loadOrder, so no spoiled field
    // falls in the middle of a group.
    const auto breakable = [](const FieldInfo& f) {
        return f.kind != FieldKind::Text && f.kind != FieldKind::Font && f.control != Control::PairedRadio &&
               f.control != Control::GroupToolButton;
    };
    for (size_t at = 0; at < std::size(loadOrder); ++at) {
        const FieldInfo* broken = findField(loadOrder[at]);
        // A name in loadOrder that the table does not know stops the test here, before the pointer
        // is used.
        ASSERT_NE(broken, nullptr) << loadOrder[at];
        if (!breakable(*broken))
            continue;
        SCOPED_TRACE(broken->name);
        // Its first key made unreadable.
        QString key =
            broken->key ? QString::fromLatin1(broken->key) : QString::fromLatin1(broken->itemKeys[0]);
        // Left is the first side read. Spoiling it leaves the whole rectangle untouched, whereas a
        // fault at a later side would leave it half applied.
        if (broken->kind == FieldKind::Rectangle)
            key += " Left";
        QByteArray faulty;
        // Matching up to the equals sign keeps "texte2 pos" from also hitting "texte2 pos fixe".
        for (const QByteArray& line : text.split('\n'))
            faulty += (line.startsWith(key.toLatin1() + '=') ? key.toLatin1() + "=xx" : line) + '\n';
        // Splitting a text that ends in a line break gives an empty last piece, and each piece
        // gets a break again: "a\nb\n" comes back as "a\nb\n\n". An untouched text therefore
        // equals text plus one break, and equality here means that the key was not found.
        ASSERT_NE(faulty, text + '\n');
        EditorState state;
        state.settings = start;
        EXPECT_THROW(chargevaleurs(storageOf(faulty), state), Error);
        for (size_t i = 0; i < std::size(loadOrder); ++i) {
            const QString name = QLatin1String(loadOrder[i]);
            // The spoiled field itself counts as not read. With the fault at intens, index 11,
            // fields 0 to 10 are expected as loaded and 11 onwards as at the start.
            const FrameSettings& expected = i < at ? complete.settings : start;
            EXPECT_EQ(fieldValue(state.settings, name).toStdString(),
                      fieldValue(expected, name).toStdString())
                << loadOrder[i] << (i < at ? " read before the fault" : " read after the fault");
        }
    }
}

TEST(ChargevaleursFailure, AMaskThatCannotBeReadStopsTheLoad) {
    EditorState state;
    LoadHooks hooks;
    hooks.loadMask = [](EditorState&) { throw Error("Impossible de lire le masque"); };
    EXPECT_THROW(chargevaleurs(frameStorage("simple=0\nmask=1\ntaillemax=900\n"), state, hooks), Error);
    EXPECT_FALSE(state.chargementencours);
    // The mask comes last, so taillemax is already applied when the hook throws. taillemaxuser
    // would be set after the mask and stays 0.
    EXPECT_EQ(state.settings.taillemax, 900);
    EXPECT_EQ(state.taillemaxuser, 0);
}

// Guards the round-trip test below: a sample field equal to its default would hide a value lost in
// saving or loading.
TEST(RoundTrip, TheSampleChangesEveryStoredField) {
    const FrameSettings changed = everyFieldChanged(), defaults;
    // One button of each alignment group is up in both; the group's choice is
    // what differs.
    const QStringList grouped{"texteg", "textec", "texted", "texte2g", "texte2c", "texte2d"};
    for (const FieldInfo& f : frameSettingsFields()) {
        if (QLatin1String(f.name) == "cadrecolor" || grouped.contains(f.name))
            continue; // cadrecolor is not stored
        EXPECT_NE(fieldValue(changed, f.name).toStdString(), fieldValue(defaults, f.name).toStdString())
            << f.name;
    }
    // The three buttons are compared as one choice, since two different choices still agree on the
    // button that is up in both.
    const auto first = [](const FrameSettings& s) { return std::tuple(s.texteg, s.textec, s.texted); };
    const auto second = [](const FrameSettings& s) { return std::tuple(s.texte2g, s.texte2c, s.texte2d); };
    EXPECT_NE(first(changed), first(defaults));
    EXPECT_NE(second(changed), second(defaults));
    EXPECT_NE(changed.fonttitre, defaults.fonttitre);
    EXPECT_NE(changed.fonttitre2, defaults.fonttitre2);
    EXPECT_NE(changed.fontsignature, defaults.fontsignature);
    // Each side is compared separately, because the text of the whole rectangle would differ even
    // if just one side had changed.
    for (float FloatRect::*side : {&FloatRect::Left, &FloatRect::Top, &FloatRect::Right, &FloatRect::Bottom})
        EXPECT_NE(changed.rectlayer.*side, defaults.rectlayer.*side);
}

TEST(RoundTrip, SavedThenLoadedGivesBackEveryField) {
    QTemporaryDir dir;
    // Both directions are needed: loading defaults over changed settings catches a value that is
    // not reset, and loading changed settings over defaults catches one that is not stored.
    for (const bool toDefaults : {true, false}) {
        const FrameSettings saved = toDefaults ? FrameSettings() : everyFieldChanged();
        const QString file = dir.filePath(toDefaults ? "defauts.bdm" : "change.bdm");
        IniStorage out(file);
        ASSERT_TRUE(enregistrevaleurs(out, saved));

        EditorState state;
        state.settings = toDefaults ? everyFieldChanged() : FrameSettings();
        // cadrecolor is not in the file, so it is made equal beforehand; otherwise the full
        // comparison would fail on it.
        state.settings.cadrecolor = saved.cadrecolor;
        // The first storage is still open here, so the save itself must have written the file,
        // without waiting for the destructor.
        chargevaleurs(IniStorage(file), state);
        EXPECT_EQ(state.settings, saved) << file.toStdString();
        EXPECT_EQ(state.taillemaxuser, saved.taillemax);
    }
}

TEST(SavedText, IsExactlyTheKnownFile) {
    // The known file has no final format: a frame without one is saved as
    // it always was, and one with a final format only adds its key.
    const QByteArray fixture = readAll(BORDALYS_FIXTURES "/settings/every-field-changed.bdm");
    ASSERT_FALSE(fixture.isEmpty());
    QByteArray withFormat = fixture;
    withFormat.replace(".jpg\r\n\r\n[cadre\\font titre]",
                       ".jpg\r\nformat final=3\r\n\r\n[cadre\\font titre]");
    // A replace that finds nothing changes nothing and reports nothing. This check stops the test
    // if the fixture no longer has the expected end of [cadre].
    ASSERT_NE(withFormat, fixture);
    QTemporaryDir dir;
    for (const int formatfinal : {0, 3}) {
        // The sRGB conversion off, the file is the one written before it existed.
        FrameSettings s = everyFieldChanged();
        s.convsrgb = false;
        s.formatfinal = formatfinal;
        const QString file = dir.filePath(QString("m%1.bdm").arg(formatfinal));
        IniStorage out(file);
        ASSERT_TRUE(enregistrevaleurs(out, s));
        EXPECT_EQ(readAll(file).toStdString(), (formatfinal ? withFormat : fixture).toStdString());
    }
}

TEST(SavedText, AFileWithoutFinalFormatLoadsAndSavesByteForByte) {
    QTemporaryDir dir;
    const QString file = dir.filePath("photo.bdc");
    QFile::copy(BORDALYS_FIXTURES "/settings/every-field-changed.bdm", file);
    const QByteArray before = readAll(file);
    EditorState state;
    chargevaleurs(IniStorage(file), state);
    EXPECT_EQ(state.settings.formatfinal, 0);
    {
        // The inner block closes the storage before the file is read again.
        IniStorage again(file);
        ASSERT_TRUE(enregistrevaleurs(again, state.settings));
    }
    EXPECT_EQ(readAll(file).toStdString(), before.toStdString());

    // Once chosen and then put back to "Aucun", the file says so rather than
    // keeping the old choice.
    state.settings.formatfinal = 9;
    {
        IniStorage chosen(file);
        ASSERT_TRUE(enregistrevaleurs(chosen, state.settings));
    }
    chargevaleurs(IniStorage(file), state);
    EXPECT_EQ(state.settings.formatfinal, 9);
    state.settings.formatfinal = 0;
    {
        IniStorage none(file);
        ASSERT_TRUE(enregistrevaleurs(none, state.settings));
    }
    chargevaleurs(IniStorage(file), state);
    EXPECT_EQ(state.settings.formatfinal, 0);
    // An index out of the list is "Aucun".
    IniStorage odd(file);
    // The index is changed in the storage alone and loaded from there without a save. 11 lies
    // outside the list and gives 0, while the 9 used above is accepted.
    odd.writeInteger("cadre\\format final", 11);
    chargevaleurs(odd, state);
    EXPECT_EQ(state.settings.formatfinal, 0);
}

TEST(SavedText, TheSrgbConversionIsOneLineOfItsOwnWrittenOnlyWhileOn) {
    const QByteArray fixture = readAll(BORDALYS_FIXTURES "/settings/every-field-changed.bdm");
    ASSERT_FALSE(fixture.isEmpty());
    const QByteArray lastKey = "chemin motif=C:\\Cadres\\bois \xC3\xA9.jpg\r\n";
    ASSERT_TRUE(fixture.contains(lastKey));
    QByteArray expected = fixture;
    // The new line is expected right after the pattern path, the last key of the frame's own
    // section in the fixture.
    expected.replace(lastKey, lastKey + "convsrgb=TRUE\r\n");
    QTemporaryDir dir;
    const QString file = dir.filePath("m.bdm");
    FrameSettings s = everyFieldChanged();
    s.formatfinal = 0; // the other later addition, off
    {
        IniStorage out(file);
        ASSERT_TRUE(enregistrevaleurs(out, s));
    }
    EXPECT_EQ(readAll(file).toStdString(), expected.toStdString());
    EditorState loaded;
    chargevaleurs(IniStorage(file), loaded);
    EXPECT_TRUE(loaded.settings.convsrgb);
    // Turned off and saved over the same file: the line goes, the file is as before.
    s.convsrgb = false;
    {
        IniStorage out(file);
        ASSERT_TRUE(enregistrevaleurs(out, s));
    }
    EXPECT_EQ(readAll(file).toStdString(), fixture.toStdString());
}

TEST(SavedText, SavingTwiceIntoOneModelKeepsOneOfEachKeyAndTheForeignOnes) {
    QTemporaryDir dir;
    const QString file = dir.filePath("bleu.bdm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds what a save does not write itself: a comment, an unknown key and an
        // unknown section. It also has a taillemax of 500 that the save must overwrite.
        f.write("; fait a la main\r\n[cadre]\r\nmaison=1\r\ntaillemax=500\r\n[autre]\r\nx=y\r\n");
    }
    // The second pass opens the file that the first one wrote, so a save that appends keys instead
    // of replacing them leaves duplicates.
    for (int i = 0; i < 2; ++i) {
        IniStorage model(file);
        ASSERT_TRUE(enregistrevaleurs(model, everyFieldChanged()));
    }
    IniStorage reread(file);
    EXPECT_EQ(reread.sectionNames().first(), "cadre");
    EXPECT_EQ(reread.sectionNames().count("cadre"), 1);
    EXPECT_EQ(reread.readString("autre\\x"), "y");
    QStringList keys = reread.keyNames("cadre");
    // An existing key keeps its place: taillemax is still second, behind the foreign maison, and
    // just its value changes.
    EXPECT_EQ(keys.mid(0, 2), (QStringList{"maison", "taillemax"}));
    EXPECT_EQ(keys.removeDuplicates(), 0);
    EXPECT_EQ(reread.readInteger("cadre\\taillemax", 0), 1200);
    const QByteArray text = readAll(file);
    EXPECT_EQ(text.count("[cadre]"), 1);
    // The raw text is counted as well, as the storage might show a repeated key once. The leading
    // line break ties the match to the start of a line.
    EXPECT_EQ(text.count("\r\ntaillemax="), 1);
}

} // namespace
