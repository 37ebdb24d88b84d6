#pragma once
// exiftool's values of a few tags, numbers as numbers (-n), by tag name.

#include "codecs/tool_support.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>

namespace bordalys::test {

inline std::map<QString, QString> exiftoolValues(const QString& file, const QStringList& tags) {
    QStringList args{"-s", "-n"};
    for (const QString& t : tags)
        args << "-" + t;
    std::map<QString, QString> values;
    static const QRegularExpression line(R"(^(\S+)\s*: (.*)$)");
    for (const QString& l : QString::fromUtf8(runTool("exiftool", args << file)).split('\n')) {
        const auto m = line.match(l.trimmed());
        if (m.hasMatch())
            values[m.captured(1)] = m.captured(2);
    }
    return values;
}

} // namespace bordalys::test
