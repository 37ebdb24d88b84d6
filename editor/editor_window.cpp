/*
 * Builds the editor window and shows the session's latest render. The redraw button asks the
 * session to render; its rendered signal leads to showResult, which reads the result back from the
 * session, fills the status panels and the preview, and has zoomChange size it. A change in the
 * zoom box runs that last step alone, without a new render. The window also tells the session when
 * it is shown or hidden.
 */
#include "editor/editor_window.h"

#include "widgets/error_dialog.h"
#include "session/session.h"
#include "render/zoom.h"
#include "widgets/zoom_box_widget.h"
#include "image/numeric.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace bordalys {

TForm2::TForm2(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName("Form2");
    setWindowTitle("Bordalys");
    resize(1115, 812);

    auto* central = new QWidget(this);
    genpanel_ = new QWidget(central);
    genpanel_->setObjectName("genpanel");
    genpanel_->setFixedWidth(313);
    auto* redraw = new QPushButton("Re-dessiner", genpanel_);
    redraw->setObjectName("redessiner");
    auto* close = new QPushButton("Fermer", genpanel_);
    close->setObjectName("fermer");
    auto* column = new QVBoxLayout(genpanel_);
    column->addWidget(redraw);
    column->addWidget(close);
    column->addStretch();
    connect(redraw, &QPushButton::clicked, this, &TForm2::dessine);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    zoom_ = makeZoomBox(central);
    zoom_->setFixedWidth(145);
    connect(zoom_, &QComboBox::currentTextChanged, this, [this] { zoomChange(); });

    ImgView321_ = new QLabel;
    ImgView321_->setObjectName("ImgView321");
    // The label stretches its pixmap to its own size, so zooming is just a resize of the label.
    ImgView321_->setScaledContents(true);
    ImgView321_->setBackgroundRole(QPalette::Button);
    scroll_ = new QScrollArea(central);
    scroll_->setObjectName("ScrollBox1");
    scroll_->setWidget(ImgView321_);
    // If the scroll area resized its widget, it would override the size zoomChange sets.
    scroll_->setWidgetResizable(false);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel("Zoom", central));
    zoomRow->addWidget(zoom_);
    zoomRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(zoomRow);
    right->addWidget(scroll_, 1);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(genpanel_);
    layout->addLayout(right, 1);
    setCentralWidget(central);

    auto* bar = statusBar();
    bar->setObjectName("JvStatusBar1");
    const int widths[4] = {250, 280, 280, 200};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("JvStatusBar1_panel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(panels_[i]);
    }

    // Connected last, once the panels and the preview that showResult writes to exist.
    connect(&session_, &Session::rendered, this, &TForm2::showResult);
    connect(&session_, &Session::editorCaptionChanged, this, &QWidget::setWindowTitle);
}

void TForm2::dessine() {
    runCommand(this, [this] { session_.dessine(); });
}

float TForm2::getzoomfactor() {
    ZoomInputs in;
    in.picture = session_.last().result.size();
    // Until the window is laid out on screen its designed size stands in.
    in.client = isVisible() ? centralWidget()->size() : size();
    in.leftColumn = genpanel_->width();
    in.defaultPercent = 100;
    return applyZoomRule(zoom_, in);
}

void TForm2::zoomChange() {
    const float factor = getzoomfactor();
    const QSize p = session_.last().result.size();
    // A 1600 x 1000 result at factor 0.25 makes a 400 x 250 label, scrolled when it exceeds the
    // view.
    ImgView321_->resize(roundHalfEven(factor * p.width()), roundHalfEven(factor * p.height()));
    zoomfactor_ = factor;
}

void TForm2::showResult() {
    const RenderResult& r = session_.last();
    // Stops at the shorter of the two lists; a panel without a new text keeps its old one.
    for (int i = 0; i < 4 && i < r.status.size(); ++i) panels_[i]->setText(r.status[i]);
    ImgView321_->setPixmap(QPixmap::fromImage(r.result.image()));
    // The new result may differ in size from the last, so the label is measured again even at an
    // unchanged zoom.
    zoomChange();
}

void TForm2::showEvent(QShowEvent* e) {
    // The session learns of the showing before the base class handles the event. Qt also sends
    // show and hide events when the window is restored or minimised, so the flag follows those
    // too.
    session_.setEditorVisible(true);
    QMainWindow::showEvent(e);
}

void TForm2::hideEvent(QHideEvent* e) {
    session_.setEditorVisible(false);
    QMainWindow::hideEvent(e);
}

} // namespace bordalys
