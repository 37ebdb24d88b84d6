/*
 * An event filter on the application watches widgets being enabled, disabled or polished, and
 * brings their look and their buddy labels into line.
 */
#include "widgets/disabled_look_widget.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSlider>

namespace bordalys {
namespace {

void showState(QWidget* w) {
    if (qobject_cast<QSlider*>(w)) {
        if (w->isEnabled()) {
            // Only an opacity effect is removed; a slider carrying some other effect keeps it and
            // is not faded.
            if (qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
                w->setGraphicsEffect(nullptr);
        } else if (!w->graphicsEffect()) {
            auto* faded = new QGraphicsOpacityEffect(w);
            faded->setOpacity(0.4);
            w->setGraphicsEffect(faded);
        }
    }
    if (QWidget* parent = w->parentWidget())
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == w)
                label->setEnabled(w->isEnabled());
}

class DisabledLook : public QObject {
public:
    using QObject::QObject;

protected:
    // Polish comes before a widget is first shown, which catches a label made its buddy after the
    // control was disabled.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::EnabledChange || e->type() == QEvent::Polish) && watched->isWidgetType())
            showState(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void showDisabledControls() {
    // Without an application nothing is recorded, so a later call can still install the filter.
    static DisabledLook* look = nullptr;
    if (look || !qApp)
        return;
    look = new DisabledLook(qApp);
    qApp->installEventFilter(look);
}

} // namespace bordalys
