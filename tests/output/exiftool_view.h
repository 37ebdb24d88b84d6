#pragma once
// What exiftool reads in a source and in its saved copy, side by side: the
// tags of the copied segments and the warnings of "-validate".

#include "file_bytes.h"
#include "process_run.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace bordalys::test {

struct ToolRun {
    QString out, err;
    bool ok;
};
inline ToolRun run(const QString& program, const QStringList& args) {
    const ProgramRun r = runProgram(program, args);
    return {QString::fromUtf8(r.out), QString::fromUtf8(r.err), r.ok()};
}

// exiftool's "[Group] Tag : value" lines of one file, split into the tags the
// copied segments carry and the warnings.
struct ExiftoolView {
    std::multiset<QString> tags;
    std::set<QString> warnings;
    std::map<QString, QString> byName; // "Group:Tag" -> value, first occurrence
};

// Groups the saved file does not take from the source: the file itself and
// the encoder's headers. The changed tags are compared on their own.
inline bool comparedGroup(const QString& group) {
    static const QStringList skipped{"File", "System", "ExifTool", "Composite", "JFIF", "Adobe"};
    return !skipped.contains(group);
}
// exiftool shows the thumbnail's offset from the start of the file, which
// moves with the segments before the EXIF one; the stored value is the same.
// The thumbnail itself is the framed picture's.
inline const QStringList kChangedTags{"IFD0:Orientation",        "ExifIFD:ExifImageWidth",
                                      "ExifIFD:ExifImageHeight", "IFD1:ThumbnailOffset",
                                      "IFD1:ThumbnailLength",    "IFD1:ThumbnailImage"};

inline ExiftoolView parseExiftool(const QString& text) {
    ExiftoolView v;
    static const QRegularExpression line(R"(^\[([^\]]+)\]\s+(\S+)\s*: ?(.*)$)");
    for (const QString& l : text.split('\n')) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QString group = m.captured(1), tag = m.captured(2), value = m.captured(3);
        const QString name = group + ":" + tag;
        v.byName.emplace(name, value);
        if (name == "ExifTool:Warning")
            v.warnings.insert(value);
        else if (comparedGroup(group) && !kChangedTags.contains(name))
            v.tags.insert(name + " = " + value);
    }
    return v;
}

inline std::pair<ExiftoolView, ExiftoolView> exiftoolPair(const QString& exiftool, const QString& a,
                                                          const QString& b) {
    const ToolRun r = run(exiftool, {"-a", "-G1", "-s", "-all", "-validate", "-warning", a, b});
    const qsizetype second = r.out.indexOf("======== " + b);
    EXPECT_GT(second, 0) << r.out.toStdString() << r.err.toStdString();
    return {parseExiftool(r.out.left(second)), parseExiftool(r.out.mid(second))};
}

} // namespace bordalys::test
