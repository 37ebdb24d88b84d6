/*
 * Carries file names that are not valid UTF-8 through QString and back to the same bytes.
 * decodeFileName turns each stray byte into a lone low surrogate, holdsRawBytes spots such names
 * and encodeFileName restores the bytes. The static handler gives Qt a RawNameEngine for names
 * holding escapes, and that engine makes its system calls with the encoded bytes; other names stay
 * with Qt. Names that already lost bytes are repaired from folder listings, using the same pair of
 * conversions.
 */
#include "util/file_name_bytes.h"

#include "util/system_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qfsfileengine_p.h>

#include <QDateTime>
#include <QUrl>

#include <optional>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bordalys {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// A lone low surrogate in the byte range; the second half of a pair (a
// character beyond the basic plane) is none.
bool isEscapeAt(QStringView name, qsizetype i) {
    const char16_t c = name[i].unicode();
    // Bytes below 0x80 are valid UTF-8 on their own and never need an escape, so the range is
    // U+DC80 to U+DCFF.
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at p, 0 when none starts there
// (overlong forms and surrogates are not valid).
int sequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n;
    char32_t min;
    if ((c & 0xE0) == 0xC0)
        n = 2, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, min = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the name is invalid; this check also keeps the loop below
    // inside the buffer.
    if (left < n)
        return 0;
    char32_t code = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Refusing surrogates keeps the escapes unambiguous: ED B2 80 would otherwise read as U+DC80,
    // which already stands for the byte 80. The minimum refuses overlong forms, such as C0 AF for
    // a slash.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

// A file engine that reaches the file by the bytes the name stands for, and
// hands back the parts of the name itself, escapes kept. Reading and writing
// go through Qt's own engine on a descriptor opened here.
class RawNameEngine : public QFSFileEngine {
public:
    explicit RawNameEngine(const QString& name) : name_(name), bytes_(encodeFileName(name)) {}

    // The two fields must change together: name_ answers questions about the name, bytes_ goes to
    // the system.
    void setFileName(const QString& name) override {
        name_ = name;
        bytes_ = encodeFileName(name);
    }

    bool open(QIODevice::OpenMode mode, std::optional<QFile::Permissions> permissions) override {
        int flags = O_CLOEXEC;
        // ReadWrite is the ReadOnly and WriteOnly bits together, so the whole mask is compared
        // before the single bit is tested.
        if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
            flags |= O_RDWR;
        else if (mode & QIODevice::WriteOnly)
            flags |= O_WRONLY;
        else
            flags |= O_RDONLY;
        if (mode & QIODevice::WriteOnly) {
            if (!(mode & QIODevice::ExistingOnly))
                flags |= O_CREAT;
            if (mode & QIODevice::NewOnly)
                flags |= O_EXCL;
            // Append keeps the content even when Truncate is set too. Without Append, WriteOnly
            // alone empties the file, while ReadWrite keeps it unless Truncate is given.
            if (mode & QIODevice::Append)
                flags |= O_APPEND;
            else if ((mode & QIODevice::Truncate) || !(mode & QIODevice::ReadOnly))
                flags |= O_TRUNC;
        }
        const mode_t rights = permissions ? mode_t(permissionsToMode(*permissions)) : 0666;
        const int fd = ::open(bytes_.constData(), flags, rights);
        if (fd < 0) {
            setError(QFile::OpenError, systemErrorText(errno)); // French, as every reason the user reads
            return false;
        }
        // From here the base engine works on the descriptor, and AutoCloseHandle makes it
        // responsible for closing it.
        return QFSFileEngine::open(mode, fd, QFile::AutoCloseHandle);
    }

    qint64 size() const override {
        // Only an open file can be measured by the base engine, which has a descriptor then but is
        // never given the name.
        if (handle() >= 0)
            return QFSFileEngine::size();
        struct stat st {};
        return ::stat(bytes_.constData(), &st) == 0 ? qint64(st.st_size) : 0;
    }

    FileFlags fileFlags(FileFlags type) const override {
        FileFlags flags;
        struct stat link {};
        // lstat looks at the link itself and stat below at its target, so a dangling link yields
        // LinkType without ExistsFlag.
        const bool isLink = ::lstat(bytes_.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        if (isLink)
            flags |= LinkType;
        struct stat st {};
        if (::stat(bytes_.constData(), &st) != 0)
            return flags & type;
        flags |= ExistsFlag;
        if (S_ISDIR(st.st_mode))
            flags |= DirectoryType;
        else if (S_ISREG(st.st_mode))
            flags |= FileType;
        const std::pair<mode_t, FileFlag> owner[] = {
            {S_IRUSR, ReadOwnerPerm}, {S_IWUSR, WriteOwnerPerm}, {S_IXUSR, ExeOwnerPerm},
            {S_IRGRP, ReadGroupPerm}, {S_IWGRP, WriteGroupPerm}, {S_IXGRP, ExeGroupPerm},
            {S_IROTH, ReadOtherPerm}, {S_IWOTH, WriteOtherPerm}, {S_IXOTH, ExeOtherPerm},
        };
        for (const auto& [bit, flag] : owner)
            if (st.st_mode & bit)
                flags |= flag;
        // The User flags tell what this process may do, which depends on who runs it and not on
        // the mode bits alone.
        if (::access(bytes_.constData(), R_OK) == 0)
            flags |= ReadUserPerm;
        if (::access(bytes_.constData(), W_OK) == 0)
            flags |= WriteUserPerm;
        if (::access(bytes_.constData(), X_OK) == 0)
            flags |= ExeUserPerm;
        return flags & type;
    }

    QDateTime fileTime(FileTime time) const override {
        struct stat st {};
        if (::stat(bytes_.constData(), &st) != 0)
            return {};
        // Any other kind of time asked for gets the modification time.
        const timespec& t = time == AccessTime           ? st.st_atim
                            : time == MetadataChangeTime ? st.st_ctim
                                                         : st.st_mtim;
        return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
    }

    QString fileName(FileName kind) const override {
        switch (kind) {
        case BaseName:
            return name_.mid(name_.lastIndexOf('/') + 1);
        case PathName: {
            const qsizetype slash = name_.lastIndexOf('/');
            // "a.jpg" gives ".", "/a.jpg" gives "/" and "x/a.jpg" gives "x".
            return slash < 0 ? QString(".") : slash == 0 ? QString("/") : name_.left(slash);
        }
        case AbsoluteName:
            return absolute();
        case AbsolutePathName: {
            const QString a = absolute();
            const qsizetype slash = a.lastIndexOf('/');
            return slash <= 0 ? QString("/") : a.left(slash);
        }
        case CanonicalName:
        case CanonicalPathName: {
            // realpath fails when the file does not exist, which gives an empty name. On success
            // it allocates the result, freed here once decoded.
            char* resolved = ::realpath(bytes_.constData(), nullptr);
            if (!resolved)
                return {};
            QString canonical = decodeFileName(QByteArray(resolved));
            ::free(resolved);
            // At least one character stays, so that the folder of "/a" is "/" and not an empty
            // name.
            if (kind == CanonicalPathName)
                canonical = canonical.left(std::max<qsizetype>(1, canonical.lastIndexOf('/')));
            return canonical;
        }
        default:
            return name_;
        }
    }

    bool isRelativePath() const override { return !name_.startsWith('/'); }
    bool caseSensitive() const override { return true; }
    bool remove() override { return ::unlink(bytes_.constData()) == 0; }
    bool rename(const QString& newName) override { return renameTo(newName, false); }
    bool renameOverwrite(const QString& newName) override { return renameTo(newName, true); }
    bool mkdir(const QString& dirName, bool, std::optional<QFile::Permissions>) const override {
        return ::mkdir(encodeFileName(dirName).constData(), 0777) == 0;
    }
    bool rmdir(const QString& dirName, bool) const override {
        return ::rmdir(encodeFileName(dirName).constData()) == 0;
    }
    Iterator* beginEntryList(QDir::Filters, const QStringList&) override { return nullptr; }
    Iterator* endEntryList() override { return nullptr; }

private:
    static mode_t permissionsToMode(QFile::Permissions p) {
        mode_t m = 0;
        const std::pair<QFile::Permission, mode_t> bits[] = {
            {QFile::ReadOwner, S_IRUSR}, {QFile::WriteOwner, S_IWUSR}, {QFile::ExeOwner, S_IXUSR},
            {QFile::ReadGroup, S_IRGRP}, {QFile::WriteGroup, S_IWGRP}, {QFile::ExeGroup, S_IXGRP},
            {QFile::ReadOther, S_IROTH}, {QFile::WriteOther, S_IWOTH}, {QFile::ExeOther, S_IXOTH},
        };
        for (const auto& [perm, bit] : bits)
            if (p & perm)
                m |= bit;
        return m;
    }

    // Works on the text alone: cleanPath removes "." and ".." without following links, unlike the
    // canonical names.
    QString absolute() const {
        if (name_.startsWith('/'))
            return QDir::cleanPath(name_);
        return QDir::cleanPath(QDir::currentPath() + '/' + name_);
    }

    bool renameTo(const QString& newName, bool overwrite) {
        const QByteArray to = encodeFileName(newName);
        // The system's rename replaces an existing file silently, so a plain rename looks first;
        // with lstat even a dangling link counts as taken.
        if (!overwrite) {
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0)
                return false;
        }
        if (::rename(bytes_.constData(), to.constData()) != 0)
            return false;
        // The engine follows the file, so that later calls reach it under its new name.
        setFileName(newName);
        return true;
    }

    QString name_;
    QByteArray bytes_;
};

class RawNameHandler : public QAbstractFileEngineHandler {
public:
    QAbstractFileEngine* create(const QString& fileName) const override {
        // A null answer leaves the name to Qt's own engine.
        return holdsRawBytes(fileName) ? new RawNameEngine(fileName) : nullptr;
    }
};

// Installed as soon as the core is in the program: any name built from
// decodeFileName reaches its file.
const RawNameHandler handler;

} // namespace

QString decodeFileName(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const int n = sequenceLength(p + i, size - i);
        if (n == 0)
            break;
        i += n;
    }
    // A wholly valid name takes this single conversion and holds no escape.
    if (i == size)
        return QString::fromUtf8(bytes);
    QString name = QString::fromUtf8(bytes.constData(), i);
    while (i < size) {
        const int n = sequenceLength(p + i, size - i);
        // In the bytes of "caf", E9, ".jpg", E9 announces three bytes but a dot follows: it
        // becomes U+DCE9 and reading resumes at the dot.
        if (n == 0) {
            name += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.constData() + i, n);
            i += n;
        }
    }
    return name;
}

QByteArray encodeFileName(const QString& name) {
    if (!holdsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    // With U+DCE9 at index 3 of such a name, "caf" is added, then the byte E9, and start moves to
    // 4 for ".jpg". An escape never follows a high surrogate, so no cut splits a pair.
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscapeAt(name, i)) {
            bytes += QStringView(name).mid(start, i - start).toUtf8();
            bytes += char(name[i].unicode() - kEscapeBase);
            start = i + 1;
        }
    bytes += QStringView(name).mid(start).toUtf8();
    return bytes;
}

bool holdsRawBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i].isLowSurrogate() && isEscapeAt(name, i))
            return true;
    return false;
}

QStringList decodeArguments(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodeFileName(QByteArray(argv[i]));
    return args;
}

namespace {

// The entry of `folder` that reads as `part` once decoded by Qt, when
// exactly one does.
std::optional<QString> entryReadingAs(const QString& folder, const QString& part) {
    // The folder may hold escapes from an earlier recovery, so its name is encoded too.
    DIR* dir = ::opendir(encodeFileName(folder.isEmpty() ? QString(".") : folder).constData());
    if (!dir)
        return std::nullopt;
    std::optional<QString> found;
    // Different bytes can be lost to the same replacement character: "caf" plus E8 and "caf" plus
    // E9 read alike. With two such entries nothing tells which was meant, so neither is taken.
    int matches = 0;
    while (const dirent* entry = ::readdir(dir))
        if (QString::fromUtf8(entry->d_name) == part) {
            found = decodeFileName(QByteArray(entry->d_name));
            ++matches;
        }
    ::closedir(dir);
    return matches == 1 ? found : std::nullopt;
}

} // namespace

QString recoverFileName(const QString& name) {
    // A replacement character can truly belong to a name, so one that leads to an existing file is
    // kept.
    if (!name.contains(QChar::ReplacementCharacter) || QFileInfo::exists(name))
        return name;
    // Folder by folder from the root, each lost part taken back from the
    // listing of the folder above it.
    const QStringList parts = name.split('/');
    QString path;
    // For "/a/b" the first part is empty, so path is still empty at "a" and the root is listed. A
    // part without a single match is added unchanged.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.contains(QChar::ReplacementCharacter))
            if (const auto entry =
                    entryReadingAs(i == 0 ? QString(".") : (path.isEmpty() ? QString("/") : path), part))
                part = *entry;
        path += (i == 0 ? QString() : QString("/")) + part;
    }
    return path;
}

// A path "/caf%E9.jpg" gives the byte E9 and then U+DCE9. The fully encoded path is plain ASCII,
// so toLatin1 loses nothing.
QString localFileName(const QUrl& url) {
    // The encoded path keeps, as %XX, the bytes that are not UTF-8.
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace bordalys
