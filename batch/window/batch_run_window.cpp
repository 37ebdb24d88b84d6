// The batch window's run: each photo framed through the session, its heavy
// steps off the UI thread, its outcome marked in the list.

#include "batch/window/batch_window.h"

#include "session/session.h"
#include "widgets/background_work_widget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace bordalys {

namespace {

// A row of the list holds one line, so "A\n\nB" becomes "A B": the empty part between the two
// breaks is dropped and leaves no double space. The tooltip set in mark() keeps the breaks.
QString oneLine(const QString& message) {
    return message.split('\n', Qt::SkipEmptyParts).join(' ');
}

QString stateText(const PhotoOutcome& o, bool automatic) {
    const QString out = QFileInfo(o.output).fileName();
    switch (o.state) {
    case PhotoState::Framed:
        // Both values go in through one arg() call. With chained calls, a file named "a%2.jpg"
        // would have the quality written into its name as well.
        return automatic
                   ? QString::fromUtf8("Encadrée : %1 (qualité %2)").arg(out, QString::number(o.quality))
                   : QString::fromUtf8("Enregistrée : %1").arg(out);
    case PhotoState::Skipped:
        return automatic ? QString::fromUtf8("Non enregistrée : %1 existe déjà").arg(out)
                         : QString::fromUtf8("Non enregistrée");
    case PhotoState::Failed:
        return oneLine(o.message);
    case PhotoState::Stopped:
        break;
    }
    return {};
}

} // namespace

// Override cursors form a stack, so a call with true must be matched by one with false, or the
// busy cursor outlives the run.
void BatchWindow::setRunning(bool on) {
    running_ = on;
    JvXPButton1_->setEnabled(!on);
    JvXPButton2_->setEnabled(on);
    // The list and the options are read once when the run starts; changing
    // them meanwhile would mark the wrong photos.
    JvBitBtn1_->setEnabled(!on);
    JvBitBtn2_->setEnabled(!on);
    optionsPanel_->setEnabled(!on);
    // The label is rewritten because showStopPending() replaces it. These buttons show in manual
    // mode, the one in which the run waits on those windows.
    for (QPushButton* stop : windowStops_) {
        stop->setText(QString::fromUtf8("&Arrêter le traitement"));
        stop->setEnabled(on);
        stop->setVisible(on && !autoenreg_->isChecked());
    }
    if (on)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void BatchWindow::showStopPending() {
    // The stop takes effect after the current photo; until then it is shown as asked.
    const QString pending = QString::fromUtf8("Arrêt demandé…");
    JvXPButton2_->setEnabled(false);
    progress_->setText(pending);
    for (QPushButton* stop : windowStops_) {
        stop->setText(pending);
        stop->setEnabled(false);
    }
}

void BatchWindow::showProgress(int index, int count, const QString& photo) {
    // Leaves the "Arrêt demandé…" text in place if another photo is announced after the request.
    if (arretdemande_)
        return;
    // The file name is filled in last, so a "%1" inside it is not taken for a place marker.
    progress_->setText(QString("%1 / %2 : %3").arg(index + 1).arg(count).arg(QFileInfo(photo).fileName()));
    progressBar_->setRange(0, count);
    // The bar counts finished photos. For the first of 5 the label reads "1 / 5" while the bar
    // stands at 0; mark() then moves it to 1.
    progressBar_->setValue(index);
    progressBar_->setFormat("%v / %m");
}

void BatchWindow::mark(int index, const PhotoOutcome& outcome) {
    // The index is a position in the list taken by photos() at the start, which matches the rows
    // as long as none is added or removed during the run.
    QTreeWidgetItem* item = JvListView1_->topLevelItem(index);
    if (!item || outcome.state == PhotoState::Stopped)
        return;
    const bool failed = outcome.state == PhotoState::Failed;
    item->setData(0, StateRole, int(outcome.state));
    item->setIcon(
        0, style()->standardIcon(failed ? QStyle::SP_MessageBoxCritical : QStyle::SP_DialogApplyButton));
    item->setText(1, stateText(outcome, autoenreg_->isChecked()));
    item->setToolTip(1, failed ? outcome.message : outcome.output);
    item->setForeground(1, failed ? QBrush(Qt::red) : QBrush());
    item->setSelected(true);
    JvListView1_->scrollToItem(item);
    progressBar_->setValue(index + 1);
}

bool BatchWindow::userWindowsOpen() const {
    // A minimized window still counts as visible in Qt, so minimizing the editor does not end the
    // wait; a window that was not set counts as closed.
    return (editor_ && editor_->isVisible()) || (crop_ && crop_->isVisible());
}

void BatchWindow::waitForUser() {
    if (!editor_)
        return;
    // The user is about to work, so the busy cursor is lifted here and put back at the end, which
    // keeps the stack at the depth setRunning(false) expects.
    QGuiApplication::restoreOverrideCursor();
    editor_->showNormal();
    editor_->raise();
    editor_->activateWindow();
    QEventLoop wait;
    // Published before the loop starts, because eventFilter() ends the wait through this pointer;
    // null means that nobody is waiting.
    userWait_ = &wait;
    if (userWindowsOpen())
        wait.exec();
    userWait_ = nullptr;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

BatchHooks BatchWindow::hooks() {
    // In an automatic run the editor stays closed: the session renders
    // without it, and the list shows each result.
    BatchHooks h;
    h.offload = [](const std::function<void()>& work) { runInBackground(work, UserInput::Answered); };
    h.stopRequested = [this] { return arretdemande_; };
    h.chooseExisting = [this](const QString& output) {
        QGuiApplication::restoreOverrideCursor();
        // An empty answer keeps the existing file, which is also the result when no chooser is
        // set.
        const QString chosen = chooseSaveName ? chooseSaveName(output) : QString();
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        return chosen;
    };
    h.manual = [this] { waitForUser(); };
    h.photoDone = [this] {
        if (editor_ && editor_->isVisible())
            editor_->close();
        JvXPButton2_->setFocus();
        // Delivers a waiting click on the stop button, or Escape, before the run goes on.
        QCoreApplication::processEvents();
    };
    return h;
}

void BatchWindow::onStartRun() {
    // Events are processed during a run, so this slot can be reached again before the first call
    // has returned.
    if (running_)
        return;
    for (int i = 0; i < JvListView1_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = JvListView1_->topLevelItem(i);
        item->setData(0, StateRole, NoMark);
        item->setIcon(0, QIcon());
        item->setText(1, QString());
        item->setToolTip(1, QString());
    }
    arretdemande_ = false;
    const BatchOptions o = options();
    // The command line's checks, before anything is framed.
    QString error = batchOptionsError(o);
    if (error.isEmpty())
        error = batchDestinationError(o);
    // Returning here needs no undoing, since setRunning(true) has not been called yet.
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, "Erreur", error, QMessageBox::Ok, this);
        box.exec();
        return;
    }
    setRunning(true);
    if (editor_ && editor_->isVisible())
        editor_->close();

    const QStringList list = photos();
    SettingsSource settings;
    if (startUpPlaces)
        settings.places = startUpPlaces();
    // The callback has two uses: without an outcome it announces a photo that is starting, with
    // one it marks that photo's result.
    const BatchCounts counts =
        runBatch(session_, o, settings, list, hooks(), [&](int index, const PhotoOutcome* outcome) {
            if (outcome)
                return mark(index, *outcome);
            showProgress(index, int(list.size()), list[index]);
            QCoreApplication::processEvents();
        });

    if (editor_ && editor_->isVisible())
        editor_->close();
    // Must come before done() below, which postpones the closing for as long as running_ is set.
    setRunning(false);
    progress_->setText(QString::fromUtf8("%1 Encadrées : %2, ignorées : %3, en échec : %4.")
                           .arg(counts.stopped ? QString::fromUtf8("Traitement arrêté.")
                                               : QString::fromUtf8("Traitement terminé."))
                           .arg(counts.framed)
                           .arg(counts.skipped)
                           .arg(counts.failed));
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        done(closeResult_);
    }
}

void BatchWindow::onStopRun() {
    arretdemande_ = true;
    if (running_)
        showStopPending();
    // The cancel button: the window closes once the run has ended.
    done(QDialog::Rejected);
}

void BatchWindow::done(int result) {
    // Closing by Escape, button or title bar ends up here through QDialog's reject(). During a run
    // the result is just noted, a later request replacing an earlier one, and onStartRun() calls
    // done() again at the end.
    if (running_) {
        closeAfterRun_ = true;
        closeResult_ = result;
        return;
    }
    hideThumbnail();
    // The editor comes back in its normal state. Only a shown window is
    // touched: un-minimizing a hidden one would map it on some platforms.
    if (editor_ && editor_->isVisible() && editor_->isMinimized())
        editor_->showNormal();
    QDialog::done(result);
}

} // namespace bordalys
