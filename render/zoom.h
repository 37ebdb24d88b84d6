#pragma once
// The zoom rule shared by the frame editor and the crop window.

#include <QSize>
#include <QString>

namespace bordalys {

struct ZoomInputs {
    QString text;             // the zoom box's text
    bool cropWindow = false;  // the crop window strips "%" and blanks before testing "Auto"
    QSize picture;            // Pw x Ph
    QSize client;             // Cw x Ch
    int leftColumn = 0;       // L
    int defaultPercent = 100; // D
};

struct ZoomOutcome {
    float factor = 1.0f;
    bool rewriteText = false; // the box then shows `text`, caret before the "%"
    QString text;
};

ZoomOutcome getzoomfactor(const ZoomInputs& in);

} // namespace bordalys
