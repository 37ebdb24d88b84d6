/*
 * Checks the dialog shown after saving: its fixed layout, the quality text, the coloured bar and
 * the advice. A quality, the measured size in bytes and the limit in Ko go through resultAdvice()
 * into fill(), the dialog is shown, and its widgets are read back by object name. The gradient is
 * tested twice, as the colours the dialog reports and as pixels of the drawn bar. A dialog can be
 * filled again, and the last test relies on that.
 */
#include "output/window/result_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// A copy of what the dialog displayed, so it stays valid after the next fill. fillAndShow() sets
// the members by position: keep both in the same order.
struct Shown {
    QString valqual, infos;
    int position;
    bool barEnabled;
    QColor from, to;
    QImage bar;
};

// measured is in bytes and tailleko in units of 1024 bytes. The dialog is shown before the bar is
// grabbed, so that it has its final size.
Shown fillAndShow(ResultDialog& dlg, int quality, qint64 measured, int tailleko) {
    dlg.fill(quality, resultAdvice(quality, measured, tailleko));
    dlg.show();
    auto* bar = dlg.findChild<QProgressBar*>("qualite3");
    return {dlg.findChild<QLabel*>("valqual")->text(),
            dlg.findChild<QLabel*>("infos")->text(),
            bar->value(),
            bar->isEnabled(),
            dlg.barColorFrom(),
            dlg.barColorTo(),
            bar->grab().toImage()};
}

// The colour drawn at a fraction of the bar's width, half-way down.
QColor drawnAt(const QImage& bar, double fraction) {
    // width - 1 keeps fraction 1 inside the image: for a bar 201 pixels wide, 0.5 gives column
    // 100.
    return bar.pixelColor(int(fraction * (bar.width() - 1)), bar.height() / 2);
}

} // namespace

TEST(ResultDialog, ControlsAndLayout) {
    ResultDialog dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Résultat d'enregistrement"));
    auto* infos = dlg.findChild<QLabel*>("infos");
    auto* ok = dlg.findChild<QPushButton*>("OKBtn");
    auto* valqual = dlg.findChild<QLabel*>("valqual");
    auto* bar = dlg.findChild<QProgressBar*>("qualite3");
    // Fatal, as the pointers are used right below.
    ASSERT_TRUE(infos && ok && valqual && bar);
    EXPECT_EQ(infos->text(), "Infos:");
    EXPECT_TRUE(infos->wordWrap());
    EXPECT_GE(infos->minimumWidth(), 249);
    EXPECT_GE(infos->minimumHeight(), 89);
    EXPECT_EQ(infos->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(valqual->font().pixelSize(), 13);
    EXPECT_EQ(valqual->font().family(), "Tahoma");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());

    dlg.fill(95, resultAdvice(95, 1000, 150));
    dlg.show();
    // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "the dialog is not of fixed size";
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(ResultDialog, GoodQualityShowsAGreenBarAndNoAdvice) {
    ResultDialog dlg;
    // 100000 bytes are below the limit of 150 * 1024 = 153600.
    const Shown s = fillAndShow(dlg, 95, 100000, 150);
    EXPECT_EQ(s.valqual, QString::fromUtf8("Qualité de l'image : 95"));
    EXPECT_EQ(s.position, 95);
    EXPECT_FALSE(s.barEnabled);
    EXPECT_EQ(s.infos, QString());
    EXPECT_EQ(s.from, QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(s.to, QColor(0x00, 0x80, 0x00));
    // Drawn as a gradient: lime at the start, darker green towards the end.
    const QColor start = drawnAt(s.bar, 0.05), end = drawnAt(s.bar, 0.88);
    // Both samples lie in the filled part, which ends at 95 %. Green falls from 255 to 128 across
    // it; the wide margins leave room for the style's drawing.
    EXPECT_GT(start.green(), 200) << start.name().toStdString();
    EXPECT_LT(end.green(), start.green() - 60) << end.name().toStdString();
    EXPECT_LT(std::max(start.red(), start.blue()), 40);
    EXPECT_LT(std::max(end.red(), end.blue()), 40);
}

TEST(ResultDialog, StrongCompressionShowsARedBarAndTheAdvice) {
    ResultDialog dlg;
    // Exactly at the limit, 153600 bytes, the file still fits, so the advice is about quality and
    // not size.
    const Shown s = fillAndShow(dlg, 55, 150 * 1024, 150);
    EXPECT_EQ(s.valqual, QString::fromUtf8("Qualité de l'image : 55"));
    EXPECT_EQ(s.position, 55);
    EXPECT_FALSE(s.barEnabled);
    EXPECT_TRUE(s.infos.startsWith(QString::fromUtf8("Vérifier la qualité du fichier enregistré.")));
    EXPECT_EQ(s.from, QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(s.to, QColor(0xFF, 0x00, 0x00));
    const QColor start = drawnAt(s.bar, 0.03), end = drawnAt(s.bar, 0.50);
    EXPECT_GT(start.red(), 200);
    EXPECT_GT(start.blue(), 200) << start.name().toStdString();
    EXPECT_GT(end.red(), 200);
    // At 0.50 the sample is close to the end of the 55 % that is filled, where blue has almost
    // gone and red is unchanged.
    EXPECT_LT(end.blue(), start.blue() - 80) << end.name().toStdString();
    EXPECT_LT(start.green(), 40);

    // One byte more is over the limit and changes the advice; the same dialog must replace its
    // earlier text.
    const Shown over = fillAndShow(dlg, 15, 150 * 1024 + 1, 150);
    EXPECT_TRUE(over.infos.startsWith(QString::fromUtf8("Le poids souhaité n'a pas pu être atteind.")));
}
