// bordalys-cli batch: the batch window's automatic run for scripts, on
// several photos at once. Whatever the number of workers, the lines come out
// in the list's order and the files are those one worker would write: the
// photos that share an output name are framed by one worker, in list order.

#include "cli/cli.h"

#include "batch/batch_run.h"
#include "batch/memory_budget.h"
#include "session/session.h"
#include "util/error.h"
#include "util/parallel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace bordalys::cli {

namespace {

// --- Stopping on a signal -------------------------------------------------------

// The signal that asked for a stop, 0 while none did. Read by the workers
// before each photo: the photos in progress are finished, whole.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void askStop(int signal) {
    if (stopSignal.exchange(signal) != 0)
        return;
    const char note[] = "bordalys-cli: arrêt demandé, fin des photos en cours\n";
    (void)!write(STDERR_FILENO, note, sizeof note - 1);
}

// Ctrl-C (and a polite kill) stop the run cleanly while it lasts.
struct StopOnSignals {
    struct sigaction previousInt {
    }, previousTerm{};
    StopOnSignals() {
        struct sigaction stop {};
        stop.sa_handler = askStop;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, &previousInt);
        sigaction(SIGTERM, &stop, &previousTerm);
    }
    ~StopOnSignals() {
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
    }
};

// --- Arguments ------------------------------------------------------------------

struct BatchArgs {
    BatchOptions options;
    std::shared_ptr<const IniStorage> settings;
    FrameOptions notes; // the EXIF block: the settings' current favourite
    FrameOptions sets;  // --set, over what every photo loads
    int jobs = 1;
    QStringList photos; // as given
};

int jobsFrom(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw UsageError(QString::fromUtf8("-j attend un nombre de photos à la fois, pas « %1 »").arg(text));
    return n;
}

BatchArgs parseArgs(CommandLine line) {
    Args& args = line.options;
    BatchArgs b;
    BatchOptions& o = b.options;
    const bool suffixGiven =
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith("--suffix="); });
    o.dest = takeOption(args, "--dest");
    o.modele = takeOption(args, "--model");
    const QString suffix = takeOption(args, "--suffix");
    if (suffixGiven)
        o.nom = suffix;
    o.remplacer = takeFlag(args, "--replace");
    o.usetext = takeFlag(args, "--use-texts");
    o.forcemodele = takeFlag(args, "--force-model");
    o.orientauto = !takeFlag(args, "--no-orient");
    o.fullDecode = takeFlag(args, "--full-decode");
    const QString settings = takeOption(args, "--settings");
    for (QString set = takeOption(args, "--set"); !set.isEmpty(); set = takeOption(args, "--set"))
        b.sets.sets << set;
    {
        // Checked once here rather than failing on every photo.
        Args check;
        for (const QString& set : b.sets.sets)
            check << "--set" << set;
        EditorState scratch;
        applySetOptions(check, scratch);
    }
    const QString jobs = takeOption(args, "--jobs");
    b.jobs = jobs.isEmpty() ? hardwareThreads() : jobsFrom(jobs);
    expectNoMoreOptions(args);
    b.photos = line.operands;

    if (const QString error = batchOptionsError(o); !error.isEmpty())
        throw UsageError(error);
    if (const QString error = batchDestinationError(o); !error.isEmpty())
        throw UsageError(error);
    if (!o.modele.isEmpty() && !QFileInfo(o.modele).isFile())
        throw UsageError(QString::fromUtf8("Le modèle « %1 » est introuvable.").arg(o.modele));
    if (!settings.isEmpty()) {
        if (!QFileInfo(settings).isFile())
            throw UsageError(QString::fromUtf8("Fichier de paramètres introuvable : « %1 »").arg(settings));
        b.settings = std::make_shared<const IniStorage>(settings);
    }
    Args notesArgs;
    if (!settings.isEmpty())
        notesArgs << "--settings" << settings;
    b.notes.notes =
        std::make_shared<const ExifListing>(takeExifListing(notesArgs, FavouriteDefault::Current));
    return b;
}

// --- Lines and progress ----------------------------------------------------------

QString lineFor(const QString& photo, const PhotoOutcome& o) {
    switch (o.state) {
    case PhotoState::Framed:
        // In one pass: a "%3" in a path stays as it is.
        return QString("ok %1 -> %2 quality %3").arg(photo, o.output, QString::number(o.quality));
    case PhotoState::Skipped:
        return QString("skipped %1: %2 exists").arg(photo, o.output);
    case PhotoState::Failed:
    case PhotoState::Stopped:
        break;
    }
    return QString("failed %1: %2").arg(photo, o.message.split('\n', Qt::SkipEmptyParts).join(' '));
}

// The outcomes as they arrive, printed in list order as soon as every
// earlier photo's line is out; a bar on stderr when it is a terminal.
class Report {
public:
    explicit Report(const QStringList& photos)
        : photos_(photos), outcomes_(size_t(photos.size())), bar_(isatty(STDERR_FILENO) != 0) {
        drawBar();
    }

    void record(int index, const PhotoOutcome& outcome) {
        const std::lock_guard lock(mutex_);
        outcomes_[size_t(index)] = outcome;
        ++done_;
        counts_.add(outcome.state);
        clearBar();
        for (; next_ < outcomes_.size() && outcomes_[next_]; ++next_)
            print(lineFor(photos_[qsizetype(next_)], *outcomes_[next_]));
        std::fflush(stdout);
        drawBar();
    }

    // After a stop some photos have no line; the others are printed in order.
    BatchCounts finish() {
        const std::lock_guard lock(mutex_);
        clearBar();
        for (; next_ < outcomes_.size(); ++next_)
            if (outcomes_[next_])
                print(lineFor(photos_[qsizetype(next_)], *outcomes_[next_]));
        print(QString("framed: %1 skipped: %2 failed: %3")
                  .arg(counts_.framed)
                  .arg(counts_.skipped)
                  .arg(counts_.failed));
        std::fflush(stdout);
        return counts_;
    }

    int unprocessed() const { return int(photos_.size()) - done_; }

private:
    void clearBar() {
        if (bar_)
            std::fputs("\r\033[K", stderr);
    }
    void drawBar() {
        if (!bar_)
            return;
        constexpr int width = 30;
        const int total = int(photos_.size());
        const int filled = total ? int(int64_t(width) * done_ / total) : width;
        // Redrawn in place; when stdout is the same terminal, the lines are
        // printed after the bar is cleared, so it stays below them.
        std::fprintf(stderr, "\r[%s%s] %d / %d\033[K", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, '.').constData(), done_, total);
        std::fflush(stderr);
    }

    std::mutex mutex_;
    const QStringList photos_;
    std::vector<std::optional<PhotoOutcome>> outcomes_;
    size_t next_ = 0;
    int done_ = 0;
    BatchCounts counts_;
    const bool bar_;
};

// --- The run ---------------------------------------------------------------------

// The list in its order, and the photos grouped by output file: each group
// is framed by one worker in list order, so a name that comes twice ends as
// one worker would leave it.
struct Plan {
    QStringList photos;
    std::vector<std::vector<int>> groups; // in the order of their first photo
};

Plan planFor(const BatchArgs& b) {
    std::vector<std::pair<QString, QString>> byPath; // full path, as given
    for (const QString& p : b.photos)
        byPath.emplace_back(QFileInfo(p).absoluteFilePath(), p);
    std::stable_sort(byPath.begin(), byPath.end(),
                     [](const auto& x, const auto& y) { return batchListLess(x.first, y.first); });
    Plan plan;
    QHash<QString, int> groupOf;
    for (const auto& [full, given] : byPath) {
        const int index = int(plan.photos.size());
        plan.photos << given;
        const QString output = QDir::cleanPath(
            QFileInfo(batchOutputPath(b.options.dest, given, b.options.nom)).absoluteFilePath());
        auto it = groupOf.find(output);
        if (it == groupOf.end()) {
            it = groupOf.insert(output, int(plan.groups.size()));
            plan.groups.emplace_back();
        }
        plan.groups[size_t(it.value())].push_back(index);
    }
    return plan;
}

int cmdBatch(CommandLine line) {
    const BatchArgs b = parseArgs(std::move(line));
    const Plan plan = planFor(b);
    SettingsSource settings;
    settings.file = b.settings;

    stopSignal = 0;
    const StopOnSignals stopOnSignals;
    Report report(plan.photos);
    std::atomic<size_t> nextGroup{0};
    const int workers = std::clamp(b.jobs, 1, int(plan.groups.size()));
    // The workers bound how many photos are framed at once; memory does too.
    // Large buffers are taken from the system and given back when freed:
    // the allocator would otherwise keep them in each worker's heap, past
    // the budget's count.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    MemoryBudget memory(batchMemoryBudget());
    runWorkers(workers, [&](int) {
        // Each worker its own session: nothing of one photo is shared; and
        // its share of the cores for what a photo splits further.
        const ThreadBudget share(hardwareThreads() / workers);
        Session session;
        drawNotesFrom(session, b.notes);
        for (size_t g = nextGroup++; g < plan.groups.size() && !stopSignal; g = nextGroup++)
            for (int index : plan.groups[g]) {
                if (stopSignal)
                    break;
                const MemoryBudget::Ticket admitted = memory.admit(decodedPhotoBytes(plan.photos[index]));
                BatchHooks hooks;
                hooks.settingsLoaded = [&](Session& s) { applyFrameSets(s, b.sets); };
                report.record(index, framePhoto(session, b.options, settings, plan.photos[index], hooks));
                // The photo's pixels go with its share of the budget.
                session.initvaleurs();
                session.setCrop(CropData());
                malloc_trim(0);
            }
    });

    const BatchCounts counts = report.finish();
    if (const int signal = stopSignal) {
        std::fprintf(stderr, "bordalys-cli: traitement interrompu, %d photo(s) non traitée(s)\n",
                     report.unprocessed());
        return 128 + signal;
    }
    return counts.failed > 0 ? 1 : 0;
}

} // namespace

const CommandSpec& batchCommand() {
    static const CommandSpec spec = [] {
        const auto u = [](const char* text) { return QString::fromUtf8(text); };
        CommandSpec c;
        c.name = "batch";
        c.summary = u("Encadre une série de photos avec un modèle, comme le traitement par lot.");
        c.operands = "PHOTOS...";
        c.operandsLast = true;
        c.minOperands = 1;
        c.maxOperands = -1;
        c.options = {
            {"--dest", {}, u("DOSSIER"), u("le dossier des photos encadrées"), false, true},
            {"--model", {}, u("MODELE.bdm"), u("le modèle de cadre")},
            {"--suffix", {}, u("TEXTE"), u("remplace « _cadres » dans les noms écrits")},
            {"--replace", {}, {}, u("remplace les fichiers existants (sinon la photo est sautée)")},
            {"--use-texts", {}, {}, u("garde les titres du modèle")},
            {"--force-model", {}, {}, u("n'applique pas le « .bdc » de chaque photo")},
            {"--no-orient", {}, {}, u("n'oriente pas les photos d'après leur EXIF")},
            fullDecodeOptionSpec(),
            {"--settings", {}, u("FICHIER"), u("le fichier de paramètres appliqué avant le modèle")},
            {"--user-settings", {}, {}, u("le fichier de paramètres de la fenêtre")},
            {"--set",
             {},
             u("CHAMP=VALEUR"),
             u("un réglage du cadre, après tout ce que chaque photo charge"),
             true},
            {"--jobs", "-j", u("N"), u("encadre N photos à la fois (par défaut : un par cœur)")},
        };
        c.description =
            u("Une ligne par photo dans l'ordre de la liste (ok, skipped ou failed), puis les comptes.\n"
              "État de sortie 1 quand une photo a échoué, 128 + le signal après une interruption.");
        c.run = cmdBatch;
        return c;
    }();
    return spec;
}

} // namespace bordalys::cli
