/*
 * Holds the single table that ties each frame setting to its name, limits, storage key, control
 * and member of FrameSettings, and the functions that work from it. Lookups by name or by member
 * find a row; std::visit on the row's member pointer then picks the conversion from the member's
 * type. Text access through fieldValue and setFieldValue and file access through writeField and
 * readField share those rows, so a new setting of an existing type needs a member and a row, not
 * new code in each function. The two ways in treat bad values differently: setFieldValue refuses a
 * number out of range, readField brings it back into range.
 */
#include "settings/frame_settings.h"

#include "settings/font_storage.h"
#include "settings/frame_types.h"
#include "settings/ini_storage.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <variant>

namespace bordalys {

// Captions follow the order of frameTypes(), as typecadreKeys does, so one index means the same
// type in the list shown and in the file.
const QStringList& typecadreItems() {
    static const QStringList items = [] {
        QStringList captions;
        for (const FrameType& t : frameTypes())
            captions << t.caption;
        return captions;
    }();
    return items;
}
// The position of a caption is the value of posexif, and posexifKeys must keep the same order: 1
// is "à droite" here and "infosexif pos droite" there.
const QStringList& posexifItems() {
    static const QStringList items{QString::fromUtf8("à gauche"), QString::fromUtf8("à droite"),
                                   QString::fromUtf8("en bas")};
    return items;
}
// Same order as aligntxt2Keys; the last index, 3, is also the upper limit in the field table.
const QStringList& aligntxt2Items() {
    static const QStringList items{QString::fromUtf8("Centré dans la marge suppl."),
                                   QString::fromUtf8("Centré dans toute la hauteur du bas"),
                                   QString::fromUtf8("A la suite de la 2ème ligne"), "Position fixe"};
    return items;
}
const QStringList& maskeffectItems() {
    static const QStringList items{"Transparence", "Modulation"};
    return items;
}

// Each caption shares its index with a ratio in formatfinalRatio. Adding a format means extending
// both lists at the same place and raising the limit of 10 in the field table; inserting one in
// the middle would change the meaning of indexes already stored.
const QStringList& formatfinalItems() {
    static const QStringList items{"Aucun",        QString::fromUtf8("Carré 1:1"),
                                   "Portrait 4:5", "Paysage 5:4",
                                   "3:2",          "2:3",
                                   "16:9",         "9:16",
                                   "1.91:1",       "A4 portrait",
                                   "A4 paysage"};
    return items;
}

// Width divided by height: index 4, "3:2", gives 1.5, and index 9, "A4 portrait", about 0.707.
// Zero stands for no imposed ratio, both for "Aucun" and for an index outside the list. The
// operands are written as doubles because 4 / 5 in integers would be 0.
double formatfinalRatio(int index) {
    static const double ratios[] = {0,        1,        4.0 / 5, 5.0 / 4,     3.0 / 2,    2.0 / 3,
                                    16.0 / 9, 9.0 / 16, 1.91,    210.0 / 297, 297.0 / 210};
    return index >= 0 && index < int(std::size(ratios)) ? ratios[index] : 0.0;
}

namespace {

using Member =
    std::variant<int FrameSettings::*, bool FrameSettings::*, uint32_t FrameSettings::*,
                 QString FrameSettings::*, FontSettings FrameSettings::*, FloatRect FrameSettings::*>;

// One row of the table. The type held by `member` selects the conversion; `info.kind` is needed
// besides because an int member may be a plain number, a colour or a choice, each with its own
// limits.
struct Field {
    FieldInfo info;
    Member member;
};

// The keys of the radio groups stored as one boolean per item; the frame
// types' are their descriptors'.
const std::vector<const char*>& typecadreKeys() {
    // Built on the first call from the descriptors, so a new frame type brings its own key and
    // extends the upper limit of typecadre without a change here.
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> k;
        for (const FrameType& t : frameTypes())
            k.push_back(t.key);
        return k;
    }();
    return keys;
}
// The index of a key is the value it stands for, so reordering these would make existing files
// load as another choice.
constexpr const char* posexifKeys[] = {"infosexif pos gauche", "infosexif pos droite", "infosexif pos bas"};
constexpr const char* aligntxt2Keys[] = {"texte2 align supl", "texte2 align bas", "texte2 suite",
                                         "texte2 pos fixe"};
constexpr const char* maskeffectKeys[] = {"transparence", "modulation"};

// In the order of the frame section in a file: a save writes the rows one
// after the other, and stored files keep that order. A later addition goes at
// the end, stored only when it differs from its default, so that a set
// without it is written as it always was.
const std::vector<Field>& fields() {
    using K = FieldKind;
    using C = Control;
    using FS = FrameSettings;
    constexpr Stored unlessDefault = Stored::UnlessDefault;
    // A row gives the name, kind, lowest and highest value, storage key, control and label, then
    // where needed the item keys and the storage rule. A null key with item keys means one boolean
    // per item; a null key without them, as for cadrecolor, means the field is not stored. The
    // limits of 0, 0 on colours, texts, fonts and the rectangle are not applied. A radio group
    // starts at -1 when it may have nothing chosen, while the lists start at 0.
    static const std::vector<Field> table{
        {{"taillemax", K::Integer, 0, 9999, "taillemax", C::SpinBox, "Hauteur/Largeur Maxi Image"},
         &FS::taillemax},
        {{"taillecadre", K::Integer, 0, 9999, "taillecadre", C::SpinBox, "Largeur du Cadre"},
         &FS::taillecadre},
        {{"lis1", K::Integer, 0, 9999, "liseret1", C::SpinBox, "Liseré 1"}, &FS::lis1},
        {{"lis2", K::Integer, 0, 9999, "liseret2", C::SpinBox, "Liseré 2 Taille / Position"}, &FS::lis2},
        {{"lis2pos", K::Integer, 0, 9999, "liseret2 position", C::SpinBox, "Position du liseré 2"},
         &FS::lis2pos},
        {{"lis3", K::Integer, 0, 9999, "liseret3", C::SpinBox, "Liseré 3"}, &FS::lis3},
        {{"tailleombre", K::Integer, 0, 9999, "tailleombre", C::SpinBox, "épaisseur"}, &FS::tailleombre},
        {{"supl", K::Integer, 0, 9999, "margesupl", C::SpinBox, "Marge supplémentaire en bas"}, &FS::supl},
        {{"cadrecolor", K::Color, 0, 0, nullptr, C::ColorBox, "Couleur du Cadre"},
         &FS::cadrecolor}, // the editor's swatch, not stored
        {{"ombredroite", K::Boolean, 0, 1, "ombre a droite", C::PairedRadio, "Droite"}, &FS::ombredroite},
        {{"ombregauche", K::Boolean, 0, 1, "ombre a gauche", C::PairedRadio, "Gauche"}, &FS::ombregauche},
        {{"tailleko", K::Integer, 0, 9999999, "poids", C::SpinBox, "Taille en Ko Maxi."}, &FS::tailleko},
        {{"ombreexterne", K::Boolean, 0, 1, "ombre externe", C::CheckBox, "Ombre E&xterne"},
         &FS::ombreexterne},
        {{"typecadre", K::RadioIndex, -1, int(frameTypes().size()) - 1, nullptr, C::RadioGroup,
          "Type de Cadre", typecadreKeys()},
         &FS::typecadre},
        {{"infosexifs", K::Boolean, 0, 1, "infosexif", C::CheckBox, "&Intégrer les infos Exifs"},
         &FS::infosexifs},
        {{"posexif", K::RadioIndex, -1, 2, nullptr, C::RadioGroup, "Position des infos Exifs", posexifKeys},
         &FS::posexif},
        {{"textelis", K::Boolean, 0, 1, "textelis", C::CheckBox, "Texte sur &liseré 2"}, &FS::textelis},
        {{"texteg", K::Boolean, 0, 1, "texteg", C::GroupToolButton, "Aligné à gauche (titre)"}, &FS::texteg},
        {{"textec", K::Boolean, 0, 1, "textec", C::GroupToolButton, "Centré (titre)"}, &FS::textec},
        {{"texted", K::Boolean, 0, 1, "texted", C::GroupToolButton, "Aligné à droite (titre)"}, &FS::texted},
        {{"texte2g", K::Boolean, 0, 1, "texte2g", C::GroupToolButton, "Aligné à gauche (ligne 2)"},
         &FS::texte2g},
        {{"texte2c", K::Boolean, 0, 1, "texte2c", C::GroupToolButton, "Centré (ligne 2)"}, &FS::texte2c},
        {{"texte2d", K::Boolean, 0, 1, "texte2d", C::GroupToolButton, "Aligné à droite (ligne 2)"},
         &FS::texte2d},
        {{"aligntxt2", K::RadioIndex, -1, 3, nullptr, C::RadioGroup, "Alignement vertical ligne 2",
          aligntxt2Keys},
         &FS::aligntxt2},
        {{"postxt2", K::Integer, 0, 9999, "texte2 pos", C::SpinBox, "Position fixe de la ligne 2"},
         &FS::postxt2},
        {{"masquescale", K::Boolean, 0, 1, "masquescale", C::CheckBox, "Adapter la taille a&utomatiquement "},
         &FS::masquescale},
        {{"maskeffect", K::RadioIndex, -1, 1, nullptr, C::RadioGroup, "Effet du masque", maskeffectKeys},
         &FS::maskeffect},
        {{"alpha", K::Integer, 0, 255, "alpha", C::Slider, "Opacité"}, &FS::alpha},
        {{"colormasque", K::Color, 0, 0, "couleur transparence", C::ColorBox, "Couleur de transparence"},
         &FS::colormasque},
        {{"rectlayer", K::Rectangle, 0, 0, "rectlayer"}, &FS::rectlayer},
        {{"signature", K::Text, 0, 0, "signature", C::Text, "Signature"}, &FS::signature},
        {{"titre", K::Text, 0, 0, "texte titre", C::Text, "Titre"}, &FS::titre},
        {{"titre2", K::Text, 0, 0, "texte titre2", C::Text, "Titre ligne 2"}, &FS::titre2},
        {{"fonttitre", K::Font, 0, 0, "font titre"}, &FS::fonttitre},
        {{"fonttitre2", K::Font, 0, 0, "font titre2"}, &FS::fonttitre2},
        {{"fontsignature", K::Font, 0, 0, "font signature"}, &FS::fontsignature},
        {{"couleurcadre32", K::Color32, 0, 0, "couleur cadre"}, &FS::couleurcadre32},
        {{"lis1color", K::Color, 0, 0, "couleur liseret1", C::ColorBox, "Couleur du liseré 1"},
         &FS::lis1color},
        {{"lis2color", K::Color, 0, 0, "couleur liseret2", C::ColorBox, "Couleur du liseré 2"},
         &FS::lis2color},
        {{"lis3color", K::Color, 0, 0, "couleur liseret3", C::ColorBox, "Couleur du liseré 3"},
         &FS::lis3color},
        {{"ombrecolor", K::Color, 0, 0, "couleur ombre", C::ColorBox, "couleur"}, &FS::ombrecolor},
        {{"ResamplerClassNamesList", K::RadioIndex, 0, 3, "filtre", C::List, "Filtre"},
         &FS::ResamplerClassNamesList},
        {{"KernelClassNamesList", K::RadioIndex, 0, 12, "algorithme", C::List, "Algorithme"},
         &FS::KernelClassNamesList},
        {{"KernelModeList", K::RadioIndex, 0, 2, "mode", C::List, "Mode"}, &FS::KernelModeList},
        {{"troisd", K::Boolean, 0, 1, "effet 3d", C::CheckBox, "Effet &3D"}, &FS::troisd},
        {{"intens", K::Integer, 0, 255, "intensite 3d", C::Slider, "Intensité de l'effet"}, &FS::intens},
        {{"repet", K::Integer, 1, 10, "repetion 3D", C::Slider, "Répétion Motif"}, &FS::repet},
        {{"motifpath", K::Text, 0, 0, "chemin motif", C::Text, "Chemin du motif"}, &FS::motifpath},
        {{"convsrgb", K::Boolean, 0, 1, "convsrgb", C::CheckBox, "Con&vertir en sRGB", {}, unlessDefault},
         &FS::convsrgb},
        {{"formatfinal", K::RadioIndex, 0, 10, "format final", C::List, "Format final", {}, unlessDefault},
         &FS::formatfinal},
    };
    return table;
}

// Exact, case-sensitive match on the field's name, not on its storage key: "lis1" is found,
// "liseret1" is not. The pointer stays valid because the table is static and never changes after
// it is built.
const Field* find(const QString& name) {
    for (const Field& f : fields())
        if (name == QLatin1String(f.info.name))
            return &f;
    return nullptr;
}

// Variants holding different types compare unequal, so an int member can't match a bool row. A
// member without a row is a programming error rather than bad input, hence the exception instead
// of a null result.
const FieldInfo& findMember(const Member& member) {
    for (const Field& f : fields())
        if (f.member == member)
            return f.info;
    throw std::logic_error("a member of FrameSettings is missing from the field table");
}

// Accepts true, false, 1 and 0 in any case, with surrounding blanks. On other text it returns
// false and leaves `out` unset, so the caller must test the result before using it. The comma
// expressions assign first and then return success.
bool parseBool(const QString& v, bool& out) {
    const QString u = v.trimmed().toLower();
    if (u == "true" || u == "1")
        return out = true, true;
    if (u == "false" || u == "0")
        return out = false, true;
    return false;
}

} // namespace

// A copy of the descriptions without the member pointers, in table order, which is also the order
// of the file. findField and fieldOf point into the table itself, so descriptions from the two
// sources must be matched by name, not by address.
const std::vector<FieldInfo>& frameSettingsFields() {
    static const std::vector<FieldInfo> infos = [] {
        std::vector<FieldInfo> v;
        for (const Field& f : fields())
            v.push_back(f.info);
        return v;
    }();
    return infos;
}

// Null for an unknown name; otherwise a pointer into the static table, which the caller must not
// delete.
const FieldInfo* findField(const QString& name) {
    const Field* f = find(name);
    return f ? &f->info : nullptr;
}

// One overload for each type in Member, so the compiler rejects a member of another type. A new
// type in the variant needs its overload here as well as a branch in the functions that visit it.
const FieldInfo& fieldOf(int FrameSettings::*member) {
    return findMember(member);
}
const FieldInfo& fieldOf(bool FrameSettings::*member) {
    return findMember(member);
}
const FieldInfo& fieldOf(uint32_t FrameSettings::*member) {
    return findMember(member);
}
const FieldInfo& fieldOf(QString FrameSettings::*member) {
    return findMember(member);
}
const FieldInfo& fieldOf(FontSettings FrameSettings::*member) {
    return findMember(member);
}
const FieldInfo& fieldOf(FloatRect FrameSettings::*member) {
    return findMember(member);
}

// Null both for an unknown name and for a field that isn't boolean. get_if makes the second case a
// plain null, where std::get would throw.
bool FrameSettings::*booleanField(const QString& name) {
    const Field* f = find(name);
    if (!f)
        return nullptr;
    const auto* member = std::get_if<bool FrameSettings::*>(&f->member);
    return member ? *member : nullptr;
}

// An unknown name gives an empty string, the same as an empty text field, so callers that must
// tell them apart have to ask findField first. writeField also compares these texts to detect a
// default value, so two values it must distinguish need different texts. The text of a font has no
// Charset, Pitch or Size.
QString fieldValue(const FrameSettings& s, const QString& name) {
    const Field* f = find(name);
    if (!f)
        return {};
    return std::visit(
        [&](auto m) -> QString {
            using T = std::decay_t<decltype(s.*m)>;
            // The branches are chosen at compile time for each member type. A 32-bit colour is
            // shown signed, as it is stored: 0xFF000000 reads -16777216.
            if constexpr (std::is_same_v<T, bool>)
                return s.*m ? "TRUE" : "FALSE";
            else if constexpr (std::is_same_v<T, QString>)
                return s.*m;
            else if constexpr (std::is_same_v<T, FontSettings>)
                return QString("%1 %2 %3 %4%5%6%7")
                    .arg((s.*m).Name)
                    .arg((s.*m).Height)
                    .arg(int32_t((s.*m).Color))
                    .arg((s.*m).fsBold ? "B" : "")
                    .arg((s.*m).fsItalic ? "I" : "")
                    .arg((s.*m).fsUnderline ? "U" : "")
                    .arg((s.*m).fsStrikeOut ? "S" : "");
            else if constexpr (std::is_same_v<T, FloatRect>)
                return QString("%1 %2 %3 %4")
                    .arg((s.*m).Left)
                    .arg((s.*m).Top)
                    .arg((s.*m).Right)
                    .arg((s.*m).Bottom);
            else if constexpr (std::is_same_v<T, uint32_t>)
                return QString::number(int32_t(s.*m));
            else
                return QString::number(s.*m);
        },
        f->member);
}

// Returns an empty string on success and otherwise a message for the user. Each refusal returns
// before the assignment, so a failed call leaves the settings as they were.
QString setFieldValue(FrameSettings& s, const QString& name, const QString& value) {
    const Field* f = find(name);
    if (!f)
        return QString::fromUtf8("champ inconnu : %1").arg(name);
    return std::visit(
        [&](auto m) -> QString {
            using T = std::decay_t<decltype(s.*m)>;
            // Fonts and the rectangle have several parts and no single-value form to parse, so
            // they are refused whatever the text.
            if constexpr (std::is_same_v<T, FontSettings> || std::is_same_v<T, FloatRect>) {
                return QString::fromUtf8("%1 vient d'un fichier de réglages (--settings), pas de --set")
                    .arg(name);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Left uninitialised on purpose of parseBool's contract: it is read only after a
                // successful parse.
                bool b;
                if (!parseBool(value, b))
                    return QString::fromUtf8("%1 attend true ou false, pas « %2 »").arg(name, value);
                s.*m = b;
            } else if constexpr (std::is_same_v<T, QString>) {
                s.*m = value;
            } else {
                // Parsed in 64 bits so that a number too large for the member is seen and refused
                // instead of wrapping. Text such as "12.5" or an empty value fails here.
                bool ok = false;
                const qlonglong n = value.trimmed().toLongLong(&ok);
                if (!ok)
                    return QString::fromUtf8("%1 attend un nombre entier, pas « %2 »").arg(name, value);
                if constexpr (std::is_same_v<T, uint32_t>) {
                    // Both the signed and the unsigned spelling of a colour are accepted: -1 and
                    // 4294967295 store the same 0xFFFFFFFF.
                    if (n < INT32_MIN || n > UINT32_MAX)
                        return QString::fromUtf8("%1 : couleur hors limites").arg(name);
                    s.*m = uint32_t(n);
                } else if (f->info.kind == FieldKind::Color) {
                    // Colour rows carry 0, 0 as limits, so they are checked against the range of
                    // an int; the general test below would refuse every colour but 0.
                    if (n < INT32_MIN || n > INT32_MAX)
                        return QString::fromUtf8("%1 : couleur hors limites").arg(name);
                    s.*m = int(n);
                } else {
                    // Out of range is an error here, not a clamp: "repet" set to 0 is refused with
                    // its limits 1 and 10, whereas the same 0 in a file loads as 1.
                    if (n < f->info.minimum || n > f->info.maximum)
                        return QString::fromUtf8("%1 doit être entre %2 et %3")
                            .arg(name)
                            .arg(f->info.minimum)
                            .arg(f->info.maximum);
                    s.*m = int(n);
                }
            }
            return {};
        },
        f->member);
}

namespace {

// The mask rectangle's four sides, each its own key after the field's.
constexpr std::pair<const char*, float FloatRect::*> rectangleSides[] = {{" Left", &FloatRect::Left},
                                                                         {" Top", &FloatRect::Top},
                                                                         {" Right", &FloatRect::Right},
                                                                         {" Bottom", &FloatRect::Bottom}};

} // namespace

// The caller's `field` supplies the keys and the storage rule, while the row found by name
// supplies the member. Fields with neither key nor item keys are skipped without error.
void writeField(IniStorage& storage, const QString& section, const FieldInfo& field, const FrameSettings& s) {
    const Field* f = find(QLatin1String(field.name));
    if (!f || (!field.key && field.itemKeys.empty()))
        return; // not stored
    const auto path = [&](const QString& key) { return section + '\\' + key; };
    // A value back at its default has its key deleted rather than just skipped. Otherwise an
    // earlier value left in the storage, say an old "format final", would come back at the next
    // load. The rule needs a row with a key of its own, not item keys.
    if (field.stored == Stored::UnlessDefault &&
        fieldValue(s, QLatin1String(field.name)) == fieldValue(FrameSettings(), QLatin1String(field.name))) {
        storage.deleteValue(path(QLatin1String(field.key)));
        return;
    }
    std::visit(
        [&](auto m) {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, bool>) {
                storage.writeBoolean(path(QLatin1String(field.key)), s.*m);
            } else if constexpr (std::is_same_v<T, QString>) {
                storage.writeString(path(QLatin1String(field.key)), s.*m);
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                // Written signed to fit the storage's integers; readField casts back, so the 32
                // bits survive the round trip.
                storage.writeInteger(path(QLatin1String(field.key)), int32_t(s.*m));
            } else if constexpr (std::is_same_v<T, FontSettings>) {
                writeFont(storage, path(QLatin1String(field.key)), s.*m);
            } else if constexpr (std::is_same_v<T, FloatRect>) {
                // Four keys, formed from the field's key and a side: "rectlayer Left", "rectlayer
                // Top" and so on.
                for (const auto& [suffix, side] : rectangleSides)
                    storage.writeFloat(path(QLatin1String(field.key) + QLatin1String(suffix)), (s.*m).*side);
            } else if (!field.itemKeys.empty()) {
                // Each item is written, not only the chosen one, so that no old true value
                // remains. A posexif of 1 gives false, true, false; -1 gives false for the three.
                for (size_t i = 0; i < field.itemKeys.size(); ++i)
                    storage.writeBoolean(path(QLatin1String(field.itemKeys[i])), s.*m == int(i));
            } else {
                // Reached by plain numbers, colours and the lists, whose index is stored under one
                // key.
                storage.writeInteger(path(QLatin1String(field.key)), s.*m);
            }
        },
        f->member);
}

// A key missing from the file gives the default of a fresh FrameSettings for booleans, numbers,
// colours, choices and the rectangle. Fonts differ: readFont keeps what `s` already holds for each
// missing property, so the caller's starting value matters there.
void readField(const IniStorage& storage, const QString& section, const FieldInfo& field, FrameSettings& s) {
    const Field* f = find(QLatin1String(field.name));
    if (!f || (!field.key && field.itemKeys.empty()))
        return; // not stored
    static const FrameSettings defaults{};
    const auto path = [&](const QString& key) { return section + '\\' + key; };
    std::visit(
        [&](auto m) {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, bool>) {
                s.*m = storage.readBoolean(path(QLatin1String(field.key)), defaults.*m);
            } else if constexpr (std::is_same_v<T, QString>) {
                // No default is passed for texts, so a missing key gives whatever readString
                // returns for it.
                s.*m = storage.readString(path(QLatin1String(field.key)));
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                s.*m = TColor32(storage.readInteger(path(QLatin1String(field.key)), int32_t(defaults.*m)));
            } else if constexpr (std::is_same_v<T, FontSettings>) {
                readFont(storage, path(QLatin1String(field.key)), s.*m);
            } else if constexpr (std::is_same_v<T, FloatRect>) {
                for (const auto& [suffix, side] : rectangleSides)
                    (s.*m).*side = storage.readFloat(path(QLatin1String(field.key) + QLatin1String(suffix)),
                                                     (defaults.*m).*side);
            } else if (!field.itemKeys.empty()) {
                // Items are set one by one: a true item unchecks the others of
                // its group, a false one unchecks only itself.
                int& group = s.*m;
                // With posexif at 0 and the file holding false, true, false, the first item clears
                // the group to -1, the second sets 1 and the third leaves it, since it is not the
                // current one. If several items are true, the last wins. A missing key counts as
                // true for the default item, so a partly written group can end on the default.
                for (int i = 0; i < int(field.itemKeys.size()); ++i) {
                    if (storage.readBoolean(path(QLatin1String(field.itemKeys[size_t(i)])), i == defaults.*m))
                        group = i;
                    else if (group == i)
                        group = -1;
                }
            } else {
                // A number is pulled to the nearest limit: 12000 for "taillecadre" loads as 9999.
                // A list index out of range returns to the default instead, because the nearest
                // entry would be an unrelated choice. Colours are taken as they stand.
                const int v = storage.readInteger(path(QLatin1String(field.key)), defaults.*m);
                if (field.kind == FieldKind::Integer)
                    s.*m = std::clamp(v, field.minimum, field.maximum);
                else if (field.kind == FieldKind::RadioIndex) // a list
                    s.*m = v >= field.minimum && v <= field.maximum ? v : defaults.*m;
                else
                    s.*m = v;
            }
        },
        f->member);
}

} // namespace bordalys
