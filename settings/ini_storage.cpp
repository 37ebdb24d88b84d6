/*
 * Holds a settings file in memory as ordered sections of key=value entries and serves typed reads
 * and writes addressed by a "section\key" path. Reads go through rawValue and then a parser, so an
 * absent key gives the caller's default while a malformed number or boolean throws. Writes end in
 * setRawValue, whose call to changed() rewrites the entire file when autoFlush_ is set, either at
 * once or when the outermost DeferredFlush ends. Entries and sections each have an index from
 * case-folded name to position, which must be rebuilt whenever positions shift.
 */
#include "settings/ini_storage.h"

#include "settings/text_encoding.h"
#include "settings/value_forms.h"
#include "util/error.h"
#include "util/system_errors.h"
#include "util/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace bordalys {
namespace {

// Lookup form of a name: the indexes hold this one, while entries and sections keep the spelling
// they were created with.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

QString withoutLineBreaks(QString text) {
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

// Names are stored as a re-read file would give them back.
QString cleanName(const QString& name) {
    return trimBlanks(withoutLineBreaks(name));
}

struct SplitPath {
    QString section;
    QString key;
};

// The last backslash separates the key, so a section name may itself contain some: "A\B\Count"
// gives section "A\B" and key "Count". A path without one belongs to the default section.
SplitPath splitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf('\\');
    if (slash < 0)
        return {IniStorage::defaultSection, cleanName(path)};
    return {cleanName(path.left(slash)), cleanName(path.mid(slash + 1))};
}

QString displayName(const QString& sourceName) {
    return sourceName.isEmpty() ? QString::fromUtf8("de paramètres")
                                : QString::fromUtf8("« %1 »").arg(sourceName);
}

// Measures raw bytes, before decoding, and leaves the line ends out: "ab\ncde" has a longest run
// of 3.
void enforceLineLengths(const QByteArray& bytes, const QString& sourceName) {
    qsizetype run = 0, longest = 0;
    for (const char c : bytes) {
        run = (c == '\n' || c == '\r') ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    if (longest > IniStorage::maxLineLength)
        throw Error(
            QString::fromUtf8("Le fichier %1 contient une ligne de plus de %2 octets : ce n'est pas un "
                              "fichier de paramètres.")
                .arg(displayName(sourceName))
                .arg(IniStorage::maxLineLength));
}

void enforceFileSize(qint64 size, const QString& sourceName) {
    enforce(
        size <= IniStorage::maxFileSize,
        QString::fromUtf8("Le fichier %1 est trop gros (plus de %2 Mio) pour être un fichier de paramètres.")
            .arg(displayName(sourceName))
            .arg(IniStorage::maxFileSize / (1024 * 1024)));
}

} // namespace

IniStorage::IniStorage(const QString& fileName) {
    setFileName(fileName);
}

void IniStorage::setFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    // A missing file is no error: the storage becomes empty under that name, and writeFile creates
    // the file later.
    if (!info.exists()) {
        fileName_ = fileName;
        sections_.clear();
        reindexSections();
        return;
    }
    enforce(info.isFile(), QString::fromUtf8("« %1 » n'est pas un fichier de paramètres.").arg(fileName));
    enforceFileSize(info.size(), fileName);
    QFile file(fileName);
    enforce(file.open(QIODevice::ReadOnly),
            QString::fromUtf8("Impossible de lire le fichier de paramètres « %1 » : %2.")
                .arg(fileName, fileErrorText(file)));
    // Bounded even if the file grows between the size check and the read.
    const QByteArray bytes = file.read(maxFileSize + 1);
    enforce(file.error() == QFileDevice::NoError,
            QString::fromUtf8("Impossible de lire le fichier de paramètres « %1 » : %2.")
                .arg(fileName, fileErrorText(file)));
    // The name is taken over only once the load has succeeded; if anything above throws, the
    // previous name and content both stay. A file that grew past the limit arrives here one byte
    // too long and is refused by loadText.
    loadText(bytes, fileName);
    fileName_ = fileName;
}

void IniStorage::loadText(const QByteArray& bytes, const QString& sourceName) {
    enforceFileSize(bytes.size(), sourceName);
    enforceLineLengths(bytes, sourceName);
    // Parsing fills a separate object, so a failure leaves the current content untouched. It uses
    // sectionFor and add directly, which do not call changed(), so a load never triggers a flush.
    IniStorage parsed;
    Section* current = nullptr;
    const QString text = decodeSettingsText(bytes);
    // CR LF, LF and CR all end a line; the empty lines this makes are skipped.
    for (const QStringView rawLine : QStringView(text).tokenize(u'\n')) {
        for (const QStringView piece : rawLine.tokenize(u'\r')) {
            const QString line = trimBlanks(piece.toString());
            if (line.isEmpty() || line.startsWith(';'))
                continue;
            if (line.startsWith('[') && line.endsWith(']')) {
                // Taken anew at each header, the only place in this loop where the section vector
                // can grow and move its elements. A repeated header, whatever its case, continues
                // the first section of that name.
                current = &parsed.sectionFor(cleanName(line.mid(1, line.size() - 2)));
                continue;
            }
            // Only the first '=' separates: "a=b=c" is key "a" with value "b=c". Lines without
            // one, or ahead of the first header, are skipped.
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || !current)
                continue;
            const QString key = cleanName(line.left(eq));
            // The first of several equal keys wins.
            if (!current->find(key))
                current->add(key, trimBlanks(line.mid(eq + 1)));
        }
    }
    // The index holds positions in this vector, so the two must move together.
    sections_ = std::move(parsed.sections_);
    sectionIndex_ = std::move(parsed.sectionIndex_);
}

QByteArray IniStorage::text() const {
    QString out;
    for (const Section& section : sections_) {
        out += '[' + section.name + "]\r\n";
        for (const Entry& e : section.entries)
            out += e.key + '=' + e.value + "\r\n";
        out += "\r\n";
    }
    return out.toUtf8();
}

// Failures are kept as text in lastFlushError_, an empty text meaning success. The pending mark is
// cleared before writing, so a failed write is not tried again until another change or an explicit
// call.
bool IniStorage::flush() {
    flushPending_ = false;
    lastFlushError_ = writeFile();
    lastFlushSucceeded_ = lastFlushError_.isEmpty();
    return lastFlushSucceeded_;
}

// Returns the reason for a failure, or an empty string once the file is written.
QString IniStorage::writeFile() const {
    if (fileName_.isEmpty())
        return QString::fromUtf8("le fichier n'a pas de nom");
    const QFileInfo info(fileName_);
    if (info.exists()) {
        // Renaming over a file ignores its own permissions, so a file marked
        // read-only must be checked for here (root may write any file).
        if (info.isDir())
            return systemErrorText(EISDIR);
        if (!info.isFile() || !info.isWritable() || !info.permission(QFileDevice::WriteOwner))
            return QString::fromUtf8("le fichier est en lecture seule");
    } else if (const QString reason = makeFolders(info.absolutePath()); !reason.isEmpty()) {
        return reason;
    }
    // A writable file in a folder that refuses the temporary file (a portable
    // "cadres.ini" beside a program installed read-only) is written in place.
    return writeFileWhole(fileName_, text());
}

void IniStorage::changed() {
    if (!autoFlush_)
        return;
    if (deferDepth_ > 0)
        flushPending_ = true;
    else
        flush();
}

IniStorage::DeferredFlush::~DeferredFlush() {
    // Guards may nest: only the one that brings the depth back to 0 writes, and only if something
    // changed meanwhile.
    if (--storage_.deferDepth_ == 0 && storage_.flushPending_)
        storage_.flush();
}

// The pointer leads into the entries vector and is valid only until an entry is added or erased.
IniStorage::Entry* IniStorage::Section::find(const QString& key) {
    const auto it = index.constFind(folded(key));
    return it == index.cend() ? nullptr : &entries[*it];
}

// The key must not be present yet, which callers check with find: a second entry would take over
// the index while the first stayed in the saved text.
void IniStorage::Section::add(const QString& key, const QString& value) {
    // Indexed before the push, while size() is still the position the new entry will get.
    index.insert(folded(key), entries.size());
    entries.push_back({key, value});
}

void IniStorage::Section::reindex() {
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        index.insert(folded(entries[i].key), i);
}

void IniStorage::reindexSections() {
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.insert(folded(sections_[i].name), i);
}

IniStorage::Section* IniStorage::findSection(const QString& name) {
    const auto it = sectionIndex_.constFind(folded(cleanName(name)));
    return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

const IniStorage::Section* IniStorage::findSection(const QString& name) const {
    return const_cast<IniStorage*>(this)->findSection(name);
}

// Returns the section, appending an empty one when none has that name. The reference holds only
// until another section is added or removed.
IniStorage::Section& IniStorage::sectionFor(const QString& name) {
    if (Section* s = findSection(name))
        return *s;
    const QString clean = cleanName(name);
    sectionIndex_.insert(folded(clean), sections_.size());
    sections_.push_back({clean, {}, {}});
    return sections_.back();
}

IniStorage::Entry* IniStorage::findEntry(const QString& path) {
    const SplitPath p = splitPath(path);
    Section* s = findSection(p.section);
    return s ? s->find(p.key) : nullptr;
}

const IniStorage::Entry* IniStorage::findEntry(const QString& path) const {
    return const_cast<IniStorage*>(this)->findEntry(path);
}

bool IniStorage::valueExists(const QString& path) const {
    return findEntry(path) != nullptr;
}
bool IniStorage::sectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

QStringList IniStorage::sectionNames() const {
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList IniStorage::keyNames(const QString& section) const {
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            names << e.key;
    return names;
}

// An empty optional means the key is absent, which differs from a key stored with an empty value.
std::optional<QString> IniStorage::rawValue(const QString& path) const {
    const Entry* e = findEntry(path);
    return e ? std::optional<QString>(e->value) : std::nullopt;
}

void IniStorage::setRawValue(const QString& path, const QString& value) {
    // A line break left in a value would be read back as the start of another line, so "a\nb" is
    // stored as "a b".
    const QString clean = trimBlanks(withoutLineBreaks(value));
    if (Entry* e = findEntry(path)) {
        e->value = clean;
    } else {
        const SplitPath p = splitPath(path);
        sectionFor(p.section).add(p.key, clean);
    }
    changed();
}

void IniStorage::deleteValue(const QString& path) {
    const SplitPath p = splitPath(path);
    Section* s = findSection(p.section);
    if (!s)
        return;
    const Entry* e = s->find(p.key);
    if (!e)
        return;
    // The pointer's distance from the start of the vector is the entry's position. Erasing shifts
    // every later entry down by one, hence the reindex. A section left without entries remains and
    // is still written as a header.
    s->entries.erase(s->entries.begin() + (e - s->entries.data()));
    s->reindex();
    changed();
}

void IniStorage::deleteSection(const QString& section) {
    const QString name = folded(cleanName(section));
    // Subsections go with their parent: deleting "A" also removes "A\B", but not "AB", because the
    // prefix ends with the backslash.
    const QString prefix = name + '\\';
    const auto doomed = [&](const Section& s) {
        const QString n = folded(s.name);
        return n == name || n.startsWith(prefix);
    };
    const auto removed = std::remove_if(sections_.begin(), sections_.end(), doomed);
    if (removed == sections_.end())
        return;
    sections_.erase(removed, sections_.end());
    reindexSections();
    changed();
}

void IniStorage::throwBadValue(const QString& path, const QString& text, const char* expected) const {
    const qsizetype slash = path.lastIndexOf('\\');
    // Without a backslash, slash is -1: the section is shown empty and the key is the whole path.
    const QString section = path.left(std::max<qsizetype>(slash, 0)), key = path.mid(slash + 1);
    const QString where = fileName_.isEmpty()
                              ? QString::fromUtf8("Paramètres")
                              : QString::fromUtf8("Fichier de paramètres « %1 »").arg(fileName_);
    throw Error(QString::fromUtf8("%1 : la clé « %2 » de la section « %3 » vaut « %4 », ce n'est pas %5.")
                    .arg(where, key, section, text, QString::fromUtf8(expected)));
}

namespace {

// The stored text read as a value; one in the wrong form stops the load.
template <class Parse>
auto parsed(const IniStorage& storage, const QString& path, const QString& text, const char* expected,
            Parse parse) -> decltype(parse(text)) {
    // The parser's own error is replaced by one naming the file, section, key and text.
    // throwBadValue always throws, so no path falls out of the function without a value.
    try {
        return parse(text);
    } catch (const Error&) {
        storage.throwBadValue(path, text, expected);
    }
}

} // namespace

int IniStorage::readInteger(const QString& path, int defaultValue) const {
    const auto v = rawValue(path);
    return v ? parsed(*this, path, *v, "un nombre entier valide", parseInteger) : defaultValue;
}

void IniStorage::writeInteger(const QString& path, int value) {
    setRawValue(path, QString::number(value));
}

bool IniStorage::readBoolean(const QString& path, bool defaultValue) const {
    const auto v = rawValue(path);
    return v ? parsed(*this, path, *v, "un booléen valide (TRUE, FALSE ou un nombre entier)", parseBoolean)
             : defaultValue;
}

void IniStorage::writeBoolean(const QString& path, bool value) {
    setRawValue(path, formatBoolean(value));
}

QString IniStorage::readString(const QString& path, const QString& defaultValue) const {
    const auto v = rawValue(path);
    return v ? decodeText(*v) : defaultValue;
}

void IniStorage::writeString(const QString& path, const QString& value) {
    setRawValue(path, encodeText(withoutLineBreaks(value)));
}

float IniStorage::readFloat(const QString& path, float defaultValue) const {
    const auto v = rawValue(path);
    if (!v)
        return defaultValue;
    // Two cases are kept apart: text that decodeExtended rejects with an Error stops the load,
    // while an empty result from it gives the default.
    return parsed(*this, path, *v, "un nombre réel valide", decodeExtended).value_or(defaultValue);
}

void IniStorage::writeFloat(const QString& path, double value) {
    setRawValue(path, encodeExtended(value));
}

QStringList IniStorage::readStringList(const QString& path, const QString& itemName) const {
    // A stored count can claim anything; a list cannot have more items than
    // its section has keys.
    const int count = std::clamp(readInteger(path + "\\Count", 0), 0, int(keyNames(path).size()));
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << readString(path + '\\' + itemName + QString::number(i));
    return items;
}

// Replaces the list and removes what a longer one left behind: writing 2 items named "Item" over 4
// sets Count to 2, rewrites Item0 and Item1, and deletes Item2 and Item3.
void IniStorage::writeStringList(const QString& path, const QStringList& items, const QString& itemName) {
    // Groups all the changes below into a single write of the file.
    DeferredFlush once(*this);
    writeInteger(path + "\\Count", int(items.size()));
    for (int i = 0; i < items.size(); ++i)
        writeString(path + '\\' + itemName + QString::number(i), items[i]);
    const QString clean = cleanName(itemName);
    // keyNames returns its own list of names, so deleting entries inside the loop does not disturb
    // the walk.
    for (const QString& key : keyNames(path)) {
        if (!key.startsWith(clean, Qt::CaseInsensitive))
            continue;
        bool isNumber = false;
        const qlonglong index = key.mid(clean.size()).toLongLong(&isNumber);
        // The index must also print back as the same text: "Item7" can be a leftover item, but
        // "Item007" parses as 7, differs from "7" and is kept as some other key.
        if (isNumber && index >= items.size() && QString::number(index) == key.mid(clean.size()))
            deleteValue(path + '\\' + key);
    }
}

} // namespace bordalys
