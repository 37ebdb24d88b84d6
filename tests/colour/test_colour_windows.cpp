// What the windows show of a photo in a wide colour space: the preview and
// the crop view in the display's profile (sRGB here unless set), the
// pipettes taking the colour as shown, and the setting's check box.

#include "colour_samples.h"
#include "file_bytes.h"

#include "app/main_window.h"
#include "colour/colour_conversion.h"
#include "crop/window/selection_view_widget.h"
#include "editor/window/editor_window.h"
#include "editor/window/preview_widget.h"
#include "session/session.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace colour_test;

namespace {

// Each test has its own folder, session and editor. open() writes the patch picture as a JPEG with
// the given profile, loads it through the session and draws; shown() and source() then read the
// same patch from the preview and from the decoded photo, so a test can compare the first with
// lcms2's conversion of the second. The editor keeps to the session it is given, so the session is
// declared before it and destroyed after it.
struct ColourWindows : ::testing::Test {
    QTemporaryDir dir;
    QByteArray adobe = adobeRgbProfile();
    Session session;
    EditorWindow editor{session};

    // The display profile is set for the whole process, not for a session: left in place, it would
    // change what the next test sees.
    void TearDown() override { setDisplayProfile({}); }

    void open(const QByteArray& icc) {
        const QString photo = dir.filePath("photo.jpg");
        ASSERT_TRUE(writeAll(photo, jpegWithProfile(patchPicture(), icc)));
        session.ouvrirfichier(photo);
        session.editSettings([](FrameSettings& s) { s.taillemax = 300; });
        editor.resize(1000, 800);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // The tests read the preview straight after open(), so the drawing is asked for here
        // rather than left to the event loop.
        editor.dessine();
    }
    PreviewWidget* preview() { return editor.findChild<PreviewWidget*>("ImgView321"); }
    // The preview's pixel at the centre of patch i.
    TColor32 shown(int i) {
        // A point of the drawn picture serves directly as a point of the displayed image, which
        // holds only at a scale of 1.
        PreviewWidget* view = preview();
        const QImage& displayed = view->displayed();
        EXPECT_EQ(view->scale(), 1.0) << "the preview should show the picture unscaled";
        const QPoint at = patchCentre(i, session.last().rectphoto.toQRect());
        return displayed.pixel(at);
    }
    // Read from the decoded photo, not from patchColours(), so that what the JPEG changed counts
    // on both sides of a comparison. Patch 2 spans x 80 to 119, and y 30 is half the height.
    TColor32 source(int i) {
        return session.photosource().pixel(patchCentre(i, QRect(0, 0, 160, 60)).x(), 30);
    }
};

TEST_F(ColourWindows, ThePreviewShowsAWideGamutPhotoConvertedAsLcmsConvertsIt) {
    open(adobe);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colourMismatch(shown(i), referenceConversion(adobe, {}, source(i)), 1), "")
            << "patch " << i;
    // The frame and its second line (20 pixels in) stay the sRGB white and
    // red they were chosen as.
    EXPECT_EQ(preview()->displayed().pixel(10, 10), 0xFFFFFFFF);
    EXPECT_EQ(preview()->displayed().pixel(20, 20), 0xFFFF0000);
}

TEST_F(ColourWindows, ThePreviewGoesIntoTheDisplaysProfile) {
    // Set before the photo is opened, so that the first drawing already goes into this profile.
    setDisplayProfile(adobe);
    open({});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colourMismatch(shown(i), referenceConversion({}, adobe, source(i)), 1), "")
            << "patch " << i;
    // The frame colour's swatch too: an sRGB value, shown as the display shows it.
    session.editSettings([](FrameSettings& s) { s.couleurcadre32 = color32(230, 20, 10); });
    editor.dessine();
    const QImage swatch = editor.findChild<QLabel*>("PaintBox321")->pixmap().toImage();
    EXPECT_EQ(colourMismatch(swatch.pixel(10, 10), referenceConversion({}, adobe, color32(230, 20, 10)), 1),
              "");
}

TEST_F(ColourWindows, APipetteTakesTheColourShown) {
    open(adobe);
    const QPoint at = patchCentre(0, session.last().rectphoto.toQRect());
    session.pickFromPreview(Pipette::Lis1, at);
    EXPECT_EQ(Color32(session.settings().lis1color), shown(0));
    // Without this check the test would also pass if nothing were converted, as shown and stored
    // colours would then agree.
    EXPECT_EQ(colourMismatch(shown(0), source(0), 0).isEmpty(), false) << "the green was converted";
}

TEST_F(ColourWindows, TheCropViewShowsThePhotoConverted) {
    open(adobe);
    SelectionView view;
    // The view has the photo's own size, so the patch centres of the photo are also those of the
    // grabbed image.
    view.resize(160, 60);
    view.setPicture(session.photosource(), session.photoProfile());
    const QImage grabbed = view.grab().toImage();
    for (int i = 0; i < 4; ++i) {
        const QPoint at = patchCentre(i, QRect(0, 0, 160, 60));
        EXPECT_EQ(colourMismatch(grabbed.pixel(at), referenceConversion(adobe, {}, source(i)), 1), "")
            << "patch " << i;
    }
}

TEST(ColourMainWindow, TheThumbnailShowsThePhotoConverted) {
    QTemporaryDir dir;
    const QByteArray adobe = adobeRgbProfile();
    const QString photo = dir.filePath("photo.jpg");
    ASSERT_TRUE(writeAll(photo, jpegWithProfile(patchPicture(), adobe)));
    Session session;
    Windows w = createWindows(session);
    w.main->ouvrirfichier(photo);
    const QImage shown = w.main->findChild<QLabel*>("thumb1")->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    for (int i = 0; i < 4; ++i) {
        // The thumbnail has a size of its own, so the centres come from its rectangle, while the
        // source pixel is looked up in the full 160 x 60.
        const QPoint at = patchCentre(i, shown.rect());
        const TColor32 source = session.photosource().pixel(patchCentre(i, QRect(0, 0, 160, 60)).x(), 30);
        EXPECT_EQ(colourMismatch(shown.pixel(at), referenceConversion(adobe, {}, source), 2), "")
            << "patch " << i;
    }
    // The windows are deleted by hand, the last created first, while the session they were made
    // with is still alive.
    for (auto it = w.creationOrder.rbegin(); it != w.creationOrder.rend(); ++it)
        delete *it;
}

TEST_F(ColourWindows, TheCheckBoxIsNamedByItsCaptionAndSetsTheField) {
    open(adobe);
    auto* box = editor.findChild<QCheckBox*>("convsrgb");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), "Convertir en sRGB");
    // Both directions are tried: the click must reach the settings, then a change of the settings
    // must reach the box.
    box->click();
    EXPECT_TRUE(session.settings().convsrgb);
    session.editSettings([](FrameSettings& s) { s.convsrgb = false; });
    EXPECT_FALSE(box->isChecked());
}

} // namespace
