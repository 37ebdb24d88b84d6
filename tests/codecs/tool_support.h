#pragma once
// Reference tools for the decoder tests: files are made, and decoded for
// comparison, by programs no one here wrote (GraphicsMagick, netpbm,
// libjpeg-turbo's and libtiff's tools). What a missing tool does to a test:
// requirements.h.

#include "requirements.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bordalys::test {

// Runs program with args (stdin fed from `input`); returns its standard
// output, or throws std::runtime_error with its standard error when it fails.
QByteArray runTool(const QString& program, const QStringList& args, const QByteArray& input = {});
// Same, with the standard error too, whatever the exit status (djpeg
// reports warnings with status 2).
QByteArray runToolWithErrors(const QString& program, const QStringList& args, QByteArray* errors);

// PBM/PGM/PPM (binary) and PAM, 8 bits a sample, into ARGB32.
QImage parseNetpbm(const QByteArray& data);

// GraphicsMagick's decoding of `target` ("TGA:file.win"), as ARGB32.
QImage gmDecode(const QString& target);

// The largest difference of one channel between two ARGB32 images of the
// same size (colour is ignored where both are fully transparent); -1 when the
// sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b);

// The picture loader's message for the file; empty when it opens.
QString loadError(const QString& path);
// The peak resident memory of this process so far, in kilobytes.
long peakResidentKilobytes();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

// A small picture with gradients, edges and odd dimensions, as PPM, made by
// GraphicsMagick (with a translucent part when `alpha`, then as PAM).
QString makeSourcePicture(const QTemporaryDir& dir, bool alpha = false);

} // namespace bordalys::test
