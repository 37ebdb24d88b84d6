/*
 * Fills a FrameSettings field by field, then its three fonts, and returns it by value, so each
 * caller gets a set of its own to alter. It suits a save and reload comparison: a key that is
 * skipped comes back as its default and shows up as a difference. A newly stored field therefore
 * needs a value here that is not its default.
 */
#pragma once
// A frame settings set in which every stored value differs from its default.

#include "settings/font_storage.h"
#include "settings/frame_settings.h"

namespace bordalys::testing {

inline FrameSettings everyFieldChanged() {
    FrameSettings s;
    s.typecadre = Motif;
    s.taillemax = 1200;
    s.taillecadre = 25;
    s.supl = 30;
    s.cadrecolor = 0x336699; // not stored
    s.motifpath = QString::fromUtf8("C:\\Cadres\\bois é.jpg");
    s.infosexifs = true;
    s.posexif = 0;
    s.formatfinal = 3;
    s.troisd = true;
    s.intens = 200;
    s.repet = 3;
    s.lis1 = 2;
    s.lis2 = 3;
    s.lis2pos = 15;
    s.lis3 = 4;
    s.lis1color = 0x123456;
    s.lis2color = 0x00FF00;
    s.lis3color = clWindowText;
    s.tailleombre = 8;
    s.ombrecolor = 0x202020;
    s.ombredroite = false;
    s.ombregauche = true;
    s.ombreexterne = true;
    s.tailleko = 300;
    // The blanks at both ends are part of the value and are lost if a reader trims it.
    s.signature = QString::fromUtf8(" © Moi ");
    // The quotes belong to the title itself, so they must not be taken for the delimiters of a
    // quoted value.
    s.titre = "\"Vacances\"";
    s.titre2 = QString::fromUtf8("Été 2024");
    s.texteg = true;
    s.textec = false;
    s.texte2c = false;
    s.texte2d = true;
    s.textelis = false;
    s.aligntxt2 = 3;
    s.postxt2 = 45;
    s.maskeffect = 1;
    s.alpha = 128;
    s.colormasque = 0xFF00FF;
    s.masquescale = false;
    s.ResamplerClassNamesList = 1;
    s.KernelClassNamesList = 9;
    s.KernelModeList = 2;
    // The top bit is set, which makes this larger than a signed 32-bit integer can hold as a
    // positive number.
    s.couleurcadre32 = 0x80FF8040;
    s.convsrgb = true;
    s.rectlayer = {1.0f, 100.0f, 0.1f, -2.75f};

    s.fonttitre.Charset = 0;
    s.fonttitre.Color = clRed;
    setFontSize(s.fonttitre, 12);
    s.fonttitre.Name = "Times New Roman";
    s.fonttitre.Pitch = fpVariable;
    // The styles are spread over the three fonts, so a style stored under the wrong font shows up.
    s.fonttitre.fsBold = s.fonttitre.fsItalic = true;

    s.fonttitre2.Charset = 3;
    s.fonttitre2.Color = 0x123456;
    setFontSize(s.fonttitre2, 16);
    s.fonttitre2.Name = "DejaVu Sans";
    s.fonttitre2.Pitch = fpFixed;
    s.fonttitre2.fsUnderline = true;

    s.fontsignature.Charset = 238;
    s.fontsignature.Color = clBtnFace;
    setFontSize(s.fontsignature, 10);
    s.fontsignature.Name = " Script ";
    s.fontsignature.fsStrikeOut = true;
    return s;
}

} // namespace bordalys::testing
