#include "util/new_file.h"

#include "util/error.h"
#include "util/file_name_bytes.h"
#include "util/system_errors.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bordalys {
namespace {

Error failure(const QString& path, int error) {
    return Error(QString::fromUtf8("Impossible d'enregistrer « %1 » : %2")
                     .arg(QDir::toNativeSeparators(path), systemErrorText(error)));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

// Opened with O_EXCL, so that the umask gives the file the rights any new
// file gets; the random name only has to differ from its neighbours'.
int openTemporary(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A name taken by a file is another run's output; a folder there is no
// output at all, and saving onto it fails.
bool taken(const QString& path, const QByteArray& target) {
    struct stat st {};
    if (::stat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        throw failure(path, EISDIR);
    return false;
}

// The last resort of a filesystem without hard links: the file is created
// exclusively under its name and written there, removed again on failure.
bool writeInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return taken(path, target);
        throw failure(path, errno);
    }
    const bool written = writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(target.constData());
        throw failure(path, written ? EIO : error);
    }
    return true;
}

} // namespace

bool createNewFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = encodeFileName(path);
    QByteArray temporary;
    const int fd = openTemporary(target, temporary);
    if (fd < 0)
        throw failure(path, errno);
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        throw failure(path, written ? EIO : writeError);
    }
    struct Removed {
        const QByteArray& name;
        ~Removed() { ::unlink(name.constData()); }
    };
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const Removed removed{temporary}; // whatever happens next, the temporary name goes
    if (errno == EEXIST)
        return taken(path, target);
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        throw failure(path, errno);
    // No such rename here: a hard link fails just as well on a taken name.
    if (::link(temporary.constData(), target.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return taken(path, target);
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
        throw failure(path, errno);
    return writeInPlace(path, target, bytes);
}

} // namespace bordalys
