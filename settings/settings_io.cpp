#include "settings/settings_io.h"

#include "settings/font_storage.h"
#include "settings/frame_types.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace bordalys {
namespace {

QString key(const char* name) {
    return frameSection + '\\' + QLatin1String(name);
}

// A field's key, from the field table: loading and saving spell it alike.
template <class T> QString keyOf(T FrameSettings::*member) {
    const char* k = fieldOf(member).key;
    if (!k)
        throw std::logic_error("a field that is not stored has no key");
    return key(k);
}

// The values that are not controls, with their own keys.
constexpr std::array<const char*, 4> rectlayerKeys{"rectlayer Left", "rectlayer Top", "rectlayer Right",
                                                   "rectlayer Bottom"};
constexpr std::array<const char*, 3> fontKeys{"font titre", "font titre2", "font signature"};

const FrameSettings defaults{};

float FloatRect::*const rectlayerSides[] = {&FloatRect::Left, &FloatRect::Top, &FloatRect::Right,
                                            &FloatRect::Bottom};
FontSettings FrameSettings::*const fonts[] = {&FrameSettings::fonttitre, &FrameSettings::fonttitre2,
                                              &FrameSettings::fontsignature};

using IntField = int FrameSettings::*;
using BoolField = bool FrameSettings::*;

class Reader {
public:
    explicit Reader(const IniStorage& storage) : storage_(storage) {}

    // A value the storage lacks takes the field's default.
    int integer(IntField f) const { return storage_.readInteger(keyOf(f), defaults.*f); }
    bool boolean(BoolField f) const { return storage_.readBoolean(keyOf(f), defaults.*f); }
    QString text(QString FrameSettings::*f) const { return storage_.readString(keyOf(f)); }
    TColor32 color32(uint32_t FrameSettings::*f) const {
        return TColor32(storage_.readInteger(keyOf(f), int32_t(defaults.*f)));
    }
    float real(const char* k, float def) const { return storage_.readFloat(key(k), def); }

    // Brought within the bounds of its control.
    int bounded(IntField f) const {
        const FieldInfo& info = fieldOf(f);
        return std::clamp(integer(f), info.minimum, info.maximum);
    }
    // An index into a list; one the list does not have takes the default.
    int listIndex(IntField f) const {
        const FieldInfo& info = fieldOf(f);
        const int v = integer(f);
        return v >= info.minimum && v <= info.maximum ? v : defaults.*f;
    }

    // Items are set one by one: a true item unchecks the others of its group,
    // a false one unchecks only itself. The last true item wins; with none
    // true, no item is checked (-1).
    void radioGroup(IntField f, FrameSettings& s) const {
        const auto keys = fieldOf(f).itemKeys;
        int& group = s.*f;
        for (int i = 0; i < int(keys.size()); ++i) {
            if (storage_.readBoolean(key(keys[size_t(i)]), i == defaults.*f))
                group = i;
            else if (group == i)
                group = -1;
        }
    }

    // A true value puts its button down and the other two up; a false value
    // never releases a button.
    void alignmentGroup(std::array<BoolField, 3> buttons, FrameSettings& s) const {
        for (size_t i = 0; i < 3; ++i) {
            if (!boolean(buttons[i]))
                continue;
            for (size_t j = 0; j < 3; ++j)
                s.*buttons[j] = (i == j);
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
    using FS = FrameSettings;
    s.taillemax = r.bounded(&FS::taillemax);
    s.taillecadre = r.bounded(&FS::taillecadre);
    // The two shadow sides are one radio group, applied key by key, so that a
    // value that stops the load leaves the side read before it applied.
    s.ombredroite = r.boolean(&FS::ombredroite);
    if (s.ombredroite)
        s.ombregauche = false;
    s.ombregauche = r.boolean(&FS::ombregauche);
    if (s.ombregauche)
        s.ombredroite = false;
    s.ombreexterne = r.boolean(&FS::ombreexterne);
    r.radioGroup(&FS::typecadre, s);
    s.infosexifs = r.boolean(&FS::infosexifs);
    r.radioGroup(&FS::posexif, s);
    r.radioGroup(&FS::aligntxt2, s);
    s.textelis = r.boolean(&FS::textelis);
    s.troisd = r.boolean(&FS::troisd);
    s.intens = r.bounded(&FS::intens);
    s.repet = r.bounded(&FS::repet);
    s.formatfinal = r.listIndex(&FS::formatfinal);
}

void readMotifpath(const Reader& r, EditorState& state, const LoadHooks& hooks) {
    setMotifpath(state, {}, hooks);
    if (frameType(state.settings).hasPicture())
        setMotifpath(state, r.text(&FrameSettings::motifpath), hooks);
}

void readMaskOptions(const Reader& r, EditorState& state) {
    using FS = FrameSettings;
    FrameSettings& s = state.settings;
    state.controls.masqueoptEnabled = frameType(s).picture == BandPicture::Mask;
    s.masquescale = r.boolean(&FS::masquescale);
    r.radioGroup(&FS::maskeffect, s);
    s.alpha = r.bounded(&FS::alpha);
    s.colormasque = r.integer(&FS::colormasque);
    for (size_t i = 0; i < rectlayerKeys.size(); ++i)
        s.rectlayer.*rectlayerSides[i] = r.real(rectlayerKeys[i], defaults.rectlayer.*rectlayerSides[i]);
}

void readLinesTextsAndColours(const Reader& r, FrameSettings& s) {
    using FS = FrameSettings;
    s.lis1 = r.bounded(&FS::lis1);
    s.lis2 = r.bounded(&FS::lis2);
    s.lis2pos = r.bounded(&FS::lis2pos);
    s.lis3 = r.bounded(&FS::lis3);
    s.tailleombre = r.bounded(&FS::tailleombre);
    s.supl = r.bounded(&FS::supl);
    s.tailleko = r.bounded(&FS::tailleko);
    s.signature = r.text(&FS::signature);
    s.titre = r.text(&FS::titre);
    s.titre2 = r.text(&FS::titre2);
    for (size_t i = 0; i < fontKeys.size(); ++i)
        readFont(r.storage(), key(fontKeys[i]), s.*fonts[i]);
    s.couleurcadre32 = r.color32(&FS::couleurcadre32);
    s.lis1color = r.integer(&FS::lis1color);
    s.lis2color = r.integer(&FS::lis2color);
    s.lis3color = r.integer(&FS::lis3color);
    s.ombrecolor = r.integer(&FS::ombrecolor);
}

void readAlignments(const Reader& r, FrameSettings& s) {
    using FS = FrameSettings;
    r.alignmentGroup({&FS::texteg, &FS::textec, &FS::texted}, s);
    r.alignmentGroup({&FS::texte2g, &FS::texte2c, &FS::texte2d}, s);
}

void readSecondLinePosition(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    s.postxt2 = r.bounded(&FrameSettings::postxt2);
    state.controls.postxt2Enabled = s.aligntxt2 == 3;
    if (!state.controls.postxt2Enabled)
        s.postxt2 = 0;
}

void readResampling(const Reader& r, EditorState& state) {
    using FS = FrameSettings;
    FrameSettings& s = state.settings;
    s.ResamplerClassNamesList = r.listIndex(&FS::ResamplerClassNamesList);
    s.KernelClassNamesList = r.listIndex(&FS::KernelClassNamesList);
    s.KernelModeList = r.listIndex(&FS::KernelModeList);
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
    state.settings.convsrgb = r.boolean(&FrameSettings::convsrgb);
    if (auto tile = fillTileAfterLoad(state.settings))
        state.motifremp = *tile;
    if (frameType(state.settings).picture == BandPicture::Mask) {
        if (hooks.loadMask)
            hooks.loadMask(state);
        state.controls.masqueoptEnabled = true;
    }
}

} // namespace

void applyTypeRules(EditorState& state) {
    FrameSettings& s = state.settings;
    EditorControls& c = state.controls;
    const FrameType& type = frameType(s);
    const bool flou = type.bandBlursPhoto;
    if (flou)
        s.ombreexterne = true;
    c.ombreexterneEnabled = !flou;
    c.cadrecolorEnabled = !flou;

    c.sauvegarderMotifEnabled = type.hasPicture();
    c.motifpathVisible = type.hasPicture();
    if (type.hasPicture())
        c.motiftextCaption = type.pictureCaption;
}

std::optional<QImage> fillTileAfterLoad(const FrameSettings& s) {
    switch (frameType(s).tileAfterLoad) {
    case LoadedFillTile::Small:
        return solidTile(8, s.couleurcadre32);
    case LoadedFillTile::BandSized:
        return s.taillecadre > 0 ? solidTile(s.taillecadre, s.couleurcadre32) : QImage();
    case LoadedFillTile::Kept:
        break;
    }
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
    using FS = FrameSettings;
    IniStorage::DeferredFlush once(storage);
    const auto integer = [&](IntField f) { storage.writeInteger(keyOf(f), s.*f); };
    const auto boolean = [&](BoolField f) { storage.writeBoolean(keyOf(f), s.*f); };
    const auto text = [&](QString FS::*f) { storage.writeString(keyOf(f), s.*f); };
    const auto radio = [&](IntField f) {
        const auto keys = fieldOf(f).itemKeys;
        for (size_t i = 0; i < keys.size(); ++i)
            storage.writeBoolean(key(keys[i]), s.*f == int(i));
    };

    integer(&FS::taillemax);
    integer(&FS::taillecadre);
    integer(&FS::lis1);
    integer(&FS::lis2);
    integer(&FS::lis2pos);
    integer(&FS::lis3);
    integer(&FS::tailleombre);
    integer(&FS::supl);
    boolean(&FS::ombredroite);
    boolean(&FS::ombregauche);
    integer(&FS::tailleko);
    boolean(&FS::ombreexterne);
    radio(&FS::typecadre);
    boolean(&FS::infosexifs);
    radio(&FS::posexif);
    boolean(&FS::textelis);
    boolean(&FS::texteg);
    boolean(&FS::textec);
    boolean(&FS::texted);
    boolean(&FS::texte2g);
    boolean(&FS::texte2c);
    boolean(&FS::texte2d);
    radio(&FS::aligntxt2);
    integer(&FS::postxt2);
    boolean(&FS::masquescale);
    radio(&FS::maskeffect);
    integer(&FS::alpha);
    integer(&FS::colormasque);
    for (size_t i = 0; i < rectlayerKeys.size(); ++i)
        storage.writeFloat(key(rectlayerKeys[i]), s.rectlayer.*rectlayerSides[i]);
    text(&FS::signature);
    text(&FS::titre);
    text(&FS::titre2);
    for (size_t i = 0; i < fontKeys.size(); ++i)
        writeFont(storage, key(fontKeys[i]), s.*fonts[i]);
    storage.writeInteger(keyOf(&FS::couleurcadre32), int32_t(s.couleurcadre32));
    integer(&FS::lis1color);
    integer(&FS::lis2color);
    integer(&FS::lis3color);
    integer(&FS::ombrecolor);
    integer(&FS::ResamplerClassNamesList);
    integer(&FS::KernelClassNamesList);
    integer(&FS::KernelModeList);
    boolean(&FS::troisd);
    integer(&FS::intens);
    integer(&FS::repet);
    text(&FS::motifpath);
    // A later addition, written only when on (and its key dropped when off),
    // so that a set without it is written as it always was.
    if (s.convsrgb)
        boolean(&FS::convsrgb);
    else
        storage.deleteValue(keyOf(&FS::convsrgb));
    // The same for the final format: written when chosen, its key dropped for "Aucun".
    if (s.formatfinal != 0)
        integer(&FS::formatfinal);
    else
        storage.deleteValue(keyOf(&FS::formatfinal));
    return storage.flush();
}

} // namespace bordalys
