#include "settings/settings_io.h"

#include "settings/font_storage.h"
#include "settings/frame_types.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace bordalys {
namespace {

QString key(const char* name) {
    return frameSection + '\\' + QLatin1String(name);
}

// A field's key, from the field table: loading and saving spell it alike.
template <class T> QString keyOf(T FrameSettings::*member) {
    // A null key marks a field that has no place in the file; asking for it is a programming
    // error, hence logic_error and not a message for the user.
    const char* k = fieldOf(member).key;
    if (!k)
        throw std::logic_error("a field that is not stored has no key");
    return key(k);
}

// Source of the fallback for missing keys, so a field's default is stated only in FrameSettings.
const FrameSettings defaults{};

using BoolField = bool FrameSettings::*;

class Reader {
public:
    explicit Reader(const IniStorage& storage) : storage_(storage) {}

    // A run of fields read one after the other, each as its kind reads.
    void fields(std::initializer_list<const char*> names, FrameSettings& s) const {
        for (const char* name : names) {
            const FieldInfo* field = findField(QLatin1String(name));
            if (!field)
                throw std::logic_error(std::string("the load names no field ") + name);
            readField(storage_, frameSection, *field, s);
        }
    }

    // A value the storage lacks takes the field's default.
    bool boolean(BoolField f) const { return storage_.readBoolean(keyOf(f), defaults.*f); }
    QString text(QString FrameSettings::*f) const { return storage_.readString(keyOf(f)); }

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

private:
    const IniStorage& storage_;
};

// Stores the path before calling the hook, which therefore sees the new one. An unchanged path
// calls nothing.
void setMotifpath(EditorState& state, const QString& path, const LoadHooks& hooks) {
    if (state.settings.motifpath == path)
        return;
    state.settings.motifpath = path;
    if (hooks.motifpathChanged)
        hooks.motifpathChanged(state);
}

QImage solidTile(int size, TColor32 color) {
    QImage tile(size, size, QImage::Format_RGB32);
    // The alpha byte is forced to FF, so a transparent frame colour still gives an opaque tile.
    tile.fill(color | 0xFF000000u);
    return tile;
}

// The load runs in a fixed order, since a failing value stops it with the
// earlier values applied and the later ones untouched, and some steps apply a
// rule between their reads. A plain field is read in a run of its step by its
// kind's reader (readField); a new one goes into the run where a file holds it.

void readGeneral(const Reader& r, FrameSettings& s) {
    using FS = FrameSettings;
    r.fields({"taillemax", "taillecadre"}, s);
    // The two shadow sides are one radio group, applied key by key, so that a
    // value that stops the load leaves the side read before it applied.
    s.ombredroite = r.boolean(&FS::ombredroite);
    if (s.ombredroite)
        s.ombregauche = false;
    s.ombregauche = r.boolean(&FS::ombregauche);
    if (s.ombregauche)
        s.ombredroite = false;
    r.fields({"ombreexterne", "typecadre", "infosexifs", "posexif", "aligntxt2", "textelis", "troisd",
              "intens", "repet", "formatfinal"},
             s);
}

void readMotifpath(const Reader& r, EditorState& state, const LoadHooks& hooks) {
    setMotifpath(state, {}, hooks);
    if (frameType(state.settings).hasPicture())
        setMotifpath(state, r.text(&FrameSettings::motifpath), hooks);
}

void readMaskOptions(const Reader& r, EditorState& state) {
    state.controls.masqueoptEnabled = frameType(state.settings).picture == BandPicture::Mask;
    r.fields({"masquescale", "maskeffect", "alpha", "colormasque", "rectlayer"}, state.settings);
}

void readLinesTextsAndColours(const Reader& r, FrameSettings& s) {
    r.fields({"lis1", "lis2", "lis2pos", "lis3", "tailleombre", "supl", "tailleko", "signature", "titre",
              "titre2", "fonttitre", "fonttitre2", "fontsignature", "couleurcadre32", "lis1color",
              "lis2color", "lis3color", "ombrecolor"},
             s);
}

void readAlignments(const Reader& r, FrameSettings& s) {
    using FS = FrameSettings;
    r.alignmentGroup({&FS::texteg, &FS::textec, &FS::texted}, s);
    r.alignmentGroup({&FS::texte2g, &FS::texte2c, &FS::texte2d}, s);
}

void readSecondLinePosition(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    r.fields({"postxt2"}, s);
    state.controls.postxt2Enabled = s.aligntxt2 == 3;
    if (!state.controls.postxt2Enabled)
        s.postxt2 = 0;
}

void readResampling(const Reader& r, EditorState& state) {
    FrameSettings& s = state.settings;
    r.fields({"ResamplerClassNamesList", "KernelClassNamesList", "KernelModeList"}, s);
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
    r.fields({"convsrgb"}, state.settings);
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
    // Set for the whole load, hooks included, and cleared on both ways out; otherwise a failed
    // load would leave the state marked as loading.
    state.chargementencours = true;
    try {
        loadSteps(storage, state, hooks);
    } catch (...) {
        state.chargementencours = false;
        throw;
    }
    state.chargementencours = false;
    // Reached only by a complete load; after an error taillemaxuser keeps its former value.
    state.taillemaxuser = state.settings.taillemax;
}

bool enregistrevaleurs(IniStorage& storage, const FrameSettings& s) {
    IniStorage::DeferredFlush once(storage);
    for (const FieldInfo& field : frameSettingsFields())
        writeField(storage, frameSection, field, s);
    return storage.flush();
}

} // namespace bordalys
