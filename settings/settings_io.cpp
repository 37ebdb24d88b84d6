#include "settings/settings_io.h"

#include "settings/font_storage.h"

#include <algorithm>
#include <array>

namespace bordalys {
namespace {

QString key(const char* name) {
    return frameSection + '\\' + QLatin1String(name);
}

constexpr std::array<const char*, 5> typecadreKeys{"simple", "flou", "motif", "interne", "mask"};
constexpr std::array<const char*, 3> posexifKeys{"infosexif pos gauche", "infosexif pos droite",
                                                 "infosexif pos bas"};
constexpr std::array<const char*, 4> aligntxt2Keys{"texte2 align supl", "texte2 align bas", "texte2 suite",
                                                   "texte2 pos fixe"};
constexpr std::array<const char*, 2> maskeffectKeys{"transparence", "modulation"};
constexpr std::array<const char*, 4> rectlayerKeys{"rectlayer Left", "rectlayer Top", "rectlayer Right",
                                                   "rectlayer Bottom"};
constexpr std::array<const char*, 3> fontKeys{"font titre", "font titre2", "font signature"};

const FrameSettings defaults{};

float FloatRect::*const rectlayerSides[] = {&FloatRect::Left, &FloatRect::Top, &FloatRect::Right,
                                            &FloatRect::Bottom};
FontSettings FrameSettings::*const fonts[] = {&FrameSettings::fonttitre, &FrameSettings::fonttitre2,
                                              &FrameSettings::fontsignature};

// The bounds of a control, from the field table.
int clampToField(const char* field, int value) {
    const FieldInfo* info = findField(QLatin1String(field));
    return std::clamp(value, info->minimum, info->maximum);
}

class Reader {
public:
    explicit Reader(const IniStorage& storage) : storage_(storage) {}

    int integer(const char* k, int def) const { return storage_.readInteger(key(k), def); }
    int bounded(const char* k, const char* field, int def) const {
        return clampToField(field, integer(k, def));
    }
    bool boolean(const char* k, bool def) const { return storage_.readBoolean(key(k), def); }
    QString text(const char* k) const { return storage_.readString(key(k)); }
    float real(const char* k, float def) const { return storage_.readFloat(key(k), def); }

    // An index into a list; one the list does not have takes the default.
    int listIndex(const char* k, const char* field, int def) const {
        const int v = integer(k, def);
        return clampToField(field, v) == v ? v : def;
    }

    // Items are set one by one: a true item unchecks the others of its group,
    // a false one unchecks only itself. The last true item wins; with none
    // true, no item is checked (-1).
    template <size_t N> void radioGroup(const std::array<const char*, N>& keys, int& group, int def) const {
        for (int i = 0; i < int(N); ++i) {
            if (boolean(keys[size_t(i)], i == def))
                group = i;
            else if (group == i)
                group = -1;
        }
    }

    // A true value puts its button down and the other two up; a false value
    // never releases a button.
    void alignmentGroup(const std::array<const char*, 3>& keys, std::array<bool*, 3> buttons,
                        std::array<bool, 3> defs) const {
        for (size_t i = 0; i < 3; ++i) {
            if (!boolean(keys[i], defs[i]))
                continue;
            for (size_t j = 0; j < 3; ++j)
                *buttons[j] = (i == j);
        }
    }

    const IniStorage& storage() const { return storage_; }

private:
    const IniStorage& storage_;
};

void setMotifpath(EditorState& state, const QString& path, const LoadHooks& hooks) {
    if (state.settings.motifpath == path)
        return;
    state.settings.motifpath = path;
    if (hooks.motifpathChanged)
        hooks.motifpathChanged(state);
}

QImage solidTile(int size, TColor32 color) {
    QImage tile(size, size, QImage::Format_RGB32);
    tile.fill(color | 0xFF000000u);
    return tile;
}

// The load runs in a fixed order, since a failing value stops it with the
// earlier values applied and the later ones untouched.

void readGeneral(const Reader& r, FrameSettings& s) {
    s.taillemax = r.bounded("taillemax", "taillemax", defaults.taillemax);
    s.taillecadre = r.bounded("taillecadre", "taillecadre", defaults.taillecadre);
    // The two shadow sides are one radio group, applied key by key, so that a
    // value that stops the load leaves the side read before it applied.
    s.ombredroite = r.boolean("ombre a droite", defaults.ombredroite);
    if (s.ombredroite) s.ombregauche = false;
    s.ombregauche = r.boolean("ombre a gauche", defaults.ombregauche);
    if (s.ombregauche) s.ombredroite = false;
    s.ombreexterne = r.boolean("ombre externe", defaults.ombreexterne);
    r.radioGroup(typecadreKeys, s.typecadre, defaults.typecadre);
    s.infosexifs = r.boolean("infosexif", defaults.infosexifs);
    r.radioGroup(posexifKeys, s.posexif, defaults.posexif);
    r.radioGroup(aligntxt2Keys, s.aligntxt2, defaults.aligntxt2);
    s.textelis = r.boolean("textelis", defaults.textelis);
    s.troisd = r.boolean("effet 3d", defaults.troisd);
    s.intens = r.bounded("intensite 3d", "intens", defaults.intens);
    s.repet = r.bounded("repetion 3D", "repet", defaults.repet);
}

void readMotifpath(const Reader& r, EditorState& state, const LoadHooks& hooks) {
    setMotifpath(state, {}, hooks);
    if (state.settings.isType(Motif) || state.settings.isType(Masque))
        setMotifpath(state, r.text("chemin motif"), hooks);
}

void readMaskOptions(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    state.controls.masqueoptEnabled = s.isType(Masque);
    s.masquescale = r.boolean("masquescale", defaults.masquescale);
    r.radioGroup(maskeffectKeys, s.maskeffect, defaults.maskeffect);
    s.alpha = r.bounded("alpha", "alpha", defaults.alpha);
    s.colormasque = r.integer("couleur transparence", defaults.colormasque);
    for (size_t i = 0; i < rectlayerKeys.size(); ++i)
        s.rectlayer.*rectlayerSides[i] = r.real(rectlayerKeys[i], defaults.rectlayer.*rectlayerSides[i]);
}

void readLinesTextsAndColours(const Reader& r, FrameSettings& s) {
    s.lis1 = r.bounded("liseret1", "lis1", defaults.lis1);
    s.lis2 = r.bounded("liseret2", "lis2", defaults.lis2);
    s.lis2pos = r.bounded("liseret2 position", "lis2pos", defaults.lis2pos);
    s.lis3 = r.bounded("liseret3", "lis3", defaults.lis3);
    s.tailleombre = r.bounded("tailleombre", "tailleombre", defaults.tailleombre);
    s.supl = r.bounded("margesupl", "supl", defaults.supl);
    s.tailleko = r.bounded("poids", "tailleko", defaults.tailleko);
    s.signature = r.text("signature");
    s.titre = r.text("texte titre");
    s.titre2 = r.text("texte titre2");
    for (size_t i = 0; i < fontKeys.size(); ++i)
        readFont(r.storage(), key(fontKeys[i]), s.*fonts[i]);
    s.couleurcadre32 = TColor32(r.integer("couleur cadre", int32_t(defaults.couleurcadre32)));
    s.lis1color = r.integer("couleur liseret1", defaults.lis1color);
    s.lis2color = r.integer("couleur liseret2", defaults.lis2color);
    s.lis3color = r.integer("couleur liseret3", defaults.lis3color);
    s.ombrecolor = r.integer("couleur ombre", defaults.ombrecolor);
}

void readAlignments(const Reader& r, FrameSettings& s) {
    r.alignmentGroup({"texteg", "textec", "texted"}, {&s.texteg, &s.textec, &s.texted},
                     {defaults.texteg, defaults.textec, defaults.texted});
    r.alignmentGroup({"texte2g", "texte2c", "texte2d"}, {&s.texte2g, &s.texte2c, &s.texte2d},
                     {defaults.texte2g, defaults.texte2c, defaults.texte2d});
}

void readSecondLinePosition(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    s.postxt2 = r.bounded("texte2 pos", "postxt2", defaults.postxt2);
    state.controls.postxt2Enabled = s.aligntxt2 == 3;
    if (!state.controls.postxt2Enabled)
        s.postxt2 = 0;
}


void readResampling(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    s.ResamplerClassNamesList =
        r.listIndex("filtre", "ResamplerClassNamesList", defaults.ResamplerClassNamesList);
    s.KernelClassNamesList = r.listIndex("algorithme", "KernelClassNamesList", defaults.KernelClassNamesList);
    s.KernelModeList = r.listIndex("mode", "KernelModeList", defaults.KernelModeList);
    state.controls.resamplerListEnabled = true;
    state.controls.kernelListsEnabled = s.ResamplerClassNamesList == 3;
}

void loadSteps(const IniStorage& storage, EditorState& state, const LoadHooks& hooks) {
    const Reader r(storage);
    readGeneral(r, state.settings);
    readMotifpath(r, state, hooks);
    readMaskOptions(r, state);
    state.controls.posexifEnabled = state.settings.infosexifs;
    readLinesTextsAndColours(r, state.settings);
    readAlignments(r, state.settings);
    readSecondLinePosition(r, state);
    applyTypeRules(state);
    readResampling(r, state);
    if (auto tile = fillTileAfterLoad(state.settings))
        state.motifremp = *tile;
    if (state.settings.isType(Masque)) {
        if (hooks.loadMask)
            hooks.loadMask(state);
        state.controls.masqueoptEnabled = true;
    }
}

} // namespace

void applyTypeRules(EditorState& state) {
    FrameSettings& s = state.settings;
    EditorControls& c = state.controls;
    const bool flou = s.isType(ImageFlou);
    if (flou)
        s.ombreexterne = true;
    c.ombreexterneEnabled = !flou;
    c.cadrecolorEnabled = !flou;

    const bool withPicture = s.isType(Motif) || s.isType(Masque);
    c.sauvegarderMotifEnabled = withPicture;
    c.motifpathVisible = withPicture;
    if (withPicture)
        c.motiftextCaption = s.isType(Motif) ? "Chemin du motif" : "Chemin du masque";
}

std::optional<QImage> fillTileAfterLoad(const FrameSettings& s) {
    if (s.isType(Simple) || s.isType(Interne) || s.isType(Masque))
        return solidTile(8, s.couleurcadre32);
    if (s.isType(Motif))
        return s.taillecadre > 0 ? solidTile(s.taillecadre, s.couleurcadre32) : QImage();
    return std::nullopt;
}

void chargevaleurs(const IniStorage& storage, EditorState& state, const LoadHooks& hooks) {
    state.chargementencours = true;
    try {
        loadSteps(storage, state, hooks);
    } catch (...) {
        state.chargementencours = false;
        throw;
    }
    state.chargementencours = false;
    state.taillemaxuser = state.settings.taillemax;
}

bool enregistrevaleurs(IniStorage& storage, const FrameSettings& s) {
    IniStorage::DeferredFlush once(storage);
    const auto integer = [&](const char* k, int v) { storage.writeInteger(key(k), v); };
    const auto boolean = [&](const char* k, bool v) { storage.writeBoolean(key(k), v); };
    const auto text = [&](const char* k, const QString& v) { storage.writeString(key(k), v); };
    const auto radio = [&](const auto& keys, int group) {
        for (size_t i = 0; i < keys.size(); ++i)
            boolean(keys[i], group == int(i));
    };

    integer("taillemax", s.taillemax);
    integer("taillecadre", s.taillecadre);
    integer("liseret1", s.lis1);
    integer("liseret2", s.lis2);
    integer("liseret2 position", s.lis2pos);
    integer("liseret3", s.lis3);
    integer("tailleombre", s.tailleombre);
    integer("margesupl", s.supl);
    boolean("ombre a droite", s.ombredroite);
    boolean("ombre a gauche", s.ombregauche);
    integer("poids", s.tailleko);
    boolean("ombre externe", s.ombreexterne);
    radio(typecadreKeys, s.typecadre);
    boolean("infosexif", s.infosexifs);
    radio(posexifKeys, s.posexif);
    boolean("textelis", s.textelis);
    boolean("texteg", s.texteg);
    boolean("textec", s.textec);
    boolean("texted", s.texted);
    boolean("texte2g", s.texte2g);
    boolean("texte2c", s.texte2c);
    boolean("texte2d", s.texte2d);
    radio(aligntxt2Keys, s.aligntxt2);
    integer("texte2 pos", s.postxt2);
    boolean("masquescale", s.masquescale);
    radio(maskeffectKeys, s.maskeffect);
    integer("alpha", s.alpha);
    integer("couleur transparence", s.colormasque);
    for (size_t i = 0; i < rectlayerKeys.size(); ++i)
        storage.writeFloat(key(rectlayerKeys[i]), s.rectlayer.*rectlayerSides[i]);
    text("signature", s.signature);
    text("texte titre", s.titre);
    text("texte titre2", s.titre2);
    for (size_t i = 0; i < fontKeys.size(); ++i)
        writeFont(storage, key(fontKeys[i]), s.*fonts[i]);
    integer("couleur cadre", int32_t(s.couleurcadre32));
    integer("couleur liseret1", s.lis1color);
    integer("couleur liseret2", s.lis2color);
    integer("couleur liseret3", s.lis3color);
    integer("couleur ombre", s.ombrecolor);
    integer("filtre", s.ResamplerClassNamesList);
    integer("algorithme", s.KernelClassNamesList);
    integer("mode", s.KernelModeList);
    boolean("effet 3d", s.troisd);
    integer("intensite 3d", s.intens);
    integer("repetion 3D", s.repet);
    text("chemin motif", s.motifpath);
    return storage.flush();
}

} // namespace bordalys
