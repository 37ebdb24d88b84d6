#pragma once
// The Tab order of a window part, given in the order the user reads it.

#include <QWidget>

#include <initializer_list>

namespace bordalys {

// Chains the named descendants of `root` in the given order; a name the
// window does not have is passed over.
inline void chainTabOrder(QWidget* root, std::initializer_list<const char*> names) {
    QWidget* previous = nullptr;
    for (const char* name : names) {
        QWidget* w = root->findChild<QWidget*>(name);
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace bordalys
