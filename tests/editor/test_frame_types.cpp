// Every frame type's rules, read from its descriptor, against the table of
// what each type enables, disables and forces: when it is chosen in the
// editor, when a settings load applies it, and when a value is set through
// the controls' locks (the tool's --set). A new type needs its row here.

#include "editor/control_values.h"
#include "editor/editor_rules.h"
#include "settings/frame_types.h"
#include "settings/settings_io.h"

#include <gtest/gtest.h>
#include <map>

using namespace bordalys;

namespace {

// What the controls and the forced values are once a type is in force.
struct Rules {
    bool ombreexterneEnabled, cadrecolorEnabled, troisdEnabled, suplEnabled;
    bool masqueopt, picturePath; // the mask options; the path, its caption and "Sauvegarder le motif"
    const char* pathCaption;
    bool ombreexterneForced, suplZeroed;
};

struct Expected {
    Rules chosen;      // typecadreChange
    bool keepsPath;    // the picture path survives the choice
    Rules loaded;      // applyTypeRules, as a load applies it
    int tileAfterLoad; // side of the solid tile a load leaves: 8, -1 for taillecadre, 0 for none
    Rules locked;      // applyControlLocks
};

const char* const motif = "Chemin du motif";
const char* const masque = "Chemin du masque";

// Each Rules: the outer-shadow, frame-colour, 3D and margin controls enabled;
// the mask options; the picture path; its caption; the shadow forced outside;
// the margin forced to 0.
// clang-format off
const std::map<std::string, Expected> table{
    {"Simple",       {{true,  true,  true,  true,  false, false, motif,  false, false}, false, {true,  true,  true,  true,  false, false, motif,  false, false},  8, {true,  true,  true,  true,  false, false, motif,  false, false}}},
    {"Image Flou  ", {{false, false, false, false, false, false, motif,  true,  true},  false, {false, false, true,  true,  false, false, motif,  true,  false},  0, {false, false, true,  false, false, false, motif,  true,  true}}},
    {"Motif",        {{true,  true,  true,  true,  false, true,  motif,  false, false}, false, {true,  true,  true,  true,  false, true,  motif,  false, false}, -1, {true,  true,  true,  true,  false, true,  motif,  false, false}}},
    {"Interne",      {{false, true,  true,  true,  false, false, motif,  true,  false}, false, {true,  true,  true,  true,  false, false, motif,  false, false},  8, {false, true,  true,  true,  false, false, motif,  true,  false}}},
    {"Masque",       {{true,  true,  true,  true,  true,  true,  masque, false, false}, true,  {true,  true,  true,  true,  false, true,  masque, false, false},  8, {true,  true,  true,  true,  false, true,  masque, false, false}}},
};
// clang-format on

// A state that every rule can visibly change: an inner shadow, a margin, a
// picture path, every control at its start.
EditorState startingState(int type) {
    EditorState state;
    state.settings.typecadre = type;
    state.settings.ombreexterne = false;
    state.settings.supl = 25;
    state.settings.taillecadre = 30;
    state.settings.motifpath = "pattern.jpg";
    return state;
}

void expectRules(const EditorState& state, const Rules& r, const std::string& where) {
    const EditorControls& c = state.controls;
    EXPECT_EQ(c.ombreexterneEnabled, r.ombreexterneEnabled) << where;
    EXPECT_EQ(c.cadrecolorEnabled, r.cadrecolorEnabled) << where;
    EXPECT_EQ(c.troisdEnabled, r.troisdEnabled) << where;
    EXPECT_EQ(c.suplEnabled, r.suplEnabled) << where;
    EXPECT_EQ(c.masqueoptEnabled, r.masqueopt) << where;
    EXPECT_EQ(c.motifpathVisible, r.picturePath) << where;
    EXPECT_EQ(c.sauvegarderMotifEnabled, r.picturePath) << where;
    EXPECT_EQ(c.motiftextCaption, QString::fromUtf8(r.pathCaption)) << where;
    EXPECT_EQ(state.settings.ombreexterne, r.ombreexterneForced) << where;
    EXPECT_EQ(state.settings.supl, r.suplZeroed ? 0 : 25) << where;
}

} // namespace

TEST(FrameTypes, EachDescriptorRulesTheControlsAsTheTableSays) {
    ASSERT_EQ(frameTypes().size(), table.size());
    for (const FrameType& type : frameTypes()) {
        const std::string name = type.caption;
        ASSERT_TRUE(table.count(name)) << "no rules for the type " << name;
        const Expected& e = table.at(name);
        EXPECT_EQ(typecadreItems().at(type.type), QString::fromUtf8(type.caption));

        EditorState chosen = startingState(Simple);
        bool selectDown = false;
        typecadreChange(chosen, type.type, selectDown);
        expectRules(chosen, e.chosen, name + " chosen");
        EXPECT_EQ(chosen.settings.motifpath.isEmpty(), !e.keepsPath) << name;

        EditorState loaded = startingState(type.type);
        applyTypeRules(loaded);
        expectRules(loaded, e.loaded, name + " loaded");
        const std::optional<QImage> tile = fillTileAfterLoad(loaded.settings);
        if (e.tileAfterLoad == 0) {
            EXPECT_FALSE(tile) << name;
        } else {
            ASSERT_TRUE(tile) << name;
            const int side = e.tileAfterLoad > 0 ? e.tileAfterLoad : loaded.settings.taillecadre;
            EXPECT_EQ(tile->size(), QSize(side, side)) << name;
        }

        EditorState locked = startingState(type.type);
        applyControlLocks(locked);
        expectRules(locked, e.locked, name + " locked");
    }
}

TEST(FrameTypes, NoItemCheckedFollowsNoTypesRule) {
    // A settings file may leave every item unchecked; nothing is forced then.
    EditorState state = startingState(-1);
    applyTypeRules(state);
    applyControlLocks(state);
    EXPECT_TRUE(state.controls.ombreexterneEnabled);
    EXPECT_FALSE(state.controls.motifpathVisible);
    EXPECT_FALSE(state.settings.ombreexterne);
    EXPECT_EQ(state.settings.supl, 25);
    EXPECT_FALSE(fillTileAfterLoad(state.settings));
    EXPECT_EQ(&frameType(-1), &frameType(int(frameTypes().size())));
}
