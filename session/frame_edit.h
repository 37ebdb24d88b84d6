#pragma once
// The frame being edited: the editor's state (settings, control states, fill
// tile), the pattern and mask pictures, the selection button, the scaled
// photo kept between renders and the last render.

#include "render/dessine.h"
#include "render/scaled_photo_cache.h"
#include "settings/editor_state.h"

#include <QObject>
#include <functional>

namespace bordalys {

class FrameEdit : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const EditorState& editor() const { return editor_; }
    const FrameSettings& settings() const { return editor_.settings; }
    void setSettings(const FrameSettings& settings);
    // Changes some fields in place: one settingsChanged for the whole edit.
    void editSettings(const std::function<void(FrameSettings&)>& edit);
    int taillemaxuser() const { return editor_.taillemaxuser; }
    void setTaillemaxuser(int size);
    // The enabled or shown state of the editor's controls that depend on the
    // values (the frame type, infosexifs, aligntxt2, the resampler).
    const EditorControls& controls() const { return editor_.controls; }
    // Takes a state over, telling what changed.
    void adoptEditorState(EditorState state);

    const Bitmap32& motifimage() const { return motifimage_; } // pattern picture
    const MaskLayer& masklayer() const { return masklayer_; }
    void setMasklayer(const MaskLayer& layer);
    // The mask selection button `select` is down: the mask stays a layer.
    bool selectDown() const { return selectDown_; }
    void setSelectDown(bool down);
    // The editor window is shown: opening a photo then renders at once.
    bool editorVisible() const { return editorVisible_; }
    void setEditorVisible(bool visible);
    QString editorCaption() const { return editorCaption_; }
    void setEditorCaption(const QString& caption);

    // The last render: the result image and what came with it.
    const RenderResult& last() const { return last_; }
    const ScaledPhotoCache& scaledPhotos() const { return scaled_; }
    // Whether renders keep the scaled photo for the next one (the default).
    bool keepsScaledPhotos() const { return keepScaled_; }
    void setKeepScaledPhotos(bool keep);
    // Whether renders are for a screen (the editor's): the photo then goes
    // into sRGB before it is framed.
    void setRendersForScreen(bool on) { rendersForScreen_ = on; }
    bool rendersForScreen() const { return rendersForScreen_; }
    // Takes a render's result over: the rewritten maximum size, mask place
    // and fill tile with it.
    void adoptRender(RenderResult r);

signals:
    void rendered();
    void editorCaptionChanged(const QString& caption);
    void settingsChanged();
    void taillemaxuserChanged(int size);
    void masklayerChanged();
    void selectDownChanged(bool down);
    void editorVisibleChanged(bool visible);
    void controlsChanged();

private:
    // The session's loads, opening and the editor's controls change the
    // state in place, then tell what changed in their own order.
    friend class Session;

    // The settings with what a load touches (fill tile, load flag,
    // remembered maximum size, control states).
    EditorState editor_;
    Bitmap32 motifimage_;
    MaskLayer masklayer_;
    bool selectDown_ = false;
    bool editorVisible_ = false;
    RenderResult last_;
    // The scaled photo of the last renders, reused while the photo, its
    // scaled size and the resampler stay.
    ScaledPhotoCache scaled_;
    bool keepScaled_ = true;
    bool rendersForScreen_ = false;
    QString editorCaption_ = "Bordalys";
};

} // namespace bordalys
