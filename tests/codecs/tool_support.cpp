/*
 * Makes test pictures with outside programs, reads their netpbm output into QImages and measures
 * how far two images differ. A test typically has makeSourcePicture write a file through runTool,
 * gets the expected image from parseNetpbm or gmDecode, and hands it with the loaded picture to
 * maxChannelDifference. Trouble in the helpers themselves is thrown as std::runtime_error, while
 * loadError turns the loader's own Error into text.
 */
#include "tool_support.h"

#include "codecs/picture_loader.h"
#include "process_run.h"
#include "util/error.h"

#include <QFile>
#include <stdexcept>
#include <sys/resource.h>

namespace bordalys::test {

namespace {

// A null errors pointer makes a non-zero exit status throw; otherwise the status is tolerated and
// the error text handed back. A program that did not finish throws either way.
QByteArray run(const QString& program, const QStringList& args, const QByteArray& input, QByteArray* errors) {
    const ProgramRun r = runProgram(program, args, input);
    if (!r.finished || (r.status != 0 && !errors))
        throw std::runtime_error((program + " " + args.join(' ') + ": " + r.err).toStdString());
    if (errors)
        *errors = r.err;
    return r.out;
}

} // namespace

QByteArray runTool(const QString& program, const QStringList& args, const QByteArray& input) {
    return run(program, args, input, nullptr);
}

// The output comes back even after a failing status, so the caller must judge from the error text
// whether it is complete.
QByteArray runToolWithErrors(const QString& program, const QStringList& args, QByteArray* errors) {
    return run(program, args, {}, errors);
}

namespace {

// Header tokens of a binary netpbm file, comments skipped.
struct HeaderReader {
    // Held by reference: the bytes must outlive the reader.
    const QByteArray& data;
    // Starts past the two-byte magic, such as P6.
    qsizetype pos = 2;
    // Returns an empty array at the end of the data, and stops on the white space after a token
    // without consuming it.
    QByteArray token() {
        while (pos < data.size()) {
            if (data[pos] == '#')
                while (pos < data.size() && data[pos] != '\n')
                    ++pos;
            else if (QChar(data[pos]).isSpace())
                ++pos;
            else
                break;
        }
        const qsizetype start = pos;
        while (pos < data.size() && !QChar(data[pos]).isSpace())
            ++pos;
        return data.mid(start, pos - start);
    }
};

} // namespace

QImage parseNetpbm(const QByteArray& data) {
    if (data.size() < 3 || data[0] != 'P')
        throw std::runtime_error("not a netpbm file");
    HeaderReader h{data};
    int width = 0, height = 0, depth = 0, maxval = 255;
    const char kind = data[1];
    if (kind == '7') {
        // PAM fields are name and value pairs read until ENDHDR. The empty token at the end of the
        // data must throw, or a header cut short would loop for ever. CMYK is refused because its
        // four samples would be taken for red, green, blue and alpha.
        for (QByteArray t = h.token(); t != "ENDHDR"; t = h.token()) {
            if (t.isEmpty())
                throw std::runtime_error("bad PAM header");
            if (t == "WIDTH")
                width = h.token().toInt();
            else if (t == "HEIGHT")
                height = h.token().toInt();
            else if (t == "DEPTH")
                depth = h.token().toInt();
            else if (t == "MAXVAL")
                maxval = h.token().toInt();
            else if (t == "TUPLTYPE" && h.token() == "CMYK")
                throw std::runtime_error("CMYK PAM");
        }
    } else {
        // A bitmap (P4) has no maxval field; reading one would swallow its first samples.
        width = h.token().toInt();
        height = h.token().toInt();
        depth = kind == '6' ? 3 : 1;
        if (kind != '4')
            maxval = h.token().toInt();
    }
    // Exactly one byte is skipped, as a sample may itself have the value of a space or a '#'.
    ++h.pos; // the one white-space byte before the samples
    // toInt() gives 0 for a missing or malformed number, so those end here too. A maxval above 255
    // would mean two bytes a sample.
    if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 255)
        throw std::runtime_error("unsupported netpbm");
    // Stretches samples to 0-255, rounding down: with maxval 31, 16 becomes 4080 / 31 = 131.
    const auto scale = [maxval](uchar v) { return uchar(v * 255 / maxval); };

    QImage image(width, height, QImage::Format_ARGB32);
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + h.pos;
    const auto* end = reinterpret_cast<const uchar*>(data.constData()) + data.size();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (kind == '4') {
            // Each row is padded to a whole byte: 41 pixels take 6. The highest bit is leftmost
            // and a set bit is black, so pixel 10 is bit 5 of byte 1.
            const int rowBytes = (width + 7) / 8;
            if (end - p < rowBytes)
                throw std::runtime_error("short PBM");
            for (int x = 0; x < width; ++x)
                line[x] = (p[x / 8] >> (7 - x % 8)) & 1 ? 0xFF000000u : 0xFFFFFFFFu;
            p += rowBytes;
            continue;
        }
        // Checked before the row is read; the cast widens the product so that it cannot overflow
        // an int.
        if (end - p < qsizetype(width) * depth)
            throw std::runtime_error("short netpbm data");
        for (int x = 0; x < width; ++x, p += depth) {
            switch (depth) {
            case 1:
                line[x] = qRgb(scale(p[0]), scale(p[0]), scale(p[0]));
                break;
            case 2:
                line[x] = qRgba(scale(p[0]), scale(p[0]), scale(p[0]), scale(p[1]));
                break;
            case 3:
                line[x] = qRgb(scale(p[0]), scale(p[1]), scale(p[2]));
                break;
            default:
                line[x] = qRgba(scale(p[0]), scale(p[1]), scale(p[2]), scale(p[3]));
                break;
            }
        }
    }
    return image;
}

// The target may carry a format prefix, as in "TIFF:" before a path, to name the reader. The RGB
// colour space and 8-bit depth keep the output within what parseNetpbm accepts.
QImage gmDecode(const QString& target) {
    return parseNetpbm(runTool("gm", {"convert", target, "-colorspace", "RGB", "-depth", "8", "pam:-"}));
}

// Returns -1 when the sizes differ. That is below any tolerance, so callers must test for it or
// compare the sizes first.
int maxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    // One common layout, with colours not multiplied by alpha, lets the rows be read as QRgb.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            worst = std::max(worst, std::abs(qAlpha(p[col]) - qAlpha(q[col])));
            // Where both pixels are fully clear their hidden colours do not count: 0x00FF0000
            // matches 0x00000000.
            if (qAlpha(p[col]) == 0 && qAlpha(q[col]) == 0)
                continue;
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
        }
    }
    return worst;
}

// An empty result means the picture opened; exceptions other than Error pass through.
QString loadError(const QString& path) {
    try {
        loadPicture(path);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// A high-water mark for the whole process: it never falls, so only its growth across a step says
// anything about that step. Linux gives it in kilobytes.
long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return f.readAll();
}

// Replaces an existing file; a short write throws as well.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// The files live in dir, so the returned path is good only as long as the caller keeps it. Names
// are fixed: a second call in the same folder overwrites the first picture.
QString makeSourcePicture(const QTemporaryDir& dir, bool alpha) {
    // Two crossed gradients added give many colours; a box and a disc give edges.
    const QString down = dir.filePath("down.ppm"), across = dir.filePath("across.ppm");
    const QString sum = dir.filePath("sum.ppm"), rgb = dir.filePath("source.ppm");
    runTool("gm", {"convert", "-size", "41x29", "gradient:#ff2000-#0030ff", "-depth", "8", down});
    // Gradients run downwards, so this one is drawn 29 x 41 and turned to give a sideways ramp of
    // the same 41 x 29 as the other.
    runTool("gm", {"convert", "-size", "29x41", "gradient:#000000-#00ff00", "-rotate", "90", "-depth", "8",
                   across});
    runTool("gm", {"composite", "-compose", "Plus", across, down, sum});
    // The disc's radius is about 6.4 (5 across, 4 down), so it stays inside the picture.
    runTool("gm", {"convert", sum, "-fill", "#20c040", "-draw", "rectangle 3,3 20,15", "-fill", "#f0f020",
                   "-draw", "circle 30,20 35,24", "-depth", "8", rgb});
    if (!alpha)
        return rgb;
    // An opacity ramp across the width: opaque, translucent and clear pixels.
    const QString mask = dir.filePath("mask.pgm"), rgba = dir.filePath("source.pam");
    runTool("gm",
            {"convert", "-size", "29x41", "gradient:white-black", "-rotate", "90", "-depth", "8", mask});
    // The mask's brightness becomes the alpha; the result is a PAM because PPM has no alpha
    // channel.
    runTool("gm", {"composite", "-compose", "CopyOpacity", mask, rgb, "-depth", "8", rgba});
    return rgba;
}

} // namespace bordalys::test
