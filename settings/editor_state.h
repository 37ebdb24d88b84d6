#pragma once
// What a settings load touches in the frame editor besides the fields: the
// load flag, the remembered maximum size, the fill tile and the enabled or
// shown state of the controls that depend on the loaded values. The editor
// window mirrors this state onto its controls; the batch run and the
// command-line tool use it without any window.

#include "settings/frame_settings.h"

#include <QImage>
#include <QString>

namespace bordalys {

struct EditorControls {
    bool masqueoptEnabled = false;        // group "Options du Masque"
    bool posexifEnabled = false;          // follows infosexifs
    bool postxt2Enabled = false;          // only for aligntxt2 "Position fixe"
    bool ombreexterneEnabled = true;      // off for "Image Flou  "
    bool cadrecolorEnabled = true;        // off for "Image Flou  "
    bool resamplerListEnabled = true;     // ResamplerClassNamesList
    bool kernelListsEnabled = true;       // KernelClassNamesList and KernelModeList
    bool sauvegarderMotifEnabled = false; // menu "Sauvegarder le motif"
    bool motifpathVisible = false;        // motifpath and its label motiftext
    QString motiftextCaption = QStringLiteral("Chemin du motif");
    // Set by the editor's own rules only, never by a load.
    bool troisdEnabled = true;  // off once "Image Flou  " is chosen
    bool suplEnabled = true;    // off once "Image Flou  " is chosen
    bool selectEnabled = false; // the mask selection button `select`

    bool operator==(const EditorControls&) const = default;
};

struct EditorState {
    FrameSettings settings;
    EditorControls controls;
    // True while a settings source is being applied; the renderer draws
    // nothing meanwhile.
    bool chargementencours = false;
    // The maximum size last typed or loaded, restored before cropping.
    int taillemaxuser = 0;
    // The fill tile of the frame band (24-bit: Format_RGB32).
    QImage motifremp;
};

} // namespace bordalys
