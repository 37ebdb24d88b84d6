#include "widgets/screen_fit_widget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace bordalys {
namespace {

QSize frameMargins(const QWidget* window) {
    // Before its first showing a window has no frame yet: room is kept for a usual one.
    if (window->isVisible() && window->frameGeometry().size() != window->size())
        return window->frameGeometry().size() - window->size();
    return {};
}

} // namespace

QSize clientRoom(const QWidget* window) {
    const QScreen* s = window->screen();
    if (!s)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return s->availableGeometry().size() - frameMargins(window);
}

void fitToScreen(QWidget* window) {
    const QScreen* s = window->screen();
    if (!s)
        return;
    const QSize room = clientRoom(window);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
    const QRect available = s->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int x = std::clamp(frame.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y())
        window->move(x, y);
}

int titleBarWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The window manager's title font is usually a little larger than the
    // application's; the icon and the close button take about 3 lines' height.
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
    const QFontMetrics m(bold);
    return m.horizontalAdvance(title) + 4 * m.height() + 48;
}

void fixedDialogFrame(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // A layout of fixed size sets the dialog's own minimum: the width goes
    // into the layout.
    const int width = titleBarWidth(dialog->windowTitle());
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout()))
        box->addStrut(width);
    else
        dialog->setMinimumWidth(width);
}

} // namespace bordalys
