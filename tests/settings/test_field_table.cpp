// The field table: names for scripts, keys for the settings files.

#include "settings/settings_io.h"
#include "settings_samples.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

TEST(FieldTable, KeysAreDistinctAndAreExactlyWhatASaveWrites) {
    QSet<QString> tableKeys, fontSections;
    for (const FieldInfo& f : frameSettingsFields()) {
        QStringList keys;
        if (f.kind == FieldKind::Font) {
            fontSections << f.key; // a font is a section of its own below the frame's
            continue;
        }
        if (f.kind == FieldKind::Rectangle) {
            // A rectangle's table key is a prefix, stored as one key for each side: "rectlayer"
            // gives "rectlayer Left", "rectlayer Top", "rectlayer Right" and "rectlayer Bottom".
            for (const char* side : {" Left", " Top", " Right", " Bottom"})
                keys << QString(f.key) + side;
        } else if (f.key) {
            keys << f.key;
        }
        // A choice can be stored as one key for each item rather than under a single key, so these
        // names count as saved keys too.
        for (const char* item : f.itemKeys)
            keys << item;
        if (QLatin1String(f.name) != "cadrecolor") {
            EXPECT_FALSE(keys.isEmpty()) << f.name;
        }
        for (const QString& k : keys) {
            // Keys are compared without case in a settings file.
            EXPECT_FALSE(tableKeys.contains(k.toLower())) << k.toStdString() << " twice";
            tableKeys << k.toLower();
        }
    }
    IniStorage storage;
    enregistrevaleurs(storage, bordalys::testing::everyFieldChanged());
    QSet<QString> saved;
    for (const QString& k : storage.keyNames(frameSection))
        saved << k.toLower();
    // Comparing whole sets catches both a saved key the table lacks and a table key the save
    // leaves out. It needs a sample with the optional settings on, because convsrgb is written
    // only while true.
    EXPECT_EQ(saved, tableKeys);
    EXPECT_EQ(fontSections, QSet<QString>({"font titre", "font titre2", "font signature"}));
    for (const QString& font : fontSections)
        EXPECT_FALSE(storage.readString(frameSection + '\\' + font + "\\Name").isEmpty())
            << font.toStdString();
}

TEST(FieldTable, UnknownNamesAreReportedNotFollowed) {
    FrameSettings s;
    EXPECT_EQ(findField("taillecadre")->maximum, 9999);
    EXPECT_EQ(findField("tailecadre"), nullptr);
    EXPECT_EQ(fieldValue(s, "tailecadre"), "");
    EXPECT_EQ(setFieldValue(s, "tailecadre", "12"), QString::fromUtf8("champ inconnu : tailecadre"));
    // The refusal comes back as text, so this checks that no field was changed along the way.
    EXPECT_EQ(s, FrameSettings());
    // Comparing addresses shows that both lookups lead to the same table entry, not to equal
    // copies.
    EXPECT_EQ(&fieldOf(&FrameSettings::lis2pos), findField("lis2pos"));
    EXPECT_STREQ(fieldOf(&FrameSettings::repet).key, "repetion 3D");
}

} // namespace
