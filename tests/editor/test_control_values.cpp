// A script's values for the controls, applied as the editor applies a
// change of each: what the window could reach, nothing else.

#include "editor/control_values.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

struct Applied {
    EditorState state;
    QString error;
};

Applied apply(const QStringList& sets) {
    Applied a;
    for (const QString& set : sets) {
        const qsizetype eq = set.indexOf('=');
        a.error = changeControl(a.state, set.left(eq), set.mid(eq + 1));
        if (!a.error.isEmpty())
            return a;
    }
    applyControlLocks(a.state);
    return a;
}

TEST(ControlValues, EachValueFollowsItsControlsRule) {
    const struct {
        QStringList sets;
        // field=value pairs read back afterwards
        QStringList expected;
    } cases[] = {
        // A button set true releases its group.
        {{"texted=true"}, {"texteg=FALSE", "textec=FALSE", "texted=TRUE"}},
        {{"texte2g=true", "texte2d=true"}, {"texte2g=FALSE", "texte2c=FALSE", "texte2d=TRUE"}},
        {{"ombregauche=true"}, {"ombredroite=FALSE", "ombregauche=TRUE"}},
        // Of a pair, the other goes down; a button already up stays so.
        {{"ombredroite=false"}, {"ombredroite=FALSE", "ombregauche=TRUE"}},
        {{"texteg=false"}, {"texteg=FALSE", "textec=TRUE", "texted=FALSE"}},
        // A colour box sets the frame colour it names (0x0000FF is red) and its tile.
        {{"cadrecolor=255"}, {"cadrecolor=255", "couleurcadre32=" + QString::number(int32_t(0xFFFF0000u))}},
        {{"cadrecolor=16777215"}, {"couleurcadre32=-1"}},
        // Choosing a type applies the colour box again, and locks what it locks.
        {{"couleurcadre32=-16777216", "typecadre=3"}, {"couleurcadre32=-1", "ombreexterne=TRUE"}},
        {{"typecadre=1", "ombreexterne=false", "supl=40"}, {"ombreexterne=TRUE", "supl=0"}},
        {{"supl=40", "typecadre=1", "typecadre=0"}, {"supl=0"}},
        {{"typecadre=0", "supl=40"}, {"supl=40"}},
        {{"motifpath=m.png", "typecadre=2"}, {"motifpath="}},
        {{"typecadre=2", "motifpath=m.png"}, {"motifpath=m.png"}},
        {{"motifpath=m.png", "cadrecolor=0"}, {"motifpath="}},
        // The second line's fixed position only under "Position fixe".
        {{"postxt2=30"}, {"postxt2=0"}},
        {{"aligntxt2=3", "postxt2=30"}, {"postxt2=30"}},
        {{"aligntxt2=3", "postxt2=30", "aligntxt2=1"}, {"postxt2=0"}},
        // The kernel resampler brings back its kernel and mode.
        {{"KernelClassNamesList=2", "ResamplerClassNamesList=3"}, {"KernelClassNamesList=6"}},
        {{"ResamplerClassNamesList=3", "KernelClassNamesList=2"}, {"KernelClassNamesList=2"}},
        // Plain values are taken as they are.
        {{"taillecadre=12", "titre=Les Calanques"}, {"taillecadre=12", "titre=Les Calanques"}},
    };
    for (const auto& c : cases) {
        const Applied a = apply(c.sets);
        const std::string row = c.sets.join(' ').toStdString();
        ASSERT_TRUE(a.error.isEmpty()) << row << ": " << a.error.toStdString();
        for (const QString& pair : c.expected) {
            const qsizetype eq = pair.indexOf('=');
            EXPECT_EQ(fieldValue(a.state.settings, pair.left(eq)), pair.mid(eq + 1)) << row;
        }
    }
    const Applied red = apply({"cadrecolor=255"});
    EXPECT_EQ(red.state.motifremp.pixel(0, 0), 0xFFFF0000u);
    EXPECT_TRUE(apply({"infosexifs=true"}).state.controls.posexifEnabled);
    EXPECT_TRUE(apply({"typecadre=4"}).state.controls.masqueoptEnabled);
}

TEST(ControlValues, WhatNoControlCanReachIsRefusedAndChangesNothing) {
    const struct {
        QString set;
        const char* error;
    } cases[] = {
        {"textec=false", "textec : un bouton du groupe reste enfoncé ; enfoncez-en un autre (texteg=true ou "
                         "texted=true)"},
        {"typecadre=-1", "typecadre doit être entre 0 et 4"},
        {"posexif=-1", "posexif doit être entre 0 et 2"},
        {"cadrecolor=-2147483643",
         "cadrecolor attend une couleur 0xBBGGRR de 0 à 16777215, pas « -2147483643 »"},
        {"lis1color=16777216", "lis1color attend une couleur 0xBBGGRR de 0 à 16777215, pas « 16777216 »"},
        {"repet=11", "repet doit être entre 1 et 10"},
        {"nosuchfield=1", "champ inconnu : nosuchfield"},
    };
    for (const auto& c : cases) {
        EditorState state;
        const FrameSettings before = state.settings;
        EXPECT_EQ(changeControl(state, c.set.section('=', 0, 0), c.set.section('=', 1)),
                  QString::fromUtf8(c.error));
        EXPECT_EQ(state.settings, before) << c.set.toStdString();
    }
}

} // namespace
