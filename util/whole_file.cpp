/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target,
 * so the old content stays until the new is complete. Targets that cannot be replaced this way are
 * truncated and written directly. The helpers pass errno values up, and only the public functions
 * turn them into text.
 */
#include "util/whole_file.h"

#include "util/file_name_bytes.h"
#include "util/system_errors.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bordalys {

namespace {

// -1 with errno set when a write fails, 0 once all is written.
int writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // A write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the next
    // turn offers the other 6. Empty input skips the loop and succeeds.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            // Interrupted by a signal before any byte was taken: the same piece is tried again.
            if (errno == EINTR)
                continue;
            return -1;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// The errno of the failure, 0 once written and closed.
int writeAndClose(int fd, const QByteArray& bytes) {
    // errno is kept before close can change it, and the first failure is the one reported. The
    // descriptor is closed in either case.
    int error = writeAll(fd, bytes) < 0 ? errno : 0;
    // A network or full filesystem may only say so on closing.
    if (::close(fd) < 0 && error == 0)
        error = errno;
    return error;
}

// Without O_CREAT the target must already exist. O_TRUNC empties it before the first byte is
// written, so a later failure leaves it incomplete.
int writeInPlace(const QByteArray& target, const QByteArray& bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd < 0 ? errno : writeAndClose(fd, bytes);
}

// A name of our own beside the target; O_EXCL refuses one that exists.
int createTemporary(const QByteArray& target, QByteArray& name) {
    // Atomic, so that threads of one process saving at once get different names; the process id
    // separates processes.
    static std::atomic<unsigned> counter{0};
    const qsizetype slash = target.lastIndexOf('/');
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For /a/b.jpg in process 1234 the first name is /a/.b.jpg.1234-0.tmp.
        name = target.left(slash + 1) + "." + target.mid(slash + 1) + "." + QByteArray::number(getpid()) +
               "-" + QByteArray::number(counter++) + ".tmp";
        // 0666 less the umask, as a file created in place would get.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // errno is still EEXIST here, and the caller reads it.
    return -1;
}

} // namespace

QString writeFileWhole(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // Renaming over a link would replace the link itself, so the path it leads to is used instead.
    QString real = path;
    if (info.isSymLink() && info.exists())
        real = info.canonicalFilePath();
    const QByteArray target = encodeFileName(real.contains('/') ? real : "./" + real);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return systemErrorText(EISDIR);
    // A rename needs rights on the folder only; without this check a read-only file would be
    // replaced.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return systemErrorText(errno);
    if (exists && !S_ISREG(existing.st_mode)) { // a device or a pipe: never renamed over
        const int inPlace = writeInPlace(target, bytes);
        return inPlace == 0 ? QString() : systemErrorText(inPlace);
    }

    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        const int error = errno;
        // Only a refusal by the folder leads to writing in place, and only for an existing file.
        // Other failures, such as a full disk, return before the target is opened.
        if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
            const int inPlace = writeInPlace(target, bytes);
            return inPlace == 0 ? QString() : systemErrorText(inPlace);
        }
        return systemErrorText(error);
    }
    if (exists)
        (void)::fchmod(fd, existing.st_mode & 07777); // the file keeps its rights
    int error = writeAndClose(fd, bytes);
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    // Reached when writing, closing or renaming failed; the reason is already held in error, so
    // unlink cannot disturb it.
    if (error != 0) {
        ::unlink(temporary.constData());
        return systemErrorText(error);
    }
    return {};
}

QString makeFolders(const QString& folder) {
    const QByteArray path = encodeFileName(QFileInfo(folder).absoluteFilePath());
    // Goes down from the root one folder at a time: /a/b gives /a, then /a/b. When no slash is
    // left, end is -1 and the whole path is the last part.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        struct stat st {};
        // stat follows links, so a link to a folder counts as one. EEXIST from mkdir is accepted
        // because another process may have created the folder since the stat.
        if (::stat(part.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return systemErrorText(ENOTDIR);
        } else if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            return systemErrorText(errno);
        }
        if (end < 0)
            return {};
    }
}

} // namespace bordalys
