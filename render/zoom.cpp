#include "render/zoom.h"

#include "image/numeric.h"
#include "util/strings.h"

#include <algorithm>

namespace bordalys {

ZoomOutcome getzoomfactor(const ZoomInputs& in) {
    ZoomOutcome out;
    const QString stripped = StripChars(in.text, "% ");
    const bool automatic = in.cropWindow ? stripped == "Auto" : in.text == "Auto";
    const int D = in.defaultPercent;
    if (automatic) {
        const int Pw = in.picture.width(), Ph = in.picture.height();
        const int Cw = in.client.width(), Ch = in.client.height(), L = in.leftColumn;
        int a = D;
        if (Ph > 0 && Ch < Ph + 80)
            a = roundHalfEven(double(Ch - 80) / Ph * 100.0);
        if (Pw > 0 && double(Cw) < L + double(Pw) * a / 100.0 + 80.0)
            a = roundHalfEven(double(Cw - L - 80) / Pw * 100.0);
        // A window smaller than its margins would give a zero or negative
        // view; the smallest zoom the box accepts stands in.
        out.factor = float(std::max(a, 1) / 100.0);
        return out;
    }
    bool ok = false;
    int n = stripped.toInt(&ok);
    if (!ok)
        n = -1;
    if (n < 1 || n > 2000)
        n = D;
    out.rewriteText = true;
    out.text = QString::number(n) + "%";
    out.factor = float(n / 100.0);
    return out;
}

} // namespace bordalys
