// A folder the user may not write, holding files they may: a portable
// settings file beside a program installed read-only, a model, a framed
// photo saved before. Each is written in place, since no temporary file can
// go beside it; a new file there still fails cleanly.

#include "file_bytes.h"
#include "file_rights.h"
#include "output_fixtures.h"
#include "session/session.h"
#include "settings/settings_io.h"
#include "util/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bordalys;
using namespace bordalys::test;

namespace {

// Read-only for the length of a test, writable again for the clean-up.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder() {
        QFile::setPermissions(path_,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QString path_;
};

} // namespace

TEST(ReadOnlyFolder, WritableFilesInItAreWrittenInPlace) {
    QTemporaryDir exe, docs;
    ASSERT_TRUE(exe.isValid() && docs.isValid());
    const QString settings = exe.filePath("cadres.ini"), model = exe.filePath("mariage.bdm"),
                  framed = exe.filePath("photo_cadre.jpg"), photo = docs.filePath("photo.jpg");
    ASSERT_TRUE(writeAll(settings, "[cadre]\r\ntaillecadre=12\r\n"));
    ASSERT_TRUE(writeAll(model, "[cadre]\r\ntaillecadre=3\r\n"));
    ASSERT_TRUE(writeAll(framed, "an older save"));
    ASSERT_TRUE(writeAll(photo, encodeJpeg(detailedPicture(64, 48), 90)));

    WithoutFileOverrides rights;
    REQUIRE_PERMISSIONS_APPLY(rights);
    const ReadOnlyFolder readOnly(exe.path());
    ASSERT_FALSE(QFile(exe.filePath("probe")).open(QIODevice::WriteOnly)) << "the folder is not read-only";

    // The settings file is the portable one, and takes the writes.
    Session session;
    session.chargeparametres(exe.path(), docs.path());
    ASSERT_TRUE(session.stockage());
    EXPECT_EQ(session.stockage()->fileName(), settings);
    session.stockage()->writeInteger("cadre\\taillecadre", 20);
    EXPECT_TRUE(session.stockage()->lastFlushSucceeded());
    EXPECT_TRUE(readAll(settings).contains("taillecadre=20"));
    EXPECT_FALSE(QFile::exists(docs.filePath("bordalys.ini")));

    // The model saves.
    IniStorage modelStorage(model);
    FrameSettings s;
    s.taillecadre = 7;
    EXPECT_TRUE(enregistrevaleurs(modelStorage, s));
    EXPECT_EQ(IniStorage(model).readInteger("cadre\\taillecadre", 0), 7);

    // The framed photo is overwritten.
    session.ouvrirfichier(photo);
    session.dessine();
    session.setOutputPath(framed);
    const SaveOutcome o = session.enregistrerfichier();
    EXPECT_TRUE(session.photoenregistree());
    EXPECT_EQ(readAll(framed).size(), o.bytes);
    EXPECT_TRUE(readAll(framed).startsWith("\xFF\xD8"));

    // A new file there cannot be made; nothing is left behind.
    session.setPhotoenregistree(false);
    session.setOutputPath(exe.filePath("new_cadre.jpg"));
    EXPECT_THROW(session.enregistrerfichier(), Error);
    EXPECT_FALSE(session.photoenregistree());
    IniStorage newModel(exe.filePath("nouveau.bdm"));
    EXPECT_FALSE(enregistrevaleurs(newModel, s));
    EXPECT_EQ(QDir(exe.path()).entryList(QDir::Files).size(), 3);
}
