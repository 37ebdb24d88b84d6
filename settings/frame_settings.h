#pragma once
// One frame, as the editor's controls hold it: every field bears the name of
// its control. A plain value type: the windows show it, the renderer reads it,
// the settings files are snapshots of it.

#include "image/color.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace bordalys {

enum TypeCadre : int { Simple = 0, ImageFlou = 1, Motif = 2, Interne = 3, Masque = 4 };

enum FontPitch : int { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

struct FontSettings {
    int Charset = 1; // DEFAULT_CHARSET
    TColor Color = clWindowText;
    int Height = -11; // pixels; negative is the character height
    QString Name = "Tahoma";
    int Pitch = fpDefault;
    int Size = 8; // points
    bool fsBold = false;
    bool fsItalic = false;
    bool fsUnderline = false;
    bool fsStrikeOut = false;

    bool operator==(const FontSettings&) const = default;
};

struct FloatRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const FloatRect&) const = default;
};

struct FrameSettings {
    // "Paramètres Généraux"
    int typecadre = Simple; // -1 when no item is checked (a load may leave none)
    int taillemax = 750;
    int taillecadre = 40;
    int supl = 0;
    TColor cadrecolor = clWhite;
    QString motifpath;
    bool infosexifs = false;
    int posexif = 2;
    // The ratio the whole framed picture is brought to by widening the band
    // (formatfinalItems); 0 "Aucun" keeps the photo's own.
    int formatfinal = 0;

    // 3D relief
    bool troisd = false;
    int intens = 128;
    int repet = 1;

    // Border lines
    int lis1 = 1;
    int lis2 = 1;
    int lis2pos = 20;
    int lis3 = 1;
    TColor lis1color = clBlack;
    TColor lis2color = clRed;
    TColor lis3color = clBlack;

    // "Ombre"
    int tailleombre = 0;
    TColor ombrecolor = clGray;
    bool ombredroite = true;
    bool ombregauche = false;
    bool ombreexterne = false;

    // "Poids"
    int tailleko = 150;

    // "Textes"
    QString signature;
    QString titre;
    QString titre2;
    bool texteg = false, textec = true, texted = false;
    bool texte2g = false, texte2c = true, texte2d = false;
    bool textelis = true;
    int aligntxt2 = 0;
    int postxt2 = 0;

    // "Options du Masque"
    int maskeffect = 0;
    int alpha = 255;
    TColor colormasque = clWhite;
    bool masquescale = true;

    // "Paramètres Avancés"
    int ResamplerClassNamesList = 3; // TKernelResampler
    int KernelClassNamesList = 6;    // TLanczosKernel
    int KernelModeList = 0;

    // "Poids": the photo converted into sRGB before it is framed, the saved
    // file carrying a small sRGB profile. Stored only when on, so that files
    // written without it stay as they were.
    bool convsrgb = false;

    // Values of the set that are not controls
    TColor32 couleurcadre32 = 0xFFFFFFFF;
    FontSettings fonttitre;
    FontSettings fonttitre2;
    FontSettings fontsignature;
    FloatRect rectlayer;

    bool operator==(const FrameSettings&) const = default;

    bool isType(TypeCadre t) const { return typecadre == t; }
};

// The items of the radio groups and lists, in their order.
const QStringList& typecadreItems();
const QStringList& posexifItems();
const QStringList& aligntxt2Items();
const QStringList& maskeffectItems();
const QStringList& formatfinalItems();
// The width / height ratio of a formatfinal item; 0 for "Aucun" or an index
// out of the list.
double formatfinalRatio(int index);

// The field table: every value of a frame set with its bounds and its key in
// the settings files, in the order a file holds them, so that loading and
// saving read one spelling and a save is one walk over the rows. Scripts
// (`--set FIELD=VALUE`) and tests walk it by name. A field's default is its
// value in FrameSettings{}; the editor's control for a field bears its name,
// and the editor binds and shows its controls by walking the rows.
// Fonts and the mask's rectangle come from settings files only, never from
// `--set`.
enum class FieldKind { Integer, Boolean, RadioIndex, Color, Color32, Text, Font, Rectangle };

// When a save writes a field: always, or (for the fields added after the
// format was fixed) only when it differs from its default, its key removed
// otherwise, so that a set without them is written as it always was.
enum class Stored { Always, UnlessDefault };

// The editor's control of a field, named after it. A radio group is the box
// whose items are named after the field and their index; a paired radio
// button and a group's tool button are booleans of which one of the group is
// down (editor_rules.h).
enum class Control {
    None,
    SpinBox,
    Slider,
    CheckBox,
    RadioGroup,
    PairedRadio,
    GroupToolButton,
    ColorBox,
    List,
    Text
};

struct FieldInfo {
    const char* name;
    FieldKind kind;
    int minimum; // integers and radio indexes
    int maximum;
    // Its key in the frame section; nullptr when the value is not stored, or
    // when it is stored as one boolean per item (itemKeys, in item order).
    const char* key;
    Control control = Control::None;
    // What the control's label or caption reads, its mnemonic marked by '&';
    // less the '&', the control's accessible name. nullptr for a field
    // without a control.
    const char* label = nullptr;
    std::span<const char* const> itemKeys = {};
    Stored stored = Stored::Always;
};

const std::vector<FieldInfo>& frameSettingsFields();
// nullptr when no field has that name.
const FieldInfo* findField(const QString& name);
// The entry of a member of FrameSettings; every control's member has one
// (std::logic_error otherwise: a field missing from the table).
const FieldInfo& fieldOf(int FrameSettings::*member);
const FieldInfo& fieldOf(bool FrameSettings::*member);
const FieldInfo& fieldOf(uint32_t FrameSettings::*member);
const FieldInfo& fieldOf(QString FrameSettings::*member);
const FieldInfo& fieldOf(FontSettings FrameSettings::*member);
const FieldInfo& fieldOf(FloatRect FrameSettings::*member);
// The member of a boolean field; nullptr when no boolean field has that name.
bool FrameSettings::*booleanField(const QString& name);

// A field's value as a save writes it, key by key in the file's order.
class IniStorage;
void writeField(IniStorage& storage, const QString& section, const FieldInfo& field, const FrameSettings& s);

// A field's value as a load reads it, from the keys writeField writes: a key
// the storage lacks gives the field's default (a font's missing properties
// stay as they are); an integer is brought within its bounds; a list index
// outside them takes the default; a radio group stored item by item follows
// its items one by one, the last true item winning and none true leaving no
// item checked (-1). Throws Error on an unreadable value. The buttons of a
// group of which one is down are read as plain booleans: their group's rule is
// the caller's.
void readField(const IniStorage& storage, const QString& section, const FieldInfo& field, FrameSettings& s);

// Reads a field as text (integers and colours in decimal, booleans TRUE/FALSE);
// empty for a name that is no field.
QString fieldValue(const FrameSettings& s, const QString& name);
// Sets a field from text; returns an error text in French, empty on success
// (an unknown name is such an error).
QString setFieldValue(FrameSettings& s, const QString& name, const QString& value);

} // namespace bordalys
