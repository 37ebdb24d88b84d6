#include "settings/frame_settings.h"

#include "settings/frame_types.h"

#include <iterator>
#include <stdexcept>
#include <variant>

namespace bordalys {

const QStringList& typecadreItems() {
    static const QStringList items = [] {
        QStringList captions;
        for (const FrameType& t : frameTypes())
            captions << t.caption;
        return captions;
    }();
    return items;
}
const QStringList& posexifItems() {
    static const QStringList items{QString::fromUtf8("à gauche"), QString::fromUtf8("à droite"),
                                   QString::fromUtf8("en bas")};
    return items;
}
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

const QStringList& formatfinalItems() {
    static const QStringList items{"Aucun",        QString::fromUtf8("Carré 1:1"),
                                   "Portrait 4:5", "Paysage 5:4",
                                   "3:2",          "2:3",
                                   "16:9",         "9:16",
                                   "1.91:1",       "A4 portrait",
                                   "A4 paysage"};
    return items;
}

double formatfinalRatio(int index) {
    static const double ratios[] = {0,        1,        4.0 / 5, 5.0 / 4,     3.0 / 2,    2.0 / 3,
                                    16.0 / 9, 9.0 / 16, 1.91,    210.0 / 297, 297.0 / 210};
    return index >= 0 && index < int(std::size(ratios)) ? ratios[index] : 0.0;
}

namespace {

using Member = std::variant<int FrameSettings::*, bool FrameSettings::*, uint32_t FrameSettings::*,
                            QString FrameSettings::*>;

struct Field {
    FieldInfo info;
    Member member;
};

// The keys of the radio groups stored as one boolean per item; the frame
// types' are their descriptors'.
const std::vector<const char*>& typecadreKeys() {
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> k;
        for (const FrameType& t : frameTypes())
            k.push_back(t.key);
        return k;
    }();
    return keys;
}
constexpr const char* posexifKeys[] = {"infosexif pos gauche", "infosexif pos droite", "infosexif pos bas"};
constexpr const char* aligntxt2Keys[] = {"texte2 align supl", "texte2 align bas", "texte2 suite",
                                         "texte2 pos fixe"};
constexpr const char* maskeffectKeys[] = {"transparence", "modulation"};

const std::vector<Field>& fields() {
    using K = FieldKind;
    using FS = FrameSettings;
    static const std::vector<Field> table{
        {{"typecadre", K::RadioIndex, -1, int(frameTypes().size()) - 1, nullptr, typecadreKeys()},
         &FS::typecadre},
        {{"taillemax", K::Integer, 0, 9999, "taillemax"}, &FS::taillemax},
        {{"taillecadre", K::Integer, 0, 9999, "taillecadre"}, &FS::taillecadre},
        {{"supl", K::Integer, 0, 9999, "margesupl"}, &FS::supl},
        {{"cadrecolor", K::Color, 0, 0, nullptr}, &FS::cadrecolor}, // the editor's swatch, not stored
        {{"motifpath", K::Text, 0, 0, "chemin motif"}, &FS::motifpath},
        {{"infosexifs", K::Boolean, 0, 1, "infosexif"}, &FS::infosexifs},
        {{"posexif", K::RadioIndex, -1, 2, nullptr, posexifKeys}, &FS::posexif},
        {{"formatfinal", K::RadioIndex, 0, 10, "format final"}, &FS::formatfinal},
        {{"troisd", K::Boolean, 0, 1, "effet 3d"}, &FS::troisd},
        {{"intens", K::Integer, 0, 255, "intensite 3d"}, &FS::intens},
        {{"repet", K::Integer, 1, 10, "repetion 3D"}, &FS::repet},
        {{"lis1", K::Integer, 0, 9999, "liseret1"}, &FS::lis1},
        {{"lis2", K::Integer, 0, 9999, "liseret2"}, &FS::lis2},
        {{"lis2pos", K::Integer, 0, 9999, "liseret2 position"}, &FS::lis2pos},
        {{"lis3", K::Integer, 0, 9999, "liseret3"}, &FS::lis3},
        {{"lis1color", K::Color, 0, 0, "couleur liseret1"}, &FS::lis1color},
        {{"lis2color", K::Color, 0, 0, "couleur liseret2"}, &FS::lis2color},
        {{"lis3color", K::Color, 0, 0, "couleur liseret3"}, &FS::lis3color},
        {{"tailleombre", K::Integer, 0, 9999, "tailleombre"}, &FS::tailleombre},
        {{"ombrecolor", K::Color, 0, 0, "couleur ombre"}, &FS::ombrecolor},
        {{"ombredroite", K::Boolean, 0, 1, "ombre a droite"}, &FS::ombredroite},
        {{"ombregauche", K::Boolean, 0, 1, "ombre a gauche"}, &FS::ombregauche},
        {{"ombreexterne", K::Boolean, 0, 1, "ombre externe"}, &FS::ombreexterne},
        {{"tailleko", K::Integer, 0, 9999999, "poids"}, &FS::tailleko},
        {{"signature", K::Text, 0, 0, "signature"}, &FS::signature},
        {{"titre", K::Text, 0, 0, "texte titre"}, &FS::titre},
        {{"titre2", K::Text, 0, 0, "texte titre2"}, &FS::titre2},
        {{"texteg", K::Boolean, 0, 1, "texteg"}, &FS::texteg},
        {{"textec", K::Boolean, 0, 1, "textec"}, &FS::textec},
        {{"texted", K::Boolean, 0, 1, "texted"}, &FS::texted},
        {{"texte2g", K::Boolean, 0, 1, "texte2g"}, &FS::texte2g},
        {{"texte2c", K::Boolean, 0, 1, "texte2c"}, &FS::texte2c},
        {{"texte2d", K::Boolean, 0, 1, "texte2d"}, &FS::texte2d},
        {{"textelis", K::Boolean, 0, 1, "textelis"}, &FS::textelis},
        {{"aligntxt2", K::RadioIndex, -1, 3, nullptr, aligntxt2Keys}, &FS::aligntxt2},
        {{"postxt2", K::Integer, 0, 9999, "texte2 pos"}, &FS::postxt2},
        {{"maskeffect", K::RadioIndex, -1, 1, nullptr, maskeffectKeys}, &FS::maskeffect},
        {{"alpha", K::Integer, 0, 255, "alpha"}, &FS::alpha},
        {{"colormasque", K::Color, 0, 0, "couleur transparence"}, &FS::colormasque},
        {{"masquescale", K::Boolean, 0, 1, "masquescale"}, &FS::masquescale},
        {{"ResamplerClassNamesList", K::RadioIndex, 0, 3, "filtre"}, &FS::ResamplerClassNamesList},
        {{"KernelClassNamesList", K::RadioIndex, 0, 12, "algorithme"}, &FS::KernelClassNamesList},
        {{"KernelModeList", K::RadioIndex, 0, 2, "mode"}, &FS::KernelModeList},
        {{"couleurcadre32", K::Color32, 0, 0, "couleur cadre"}, &FS::couleurcadre32},
        {{"convsrgb", K::Boolean, 0, 1, "convsrgb"}, &FS::convsrgb},
    };
    return table;
}

const Field* find(const QString& name) {
    for (const Field& f : fields())
        if (name == QLatin1String(f.info.name))
            return &f;
    return nullptr;
}

const FieldInfo& findMember(const Member& member) {
    for (const Field& f : fields())
        if (f.member == member)
            return f.info;
    throw std::logic_error("a member of FrameSettings is missing from the field table");
}

bool parseBool(const QString& v, bool& out) {
    const QString u = v.trimmed().toLower();
    if (u == "true" || u == "1")
        return out = true, true;
    if (u == "false" || u == "0")
        return out = false, true;
    return false;
}

} // namespace

const std::vector<FieldInfo>& frameSettingsFields() {
    static const std::vector<FieldInfo> infos = [] {
        std::vector<FieldInfo> v;
        for (const Field& f : fields())
            v.push_back(f.info);
        return v;
    }();
    return infos;
}

const FieldInfo* findField(const QString& name) {
    const Field* f = find(name);
    return f ? &f->info : nullptr;
}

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

QString fieldValue(const FrameSettings& s, const QString& name) {
    const Field* f = find(name);
    if (!f)
        return {};
    return std::visit(
        [&](auto m) -> QString {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, bool>)
                return s.*m ? "TRUE" : "FALSE";
            else if constexpr (std::is_same_v<T, QString>)
                return s.*m;
            else if constexpr (std::is_same_v<T, uint32_t>)
                return QString::number(int32_t(s.*m));
            else
                return QString::number(s.*m);
        },
        f->member);
}

QString setFieldValue(FrameSettings& s, const QString& name, const QString& value) {
    const Field* f = find(name);
    if (!f)
        return QString::fromUtf8("champ inconnu : %1").arg(name);
    return std::visit(
        [&](auto m) -> QString {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, bool>) {
                bool b;
                if (!parseBool(value, b))
                    return QString::fromUtf8("%1 attend true ou false, pas « %2 »").arg(name, value);
                s.*m = b;
            } else if constexpr (std::is_same_v<T, QString>) {
                s.*m = value;
            } else {
                bool ok = false;
                const qlonglong n = value.trimmed().toLongLong(&ok);
                if (!ok)
                    return QString::fromUtf8("%1 attend un nombre entier, pas « %2 »").arg(name, value);
                if constexpr (std::is_same_v<T, uint32_t>) {
                    if (n < INT32_MIN || n > UINT32_MAX)
                        return QString::fromUtf8("%1 : couleur hors limites").arg(name);
                    s.*m = uint32_t(n);
                } else if (f->info.kind == FieldKind::Color) {
                    if (n < INT32_MIN || n > INT32_MAX)
                        return QString::fromUtf8("%1 : couleur hors limites").arg(name);
                    s.*m = int(n);
                } else {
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

} // namespace bordalys
