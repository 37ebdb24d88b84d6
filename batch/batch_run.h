#pragma once
// The batch run: each photo of a list opened, given the settings, the model
// and its own parameters, framed and saved under the naming rule, through
// the very session operations the windows drive. The batch window runs it
// with its dialogs and its waits; bordalys-cli runs it with none.
//
// A photo that fails (unreadable, model missing, destination unwritable) is
// recorded with its message and the run goes on with the next.

#include "batch/batch_options.h"
#include "session/session.h"

#include <functional>
#include <memory>
#include <optional>

namespace bordalys {

// Where each photo's settings come from (the first of the three loads).
struct SettingsSource {
    // The user's settings file, located and read again for every photo, as
    // the program does (chargeparametres).
    std::optional<StartUpPlaces> places;
    // Otherwise a settings file read once (the tool's --settings); neither:
    // the defaults.
    std::shared_ptr<const IniStorage> file;
};

// The settings, then the model (its titles emptied unless usetext), then the
// photo's own parameter file unless forcemodele: each load applies what its
// file holds, so the photo wins over the model and the model over the
// settings. A model that does not exist is an error, not a silent default.
void showform2(Session& session, const BatchOptions& options, const IniStorage& settings);

enum class PhotoState {
    Framed,  // saved (by the run, or by the user in manual mode)
    Skipped, // an existing file kept, or nothing saved by the user
    Failed,  // message says why
    Stopped, // a stop was asked before this photo's save: nothing written
};

struct PhotoOutcome {
    PhotoState state = PhotoState::Skipped;
    QString output;  // where the photo was saved, or would have been
    int quality = 0; // of an automatic save
    QString message; // of a failure
};

// What the caller of a run lends it. Every hook may be left empty.
struct BatchHooks {
    // Runs work, which touches no session, and returns once it is done,
    // rethrowing what it threw. The window runs it off its thread and keeps
    // its events flowing meanwhile; empty: inline.
    std::function<void(const std::function<void()>& work)> offload;
    // The stop flag, read before each automatic save and after each photo.
    std::function<bool()> stopRequested;
    // A file exists at `output` and remplacer is off: the name to save under
    // instead, or empty to keep the file. Empty hook: the file is kept
    // without even opening the photo, as there is nobody to ask.
    std::function<QString(const QString& output)> chooseExisting;
    // Once the photo is done, whatever happened to it.
    std::function<void()> photoDone;
    // Manual mode, the photo framed: returns once the user is done with it
    // (saved or not, with the editor's own commands).
    std::function<void()> manual;
    // After the settings, the model and the photo's own parameters, before
    // the render: the tool's --set values, which have the last word.
    std::function<void(Session&)> settingsLoaded;
};

// One photo, as one pass of the run's loop.
PhotoOutcome framePhoto(Session& session, const BatchOptions& options, const SettingsSource& settings,
                        const QString& photo, const BatchHooks& hooks = {});

struct BatchCounts {
    int framed = 0;
    int skipped = 0;
    int failed = 0;
    bool stopped = false; // a stop was asked and honoured

    // Counts one photo's outcome; a stopped photo marks the run stopped.
    void add(PhotoState state);
};

// The run over the list in its order (the caller sorts it); progress hears
// of each photo before it starts (outcome null) and once it is done.
BatchCounts runBatch(Session& session, const BatchOptions& options, const SettingsSource& settings,
                     const QStringList& photos, const BatchHooks& hooks,
                     const std::function<void(int index, const PhotoOutcome* outcome)>& progress = {});

} // namespace bordalys
