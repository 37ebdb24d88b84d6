#include "editor/control_values.h"

#include "editor/editor_rules.h"
#include "settings/frame_types.h"
#include "settings/settings_io.h"

namespace bordalys {
namespace {

using Button = bool FrameSettings::*;

// The buttons of the groups of which exactly one is down, by name.
Button buttonNamed(const QString& name) {
    const FieldInfo* field = findField(name);
    if (!field || (field->control != Control::PairedRadio && field->control != Control::GroupToolButton))
        return nullptr;
    return booleanField(name);
}

QString nameOf(Button b) {
    return QString::fromLatin1(fieldOf(b).name);
}

// A button set true goes down and releases its group; set false, a button
// that is down gives way to the other of a pair, while of three the script
// must say which goes down instead.
QString pressOrRelease(FrameSettings& s, Button button, bool down) {
    if (down) {
        pressGroupButton(s, button);
        return {};
    }
    if (!(s.*button))
        return {};
    const auto others = groupOf(button);
    if (others.size() == 1) {
        pressGroupButton(s, others.front());
        return {};
    }
    QStringList names;
    for (Button b : others)
        names << nameOf(b) + "=true";
    return QString::fromUtf8("%1 : un bouton du groupe reste enfoncé ; enfoncez-en un autre (%2)")
        .arg(nameOf(button), names.join(QString::fromUtf8(" ou ")));
}

} // namespace

QString controlValueError(const QString& name, const QString& value) {
    FrameSettings given;
    if (const QString error = setFieldValue(given, name, value); !error.isEmpty())
        return error;
    const FieldInfo* field = findField(name);
    // A click always checks an item: no control leaves its group without one.
    if (field->kind == FieldKind::RadioIndex && fieldValue(given, name).toInt() < 0)
        return QString::fromUtf8("%1 doit être entre 0 et %2").arg(name).arg(field->maximum);
    // The colour boxes offer the standard colours and any colour of the
    // colour dialog, none of the system's.
    if (field->kind == FieldKind::Color) {
        const int color = fieldValue(given, name).toInt();
        if (color < 0 || color > 0xFFFFFF)
            return QString::fromUtf8("%1 attend une couleur 0xBBGGRR de 0 à 16777215, pas « %2 »")
                .arg(name, value);
    }
    return {};
}

QString changeControl(EditorState& state, const QString& name, const QString& value) {
    if (const QString error = controlValueError(name, value); !error.isEmpty())
        return error;
    FrameSettings given = state.settings;
    setFieldValue(given, name, value);

    FrameSettings& s = state.settings;
    if (name == "typecadre") {
        bool selectDown = false; // a script places no mask by hand
        typecadreChange(state, given.typecadre, selectDown);
    } else if (name == "cadrecolor") {
        cadrecolorChange(state, given.cadrecolor);
    } else if (name == "infosexifs") {
        infosexifsChange(state, given.infosexifs);
    } else if (name == "aligntxt2") {
        aligntxt2Change(state, given.aligntxt2);
    } else if (name == "ResamplerClassNamesList") {
        resamplerChange(state, given.ResamplerClassNamesList);
    } else if (const Button button = buttonNamed(name)) {
        FrameSettings changed = s;
        if (const QString error = pressOrRelease(changed, button, given.*button); !error.isEmpty())
            return error;
        s = changed;
    } else {
        s = given;
    }
    return {};
}

void applyControlLocks(EditorState& state) {
    FrameSettings& s = state.settings;
    const FrameType& type = frameType(s);
    if (type.bandBlursPhoto)
        s.supl = 0;
    if (type.photoUnderBand)
        s.ombreexterne = true;
    if (s.aligntxt2 != 3)
        s.postxt2 = 0;
    applyTypeRules(state);
    if (type.bandOverPhoto)
        state.controls.ombreexterneEnabled = false;
    state.controls.suplEnabled = !type.bandBlursPhoto;
    state.controls.postxt2Enabled = s.aligntxt2 == 3;
}

} // namespace bordalys
