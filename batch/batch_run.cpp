#include "batch/batch_run.h"

#include "exif/text_fields.h"

#include "settings/models.h"
#include "util/error.h"
#include "util/file_identity.h"

#include <QFileInfo>

namespace bordalys {

namespace {

void runWork(const BatchHooks& hooks, const std::function<void()>& work) {
    if (hooks.offload)
        hooks.offload(work);
    else
        work();
}

bool stopAsked(const BatchHooks& hooks) {
    return hooks.stopRequested && hooks.stopRequested();
}

// A folder standing at the output path is not a file there: saving onto it
// fails, and says so.
bool fileAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

const IniStorage& settingsFor(Session& session, const SettingsSource& source) {
    static const IniStorage none;
    if (source.places) {
        session.chargeparametres(source.places->exeDir, source.places->documentsDir);
        return session.stockage() ? *session.stockage() : none;
    }
    return source.file ? *source.file : none;
}

// showform2, the mask selection released, the pattern picture loaded, and
// the render, which runs where the hooks say.
void frame(Session& session, const BatchOptions& options, const IniStorage& settings,
           const BatchHooks& hooks) {
    showform2(session, options, settings);
    if (hooks.settingsLoaded)
        hooks.settingsLoaded(session);
    session.setSelectDown(false);
    session.loadPattern();
    // What is saved, even when the editor shows the render.
    const RenderJob job = session.outputRenderJob();
    RenderResult result;
    runWork(hooks, [&] { result = dessine(job.settings, job.inputs); });
    // A guarded render would leave the previous photo's result to be saved.
    enforce(result.rendered, "La photo n'a pas pu être encadrée.");
    session.finishRender(std::move(result));
}

// enregistrerfichier, with what it reads taken from the session first, so
// that the write may run anywhere. Unless `replace`, the file is created only
// where none stands, even one that another run wrote meanwhile: nullopt then.
std::optional<SaveOutcome> save(Session& session, const QString& output, bool replace,
                                const BatchHooks& hooks) {
    session.setOutputPath(output);
    const Bitmap32 result = session.last().result;
    const int tailleko = session.settings().tailleko;
    const QString source = session.photoPath();
    const SavedColour colour = session.savedColour();
    refuseOverwritingSource(source, output);
    std::optional<SaveOutcome> saved;
    runWork(hooks, [&] {
        saved = replace ? enregistrerfichier(result, tailleko, source, output, colour)
                        : saveFramedAsNewFile(result, tailleko, source, output, colour);
    });
    if (saved)
        session.setPhotoenregistree(true);
    return saved;
}

void saveAutomatically(Session& session, const BatchOptions& options, const IniStorage& settings,
                       const BatchHooks& hooks, PhotoOutcome& outcome) {
    if (stopAsked(hooks)) {
        outcome.state = PhotoState::Stopped;
        return;
    }
    QString target = outcome.output;
    frame(session, options, settings, hooks);
    // The user who chose a name was asked before overwriting.
    bool replace = options.remplacer;
    if (!options.remplacer && fileAt(target)) {
        const QString chosen = hooks.chooseExisting ? hooks.chooseExisting(target) : QString();
        if (chosen.isEmpty())
            return; // kept: skipped
        target = withJpgExtension(chosen);
        replace = true;
    }
    const std::optional<SaveOutcome> saved = save(session, target, replace, hooks);
    outcome.output = target;
    if (!saved)
        return; // written by someone else meanwhile: skipped
    outcome.state = PhotoState::Framed;
    outcome.quality = saved->quality;
}

void frameByHand(Session& session, const BatchOptions& options, const IniStorage& settings,
                 const BatchHooks& hooks, PhotoOutcome& outcome) {
    frame(session, options, settings, hooks);
    session.setPhotoenregistree(false);
    if (hooks.manual)
        hooks.manual();
    if (session.photoenregistree()) {
        outcome.state = PhotoState::Framed;
        outcome.output = session.outputPath();
    }
}

// The settings showform2 will frame the photo with, worked out on a copy
// before the photo is decoded, so that an automatic run decodes no more of
// it than the frame needs. A load that fails here fails again in showform2,
// which tells the photo's outcome; the full size meanwhile.
FramingSettings framingOf(const BatchOptions& options, const IniStorage& settings, const QString& photo,
                          const EditorState& start) {
    if (!options.autoenreg || options.fullDecode)
        return {};
    return [&options, &settings, photo, start](const EditorState&) -> std::optional<FrameSettings> {
        try {
            EditorState state = start;
            chargevaleurs(settings, state);
            if (!options.modele.isEmpty()) {
                if (!QFileInfo(options.modele).isFile())
                    return std::nullopt;
                loadModelFile(options.modele, state);
            }
            if (!options.forcemodele)
                chargevaleursphoto(photo, state);
            return state.settings;
        } catch (...) {
            return std::nullopt;
        }
    };
}

} // namespace

void showform2(Session& session, const BatchOptions& options, const IniStorage& settings) {
    session.chargevaleurs(settings);
    if (!options.modele.isEmpty()) {
        // An empty storage would frame every photo with the defaults, and the
        // mistyped name would go unnoticed.
        enforce(QFileInfo(options.modele).isFile(),
                QString::fromUtf8("Le modèle « %1 » est introuvable.").arg(options.modele));
        session.loadModel(options.modele);
        // A title with fields is written for every photo: it is kept; a
        // plain one belongs to the photo the model was made with.
        if (!options.usetext)
            session.editSettings([](FrameSettings& s) {
                if (!hasFields(s.titre))
                    s.titre.clear();
                if (!hasFields(s.titre2))
                    s.titre2.clear();
            });
    }
    // chargevaleursphoto, read as the editor reads any parameter file.
    if (const QString own = perPhotoFileName(session.photoPath());
        !options.forcemodele && QFileInfo(own).isFile())
        session.loadModel(own);
}

PhotoOutcome framePhoto(Session& session, const BatchOptions& options, const SettingsSource& source,
                        const QString& photo, const BatchHooks& hooks) {
    PhotoOutcome outcome;
    if (options.autoenreg)
        outcome.output = batchOutputPath(options.dest, photo, options.nom);
    if (options.autoenreg && !options.remplacer && !hooks.chooseExisting && fileAt(outcome.output))
        return outcome;
    try {
        const IniStorage& settings = settingsFor(session, source);
        session.setAutoorient(options.orientauto);
        session.initvaleurs();
        // The previous photo's pixels go before the next one is decoded.
        session.setCrop(CropData());
        // Read on copies, so that the decoding may run anywhere; the photo's
        // own parameters are left out when the model must win over them.
        const EditorState editor = session.editor();
        const Bitmap32 pattern = session.motifimage();
        const MaskLayer mask = session.masklayer();
        PreparedPhoto prepared;
        const FramingSettings framing = framingOf(options, settings, photo, editor);
        runWork(hooks, [&] {
            prepared = Session::preparePhoto(photo, editor, pattern, mask, options.orientauto,
                                             !options.forcemodele, framing);
        });
        session.adoptPhoto(std::move(prepared));
        if (options.autoenreg)
            saveAutomatically(session, options, settings, hooks, outcome);
        else
            frameByHand(session, options, settings, hooks, outcome);
    } catch (...) {
        outcome.state = PhotoState::Failed;
        outcome.message = errorText(std::current_exception());
    }
    if (hooks.photoDone)
        hooks.photoDone();
    return outcome;
}

void BatchCounts::add(PhotoState state) {
    switch (state) {
    case PhotoState::Framed:
        ++framed;
        break;
    case PhotoState::Skipped:
        ++skipped;
        break;
    case PhotoState::Failed:
        ++failed;
        break;
    case PhotoState::Stopped:
        stopped = true;
        break;
    }
}

BatchCounts runBatch(Session& session, const BatchOptions& options, const SettingsSource& settings,
                     const QStringList& photos, const BatchHooks& hooks,
                     const std::function<void(int, const PhotoOutcome*)>& progress) {
    BatchCounts counts;
    const qsizetype count = photos.size(); // taken once: the run frames what it was given
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i, nullptr);
        const PhotoOutcome outcome = framePhoto(session, options, settings, photos[i], hooks);
        counts.add(outcome.state);
        if (progress)
            progress(i, &outcome);
        if (counts.stopped || stopAsked(hooks)) {
            counts.stopped = true;
            break;
        }
    }
    return counts;
}

} // namespace bordalys
