// One golden case (tests/cases/README.md): the case's settings and photo
// through the tool's own render path, the functions `bordalys-cli render`
// runs (the settings file and arguments taken as the tool takes them, the
// pattern and the mask loaded, the photo opened, the frame drawn), and the
// result compared with what the folder expects.

#include "case_checks.h"
#include "cli/cli.h"
#include "file_bytes.h"
#include "session/session.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// A picture made from a section of input.ini: width, height and either a
// plain colour (RRGGBB) or pattern=gradient: red across, green down, blue in
// 128-pixel squares, so that shrinking, cropping and turning all show.
Bitmap32 madePicture(QSettings& input, const QString& section) {
    input.beginGroup(section);
    const int w = input.value("width").toInt(), h = input.value("height").toInt();
    const QString pattern = input.value("pattern", "solid").toString();
    const TColor32 colour = 0xFF000000u | input.value("colour").toString().toUInt(nullptr, 16);
    input.endGroup();
    if (w < 2 || h < 2 || w > 10000 || h > 10000)
        return {};
    Bitmap32 b(w, h);
    if (pattern == "solid") {
        b.clear(colour);
    } else if (pattern == "gradient") {
        for (int y = 0; y < h; ++y) {
            TColor32* row = b.scanLine(y);
            for (int x = 0; x < w; ++x)
                row[x] = qRgb(255 * x / (w - 1), 255 * y / (h - 1), (x / 128 + y / 128) % 2 ? 200 : 40);
        }
    } else {
        return {};
    }
    return b;
}

// Where the pictures differ, in a few words; empty when they do not.
std::string pictureDifference(const QImage& got, const QImage& want) {
    if (got.size() != want.size())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height()) + ", expected " +
               std::to_string(want.width()) + "x" + std::to_string(want.height());
    const QImage a = got.convertToFormat(QImage::Format_ARGB32),
                 b = want.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                        QString::number(a.pixel(x, y), 16).toStdString() + " for " +
                        QString::number(b.pixel(x, y), 16).toStdString() + ")";
    return differing ? std::to_string(differing) + " pixels differ" + first : std::string();
}

// Relative paths of the settings (patterns, masks) name the case's own files.
struct WorkingFolder {
    explicit WorkingFolder(const QString& path) : previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString previous;
};

TEST(GoldenCase, FramesThePhotoAsExpected) {
    const QDir folder(qEnvironmentVariable("BORDALYS_CASE"));
    const QString keep = qEnvironmentVariable("BORDALYS_CASE_OUTPUT");
    const bool update = qEnvironmentVariableIntValue("BORDALYS_UPDATE_CASES") != 0;
    ASSERT_TRUE(folder.exists()) << "BORDALYS_CASE names no folder";
    const QStringList settings = folder.entryList({"settings.*"}, QDir::Files);
    ASSERT_EQ(settings.size(), 1) << "a case holds one settings file";

    QTemporaryDir work;
    QSettings input(folder.filePath("input.ini"), QSettings::IniFormat);
    QString photo;
    if (input.childGroups().contains("photo")) {
        const Bitmap32 made = madePicture(input, "photo");
        ASSERT_FALSE(made.empty())
            << "input.ini: [photo] wants width, height and a colour or pattern=gradient";
        photo = work.filePath("photo.png");
        ASSERT_TRUE(made.image().save(photo));
    } else {
        const QStringList photos = folder.entryList({"photo.*"}, QDir::Files);
        ASSERT_EQ(photos.size(), 1) << "a case holds one photo.* or an input.ini [photo]";
        photo = folder.filePath(photos[0]);
    }

    cli::Args args{"--settings", folder.filePath(settings[0])};
    for (const QString& line : QString::fromUtf8(readAll(folder.filePath("args"))).split('\n'))
        if (!line.trimmed().isEmpty())
            args << line.trimmed();

    Session session;
    const WorkingFolder here(folder.path());
    try {
        const cli::FrameOptions options = cli::takeFrameOptions(session, args);
        cli::expectNoMoreOptions(args);
        ASSERT_TRUE(args.isEmpty()) << args.join(' ').toStdString();
        // The main window's notes image, which the tool does not draw.
        if (input.childGroups().contains("notes")) {
            const Bitmap32 notes = madePicture(input, "notes");
            ASSERT_FALSE(notes.empty()) << "input.ini: [notes] wants width, height and a colour";
            session.setNotesSource([notes] { return notes; });
        }
        cli::openAndRender(session, photo, options);
    } catch (const cli::UsageError& e) {
        FAIL() << e.what();
    } catch (...) {
        FAIL() << errorText(std::current_exception()).toStdString();
    }
    const Bitmap32 result = session.last().result;
    ASSERT_FALSE(result.empty());
    const QByteArray lines = (cli::renderLines(session.last()).join('\n') + '\n').toUtf8();
    if (!keep.isEmpty() && QDir().mkpath(keep)) {
        result.image().save(keep + "/result.png");
        writeAll(keep + "/result.txt", lines);
    }

    bool wantsPicture = folder.exists("expected.png"), wantsLines = folder.exists("expected.txt");
    const bool wantsProperties = folder.exists("expected.ini");
    if (update) {
        // A new case without expectations gets both exact files.
        const bool none = !(wantsPicture || wantsLines || wantsProperties);
        if (wantsPicture || none) {
            ASSERT_TRUE(result.image().save(folder.filePath("expected.png")));
            wantsPicture = true;
        }
        if (wantsLines || none) {
            ASSERT_TRUE(writeAll(folder.filePath("expected.txt"), lines));
            wantsLines = true;
        }
    }
    ASSERT_TRUE(wantsPicture || wantsLines || wantsProperties)
        << "a case holds expected.png, expected.txt or expected.ini";
    if (wantsPicture) {
        EXPECT_EQ(pictureDifference(result.image(), QImage(folder.filePath("expected.png"))), "")
            << "result kept in " << keep.toStdString();
    }
    if (wantsLines) {
        EXPECT_EQ(QString::fromUtf8(lines), QString::fromUtf8(readAll(folder.filePath("expected.txt"))));
    }
    if (wantsProperties) {
        QSettings expected(folder.filePath("expected.ini"), QSettings::IniFormat);
        ASSERT_EQ(expected.status(), QSettings::NoError);
        test::checkProperties(result, expected);
    }
}

} // namespace
