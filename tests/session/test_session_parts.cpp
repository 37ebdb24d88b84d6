// The session's three parts each tell their own changes, and the session
// tells every one of them again: a window may listen to the part it holds or
// to the session and sees the same changes either way.

#include "session/session.h"

#include "exif/exif_fixtures.h"

#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace exif_test;

namespace {

// One row per signal under test. Both counts start at zero, and the name serves only to say which
// row failed.
struct Told {
    const char* signal;
    int byPart = 0;
    int bySession = 0;
};

// The two signals have separate template types because each is a pointer to a member of a
// different class. Counting them apart lets the test compare what the part sent with what the
// session passed on.
template <typename Part, typename PartSignal, typename SessionSignal>
void listen(std::deque<Told>& told, const char* name, Part& part, PartSignal partSignal, Session& session,
            SessionSignal sessionSignal) {
    // The lambdas below keep a reference to this row, so it must never move. A deque leaves
    // references to its elements valid when it grows at the end; a vector would leave them
    // dangling once it reallocated.
    Told& t = told.emplace_back(Told{name});
    QObject::connect(&part, partSignal, &session, [&t] { ++t.byPart; });
    QObject::connect(&session, sessionSignal, &session, [&t] { ++t.bySession; });
}

} // namespace

// Every connection is made before the first change, so no emission is missed. The steps that
// follow must between them fire each signal listed here: a new signal needs both a listen line and
// a step that sets it off.
TEST(SessionParts, EachPartTellsItsChangesAndTheSessionTellsThemAgain) {
    QTemporaryDir dir;
    const QString photo = writeFile(dir.filePath("photo.jpg"), encodeJpeg(cornerPicture(120, 80)));
    Session session;
    CurrentPhoto& p = session.currentPhoto();
    FrameEdit& f = session.frameEdit();
    CropState& c = session.cropState();
    std::deque<Told> told;
    listen(told, "photoOpened", p, &CurrentPhoto::photoOpened, session, &Session::photoOpened);
    listen(told, "photosourceChanged", p, &CurrentPhoto::photosourceChanged, session,
           &Session::photosourceChanged);
    listen(told, "autoorientChanged", p, &CurrentPhoto::autoorientChanged, session,
           &Session::autoorientChanged);
    listen(told, "usesPhotoParametersChanged", p, &CurrentPhoto::usesPhotoParametersChanged, session,
           &Session::usesPhotoParametersChanged);
    listen(told, "rendered", f, &FrameEdit::rendered, session, &Session::rendered);
    listen(told, "editorCaptionChanged", f, &FrameEdit::editorCaptionChanged, session,
           &Session::editorCaptionChanged);
    listen(told, "settingsChanged", f, &FrameEdit::settingsChanged, session, &Session::settingsChanged);
    listen(told, "taillemaxuserChanged", f, &FrameEdit::taillemaxuserChanged, session,
           &Session::taillemaxuserChanged);
    listen(told, "masklayerChanged", f, &FrameEdit::masklayerChanged, session, &Session::masklayerChanged);
    listen(told, "selectDownChanged", f, &FrameEdit::selectDownChanged, session, &Session::selectDownChanged);
    listen(told, "editorVisibleChanged", f, &FrameEdit::editorVisibleChanged, session,
           &Session::editorVisibleChanged);
    listen(told, "controlsChanged", f, &FrameEdit::controlsChanged, session, &Session::controlsChanged);
    listen(told, "cropChanged", c, &CropState::cropChanged, session, &Session::cropChanged);

    // Through the session's operations, its forwards and the parts directly.
    session.setAutoorient(false);
    p.setUsesPhotoParameters(false);
    session.setEditorVisible(true);
    session.ouvrirfichier(photo);
    session.editSettings([](FrameSettings& s) { s.taillecadre = 9; });
    f.setTaillemaxuser(640);
    session.setSelectDown(true);
    session.frameCrop();
    c.setCrop(CropData());
    session.initvaleurs();

    for (const Told& t : told) {
        // Without this check a signal that never fired would pass the comparison below as 0
        // against 0.
        EXPECT_GT(t.byPart, 0) << t.signal;
        // Equality catches a signal the session forgets to forward and also one it forwards twice,
        // which would count 2 against 1.
        EXPECT_EQ(t.bySession, t.byPart) << t.signal;
    }
    EXPECT_FALSE(session.autoorient());
    EXPECT_FALSE(session.usesPhotoParameters());
    EXPECT_EQ(session.photoPath(), p.photoPath());
    // Addresses are compared, not values: the session must hand out the part's own object, since
    // an equal copy would go stale at the next change.
    EXPECT_EQ(&session.settings(), &f.settings());
    EXPECT_EQ(&session.crop(), &c.crop());
}
