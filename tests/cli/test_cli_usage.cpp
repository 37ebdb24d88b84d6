// The tool answers as the command-line tools its users know: help for the
// whole and for every command, the README's synopses, options and operands
// in any order, and the output names it is given.

#include "cli_photo.h"
#include "cli_run.h"
#include "file_bytes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString simplified(const QString& text) {
    // Runs of spaces and line breaks become one space, so a synopsis wrapped in the README
    // compares equal to the same one on a single line.
    return text.simplified();
}

// The commands the overview lists, from its "Commandes:" section.
QStringList listedCommands() {
    const CliRun r = runCli({"--help"});
    QStringList names;
    bool inList = false;
    for (const QString& line : r.out.split('\n')) {
        if (line.startsWith("Commandes:")) {
            inList = true;
            continue;
        }
        // The list ends at the first line not indented by two spaces, an empty line included,
        // since split keeps empty parts.
        if (inList && !line.startsWith("  "))
            break;
        // The first word of the trimmed line is the command's name; the description after it is
        // dropped.
        if (inList)
            names << line.trimmed().section(' ', 0, 0);
    }
    return names;
}

// The README's synopsis of a command: its indented line "bordalys-cli NAME ..."
// and the lines indented further that continue it.
QString readmeSynopsis(const QString& command) {
    QFile f(BORDALYS_README);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The space after the name keeps a longer command with the same beginning from matching.
        if (!lines[i].startsWith("    bordalys-cli " + command + " "))
            continue;
        QString text = lines[i];
        // Six spaces or more continue the synopsis, while a line at four ends it, as does the
        // start of another bordalys-cli line. Testing i + 1 first keeps the look ahead inside the
        // list.
        while (i + 1 < lines.size() && lines[i + 1].startsWith("      ") &&
               !lines[i + 1].trimmed().startsWith("bordalys-cli"))
            text += " " + lines[++i];
        return simplified(text);
    }
    // An empty result, here or for an unreadable README, differs from any printed synopsis, so the
    // comparison fails rather than passing unnoticed.
    return {};
}

TEST(CliUsage, EveryCommandAnswersHelpWithTheReadmesSynopsis) {
    const QStringList commands = listedCommands();
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_GE(commands.size(), 8) << "the overview lists the commands";
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        const CliRun help = runCli({command, "--help"});
        ASSERT_EQ(help.status, 0) << help.err.toStdString();
        ASSERT_TRUE(help.out.startsWith("Usage: bordalys-cli " + command)) << help.out.toStdString();
        // The first line without its 7 characters "Usage: " starts at "bordalys-cli", as the
        // README's synopsis does.
        const QString synopsis = simplified(help.out.section('\n', 0, 0).mid(7));
        EXPECT_EQ(synopsis, readmeSynopsis(command)) << "README.md shows another synopsis";
        // The same text by every door, options before or after the others.
        for (const QStringList& other : {QStringList{"help", command}, QStringList{command, "-h"},
                                         QStringList{command, "x.jpg", "--bogus", "--help"}}) {
            // The last form also carries an unknown option, so status 0 shows that --help wins
            // over the mistakes around it.
            const CliRun again = runCli(other);
            EXPECT_EQ(again.status, 0) << other.join(' ').toStdString();
            EXPECT_EQ(again.out, help.out) << other.join(' ').toStdString();
        }
    }
}

TEST(CliUsage, TheToolItselfAndItsMistakes) {
    // The test creates none of the photos named here: status 2 and a message about the arguments
    // show that these are judged before a photo is opened. In "-jx" the x is the value joined to
    // -j, which is not a number.
    const struct {
        QStringList args;
        int status;
        const char* out; // a piece of stdout
        const char* err; // a piece of the one stderr line
    } cases[] = {
        {{"--help"}, 0, "Usage: bordalys-cli COMMANDE", ""},
        {{"-h"}, 0, "Commandes:", ""},
        {{"help"}, 0, "Commandes:", ""},
        {{"--version"}, 0, "bordalys-cli " BORDALYS_VERSION "\n", ""},
        {{}, 2, "", "il manque la commande (voir bordalys-cli --help)"},
        {{"cadre"}, 2, "", "commande inconnue : cadre (voir bordalys-cli --help)"},
        {{"--verbose"}, 2, "", "option inconnue : --verbose (voir bordalys-cli --help)"},
        {{"help", "cadre"}, 2, "", "commande inconnue : cadre"},
        {{"exif", "x.jpg", "--favorite", "Expo"},
         2,
         "",
         "option inconnue : --favorite (voir bordalys-cli exif --help)"},
        {{"render", "x.jpg", "--out"}, 2, "", "--out attend RESULTAT.png (voir bordalys-cli render --help)"},
        {{"render", "x.jpg"}, 2, "", "--out RESULTAT.png est obligatoire (voir bordalys-cli render --help)"},
        {{"frame", "a.jpg", "b.jpg", "-o", "c.jpg"}, 2, "", "argument en trop : b.jpg"},
        {{"render", "--out", "r.png"}, 2, "", "il manque PHOTO : render attend 1 PHOTO"},
        {{"model", "--out", "m.bdm", "x"}, 2, "", "argument en trop : x : model n'attend aucun argument"},
        {{"formats", "--mime=yes"}, 2, "", "--mime ne prend pas de valeur"},
        {{"batch", "--dest", "d", "-jx", "a.jpg"}, 2, "", "-j attend un nombre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out))) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        // A mistake is told in one line, without the help text after it.
        EXPECT_LE(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(CliUsage, OptionsAndOperandsInAnyOrderAndDoubleDashEndsTheOptions) {
    QTemporaryDir dir;
    writePhoto(dir, 300, 200);
    // A photo whose name looks like an option.
    ASSERT_TRUE(QFile::rename(dir.filePath("photo.png"), dir.filePath("-p.png")));
    const QString out = dir.filePath("r.png");
    // In the third case everything after "--" is an operand, so --set no longer sets anything and
    // no --out is given. In the last, x.tif is a name that render refuses, so success shows that
    // the earlier --out is dropped without being judged.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{"render", "--out", out, "--set=taillecadre=9", "--", "-p.png"}, 0},
        {{"render", "--set", "taillecadre=9", "--out=" + out, "--", "-p.png"}, 0},
        {{"render", "--", "-p.png", "--set", "taillecadre=9"}, 2}, // after "--", "--set" is a photo
        {{"render", "-p.png", "--out", out}, 2},                   // without it, an unknown option
        {{"render", "--out", "x.tif", "--out", out, "--set=taillecadre=9", "--", "-p.png"},
         0}, // the last --out counts
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The photo must be given as the bare name "-p.png" to begin with a dash, so the tool runs
        // in the temporary folder; the output's path is absolute.
        const ProgramRun r = runProgram(BORDALYS_CLI, c.args, {}, env, 120000, dir.path());
        ASSERT_EQ(r.status, c.status) << r.err.constData();
        if (c.status == 0) {
            // A frame of 9 puts the photo's corner at 9,9, which proves that the setting was
            // applied and not merely accepted, in both spellings and on either side of --out.
            EXPECT_TRUE(QString::fromUtf8(r.out).contains("rectphoto: 9,9,")) << r.out.constData();
        }
    }
}

bool isPng(const QByteArray& b) {
    return b.startsWith("\x89PNG\r\n\x1a\n");
}
bool isJpeg(const QByteArray& b) {
    // The first three bytes are common to JPEG files; the fourth depends on the segment that comes
    // next.
    return b.startsWith("\xff\xd8\xff");
}

TEST(CliUsage, EachCommandWritesTheKindItsOutputNamesOrRefusesBeforeAnyWork) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 300, 200);
    const QString absent = dir.filePath("absent.png");
    enum Kind { Png, Jpeg, Refused };
    // The same arguments come back with another kind when the command writes both; the kind picks
    // the list of names to try.
    const struct {
        QStringList args; // the output's name is last
        Kind kind;
    } cases[] = {
        {{"render", photo, "--out"}, Png},
        {{"render", photo, "--out"}, Jpeg},
        {{"render", absent, "--out"}, Refused},
        {{"notes", photo, "--out"}, Png},
        {{"notes", photo, "--out"}, Jpeg},
        {{"notes", absent, "--out"}, Refused},
        {{"frame", photo, "-o"}, Jpeg},
        {{"frame", absent, "-o"}, Refused},
        {{"crop", photo, "--format", "0", "--out"}, Jpeg},
        {{"crop", absent, "--format", "0", "--out"}, Refused},
        {{"crop", photo, "--format", "1", "--frame"}, Jpeg},
        {{"crop", absent, "--format", "1", "--frame"}, Refused},
    };
    // The names each kind is written under, and names refused: the photo is
    // missing in the refused cases, so status 2 shows that nothing was read.
    const QStringList pngNames{"r.png", "r.PNG"}, jpegNames{"r.jpg", "r.JPEG"};
    const QStringList refusedNames{"r.tif", "r", "r.png.txt", "r.webp"};
    int n = 0;
    for (const auto& c : cases) {
        // render and notes write PNG or JPEG by the name, while frame and crop write JPEG only.
        // For these two r.png joins the refused names below.
        const bool pngToo = c.args[0] == "render" || c.args[0] == "notes";
        QStringList names = c.kind == Png ? pngNames : c.kind == Jpeg ? jpegNames : refusedNames;
        if (c.kind == Refused && !pngToo)
            names << "r.png";
        for (const QString& name : names) {
            // The counter gives each run a new name, 1r.png, 2r.PNG, then 3r.jpg and 4r.JPEG, so a
            // file left by an earlier run cannot satisfy or spoil the checks of existence.
            const QString out = dir.filePath(QString::number(++n) + name);
            SCOPED_TRACE((c.args.join(' ') + " " + out).toStdString());
            // The path completes the option that ends the arguments: --out, -o or --frame.
            const CliRun r = runCli(c.args + QStringList{out});
            if (c.kind == Refused) {
                EXPECT_EQ(r.status, 2) << r.err.toStdString();
                // The message names the output, although the photo is missing too: the name is
                // what was refused.
                EXPECT_TRUE(r.err.contains(out)) << r.err.toStdString();
                EXPECT_FALSE(QFile::exists(out));
                continue;
            }
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            const QByteArray bytes = readAll(out);
            // The file's first bytes are checked, so a PNG written under a .jpg name would fail.
            EXPECT_TRUE(c.kind == Png ? isPng(bytes) : isJpeg(bytes));
            EXPECT_TRUE(r.out.endsWith("written: " + out + "\n")) << r.out.toStdString();
            // The name is used as given: 4r.JPEG must not become 4r.JPEG.jpg.
            EXPECT_FALSE(QFile::exists(out + ".jpg"));
        }
    }
}

TEST(CliUsage, EveryFileWrittenIsNamedLastInTheOrderWritten) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir, 300, 200);
    const QString crop = dir.filePath("c.jpg"), framed = dir.filePath("f.jpg"), model = dir.filePath("m.bdm");
    // Each row lists the paths in the order expected on stdout. The last two commands also write a
    // file whose name is not among their arguments: photo.bdc comes from the photo's name and
    // m_motif.jpg from the model's. The second row writes f.jpg over the file of the first.
    const struct {
        QStringList args;
        QStringList written;
    } cases[] = {
        {{"crop", photo, "--format", "1", "--out", crop, "--frame", framed}, {crop, framed}},
        {{"frame", photo, "-o", framed, "--save-params"}, {framed, dir.filePath("photo.bdc")}},
        {{"model", "--out", model, "--set", "typecadre=2"}, {model, dir.filePath("m_motif.jpg")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = runCli(c.args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QStringList tail;
        for (const QString& path : c.written)
            tail << "written: " + path;
        // The expected lines are compared as one block at the very end of stdout, so a swapped
        // order, a line between them or a line after them fails. For the crop that block is the
        // line of c.jpg, then that of f.jpg.
        EXPECT_TRUE(r.out.endsWith(tail.join('\n') + "\n")) << r.out.toStdString();
    }
}

} // namespace
