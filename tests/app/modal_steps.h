#pragma once
// Plays a script against the modal windows a command opens: each step waits
// for a modal window of its kind, then acts on it (types, clicks, closes). A
// step may open another modal window, which the next step then finds.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// A QObject, so that a poll still pending when the script is dropped (a
// failed test) dies with it.
struct ModalSteps : QObject {
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };
    std::vector<Step> steps;
    size_t next = 0;
    QStringList seen; // titles and label texts of the windows acted on

    template <class W> ModalSteps& on(std::function<void(W*)> act) {
        steps.push_back({[](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
                         [act](QWidget* w) { act(qobject_cast<W*>(w)); }});
        return *this;
    }
    bool done() const { return next == steps.size(); }

    void arm() {
        QTimer::singleShot(5, this, [this] {
            if (done())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !steps[next].matches(modal))
                return arm();
            seen << modal->windowTitle();
            for (QLabel* l : modal->findChildren<QLabel*>())
                seen << l->text();
            const Step& step = steps[next++];
            if (!done())
                arm(); // before acting: the act may run a modal window of its own
            step.act(modal);
        });
    }
};
