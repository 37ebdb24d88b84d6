#include "widgets/wheel_guard_widget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QSlider>

namespace bordalys {
namespace {

QWidget* valueControl(QObject* o) {
    if (!o->isWidgetType())
        return nullptr;
    // Not the scroll bars: they are what the wheel is sent on to.
    if (qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QSlider*>(o))
        return static_cast<QWidget*>(o);
    return nullptr;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            // Qt's default lets the wheel give the focus, and with it the value.
            if (QWidget* w = valueControl(watched); w && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
        } else if (e->type() == QEvent::Wheel) {
            // Refused here, the event travels on to the parents: the scroll area takes it.
            if (QWidget* w = valueControl(watched); w && !w->hasFocus()) {
                e->ignore();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void guardWheel() {
    static WheelGuard* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace bordalys
