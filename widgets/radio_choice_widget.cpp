#include "widgets/radio_choice_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <memory>

namespace bordalys {

void onChoice(QButtonGroup* group, QObject* context, const std::function<void(int)>& chosen) {
    // Whether the item pressed was already the checked one: its click is then the only signal.
    auto wasChecked = std::make_shared<bool>(false);
    QObject::connect(group, &QButtonGroup::idPressed, context, [group, wasChecked](int id) {
        const QAbstractButton* b = group->button(id);
        *wasChecked = b && b->isChecked();
    });
    QObject::connect(group, &QButtonGroup::idToggled, context, [chosen](int id, bool on) {
        if (on)
            chosen(id);
    });
    QObject::connect(group, &QButtonGroup::idClicked, context, [chosen, wasChecked](int id) {
        if (*wasChecked)
            chosen(id);
        *wasChecked = false;
    });
}

} // namespace bordalys
