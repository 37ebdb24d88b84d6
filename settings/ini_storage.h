#pragma once
// An in-memory copy of one INI file, addressed by paths "section\key".
//
// The text form is fixed, so that settings files and frame models pass
// unchanged between every copy of the program, on any system:
// - reading trims every line; empty lines, lines starting with ";" and lines
//   before the first section are ignored; "[name]" starts a section; a line
//   with "=" gives a key (before the first "=") and its value (the rest);
// - writing rewrites the whole file: sections in the order they first
//   appeared, each as "[name]", its keys in order, then an empty line, lines
//   ending in CR LF. Keys and sections this program does not know stay.
// Section and key names are compared without regard to case, as Windows INI
// files are; a section that appears twice is merged into the first, and of a
// key that appears twice in one section the first is kept.
//
// Files are read as UTF-8, or as Windows-1252 when they are not valid UTF-8,
// and written as UTF-8. Writing is all or nothing: a temporary file beside the
// target is renamed over it; only where the folder refuses that file but the
// target exists and may be written is the target written in place.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace bordalys {

class IniStorage {
public:
    // A path without "\" addresses this section.
    static inline const QString defaultSection = QStringLiteral("Default");
    // Settings files are a few kilobytes; anything near these sizes is not one.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;
    static constexpr qsizetype maxLineLength = 1024 * 1024;

    IniStorage() = default;
    // Same as setFileName.
    explicit IniStorage(const QString& fileName);

    // Reads the file into memory, replacing the contents; a file that does not
    // exist gives an empty storage. Throws Error for a file that cannot be
    // read or is too large to be a settings file; the storage is then as it was.
    void setFileName(const QString& fileName);
    const QString& fileName() const { return fileName_; }

    // Every write is written to the file at once (the user's settings file).
    void setAutoFlush(bool on) { autoFlush_ = on; }
    bool autoFlush() const { return autoFlush_; }

    // The contents from file bytes (same bounds and encodings as a file), and
    // the bytes a flush writes.
    void loadText(const QByteArray& bytes, const QString& sourceName = {});
    QByteArray text() const;

    // Writes the whole copy to the file, creating its folder when needed.
    // Returns false, without a message, when nothing could be written: no
    // file name, a target marked read-only, no rights, an invalid folder, a
    // full disk. The previous file is then untouched.
    bool flush();
    // Result of the last flush, explicit or automatic.
    bool lastFlushSucceeded() const { return lastFlushSucceeded_; }
    // Why the last flush failed, in French; empty after a success.
    const QString& lastFlushError() const { return lastFlushError_; }

    bool valueExists(const QString& path) const;
    bool sectionExists(const QString& section) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;

    // The value as the file holds it (trimmed), nullopt when absent.
    std::optional<QString> rawValue(const QString& path) const;
    // A value in the wrong form: throws Error naming the file, the section,
    // the key and the text, and saying what was expected ("un nombre entier").
    [[noreturn]] void throwBadValue(const QString& path, const QString& text, const char* expected) const;
    // Line breaks cannot be part of a value; they are written as blanks.
    void setRawValue(const QString& path, const QString& value);
    void deleteValue(const QString& path);
    // The section and every section below it ("name\...").
    void deleteSection(const QString& section);

    // Typed values (settings/value_forms.h gives the forms). A missing key
    // gives the default; an unreadable value throws Error.
    int readInteger(const QString& path, int defaultValue) const;
    void writeInteger(const QString& path, int value);
    bool readBoolean(const QString& path, bool defaultValue) const;
    void writeBoolean(const QString& path, bool value);
    // Leading and trailing blanks are kept (through double quotes).
    QString readString(const QString& path, const QString& defaultValue = {}) const;
    void writeString(const QString& path, const QString& value);
    // The 80-bit extended real form, held as a float.
    float readFloat(const QString& path, float defaultValue) const;
    void writeFloat(const QString& path, double value);

    // A list below `path`: "Count", then itemName + "0", itemName + "1", ...;
    // writing deletes the items beyond the new count.
    QStringList readStringList(const QString& path, const QString& itemName = "Item") const;
    void writeStringList(const QString& path, const QStringList& items, const QString& itemName = "Item");

    // Holds back automatic flushes until the outermost one ends, then flushes
    // once if anything was written meanwhile.
    class DeferredFlush {
    public:
        explicit DeferredFlush(IniStorage& s) : storage_(s) { ++storage_.deferDepth_; }
        ~DeferredFlush();
        DeferredFlush(const DeferredFlush&) = delete;
        DeferredFlush& operator=(const DeferredFlush&) = delete;

    private:
        IniStorage& storage_;
    };

private:
    struct Entry {
        QString key;
        QString value;
    };
    // Names are looked up case-folded through an index, so that a large file
    // parses in linear time.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> index;
        Entry* find(const QString& key);
        void add(const QString& key, const QString& value);
        void reindex();
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    Entry* findEntry(const QString& path);
    const Entry* findEntry(const QString& path) const;
    void changed();
    QString writeFile() const; // the reason of a failure, empty once written

    void reindexSections();

    QString fileName_;
    std::vector<Section> sections_;
    QHash<QString, size_t> sectionIndex_;
    bool autoFlush_ = false;
    bool lastFlushSucceeded_ = true;
    QString lastFlushError_;
    int deferDepth_ = 0;
    bool flushPending_ = false;
};

} // namespace bordalys
