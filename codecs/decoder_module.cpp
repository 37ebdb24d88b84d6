/*
 * Finds, checks and starts decoder modules on demand, keeping one table of those already running
 * for the whole process. A request looks in that table first; otherwise the candidate folders are
 * tried in order, and the first library whose entry returns a matching module is started and
 * recorded. Failures are gathered along the way and thrown as one Error, which the non-throwing
 * variant turns into null.
 */
#include "codecs/decoder_module.h"

#include "image/photo_memory.h"
#include "util/error.h"
#include "util/parallel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstring>
#include <map>
#include <mutex>

#ifdef BORDALYS_STATIC_MODULES
extern "C" const bordalys::DecoderModule* bordalys_graphicsmagick_module(const bordalys::DecoderHost* host);
#endif

namespace bordalys {
namespace {

// Filled by position, so the order must follow DecoderHost's fields. Static, since a module may
// keep the pointer it is handed.
const DecoderHost kHost{&allocatePhotoImage, &checkImageSize, &pictureLimits, &hardwareThreads,
                        &parallelChunks};

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Qt knows the application's folder only once an application object exists; before that, the
    // resolved link gives it.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Only places relative to the executable, so that an installed tree finds
// its own modules wherever it is copied and never a stale build's: beside it
// (the build tree's programs) and under its prefix's library folder. Programs
// elsewhere in the build tree (tests, benchmarks) name the folder in
// BORDALYS_MODULE_DIR.
QStringList moduleFolders() {
    const QString here = executableFolder();
    QStringList folders;
    // First, so that the named folder wins over the others; removeDuplicates keeps the first
    // occurrence.
    if (const QString named = qEnvironmentVariable("BORDALYS_MODULE_DIR"); !named.isEmpty())
        folders << named;
    folders << here;
#ifdef BORDALYS_MODULE_RELATIVE_DIR
    folders << QDir(here).filePath(QStringLiteral(BORDALYS_MODULE_RELATIVE_DIR));
#endif
    folders.removeDuplicates();
    return folders;
}

bool ours(const DecoderModule* module) {
    // The interface number is compared first: with another layout, version could not be read
    // reliably.
    return module && module->interface == kDecoderModuleInterface &&
           std::strcmp(module->version, BORDALYS_VERSION) == 0;
}

const DecoderModule* load(const QString& name) {
#ifdef BORDALYS_STATIC_MODULES
    if (name == QLatin1String("graphicsmagick"))
        return bordalys_graphicsmagick_module(&kHost);
#endif
    const QString file = "libbordalys_" + name + ".so";
    const QByteArray entryName = ("bordalys_" + name + "_module").toLatin1();
    QStringList problems;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo(path).isFile())
            continue;
        // Loaded for good: a QLibrary going out of scope leaves the library in.
        QLibrary library(path);
        // An unresolved symbol then fails here, where the next folder can still be tried, rather
        // than in the middle of a decode.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            problems << library.errorString();
            continue;
        }
        const auto entry = reinterpret_cast<DecoderModuleEntry>(library.resolve(entryName.constData()));
        const DecoderModule* module = entry ? entry(&kHost) : nullptr;
        if (ours(module))
            return module;
        problems << QString::fromUtf8("%1 n'est pas un module de cette version").arg(path);
    }
    // Still empty only when no folder held the file.
    if (problems.isEmpty())
        problems << QString::fromUtf8("cherché dans %1").arg(moduleFolders().join(", "));
    throw Error(QString::fromUtf8("Le module de décodage « %1 » est introuvable ou inutilisable (%2).")
                    .arg(file, problems.join(" ; ")));
}

} // namespace

const DecoderModule& decoderModule(const QString& name) {
    static std::mutex mutex;
    static std::map<QString, const DecoderModule*> loaded;
    // Held through load and start, so simultaneous first requests start a module once. A start
    // that called back here would deadlock.
    const std::lock_guard lock(mutex);
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        const DecoderModule* module = load(name);
        if (module->start)
            module->start();
        // Recorded only after start returns: a throw leaves no entry, and the next call tries
        // again.
        it = loaded.emplace(name, module).first;
    }
    return *it->second;
}

const DecoderModule* decoderModuleIfAny(const QString& name) {
    try {
        return &decoderModule(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace bordalys
