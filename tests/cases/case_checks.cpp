/*
 * Tests a framed picture against the sections of an ini file. checkProperties reads each section's
 * `check` key and passes the section to the matching function, which records gtest failures. The
 * functions share one QSettings object whose current group is hidden state: colourOf and rectOf
 * read keys relative to it, so each check opens its section first and closes it before another is
 * opened.
 */
#include "case_checks.h"

#include "render/ink.h"

#include <gtest/gtest.h>
#include <utility>

namespace bordalys::test {
namespace {

using test_ink::inkBox;

// Adds full opacity to the RRGGBB digits: FF8000 becomes 0xFFFF8000, which can be compared with
// whole pixels.
TColor32 colourOf(const QSettings& ini, const QString& key) {
    return 0xFF000000u | ini.value(key).toString().toUInt(nullptr, 16);
}

// "left,top,right,bottom", right and bottom exclusive.
QRect rectOf(const QSettings& ini, const QString& key) {
    const QStringList v = ini.value(key).toStringList();
    if (v.size() != 4)
        return {};
    // QRect's corner constructor takes inclusive corners, hence the -1: "10,20,30,40" covers x 10
    // to 29 and y 20 to 39.
    return QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt() - 1, v[3].toInt() - 1));
}

// The ink box of section `name`, checked against its centre or edges.
QRect checkInk(const Bitmap32& image, QSettings& ini, const QString& name) {
    ini.beginGroup(name);
    const QRect box = inkBox(image, colourOf(ini, "colour"), 40, rectOf(ini, "area"));
    const int tolerance = ini.value("tolerance", 3).toInt();
    // The +1 turns QRect's inclusive right and bottom into the exclusive edges the ini file uses:
    // a last ink column of 29 is compared as 30.
    const std::pair<const char*, int> measures[] = {{"centrex", box.center().x()},
                                                    {"centrey", box.center().y()},
                                                    {"left", box.left()},
                                                    {"right", box.right() + 1},
                                                    {"top", box.top()},
                                                    {"bottom", box.bottom() + 1}};
    EXPECT_FALSE(box.isNull()) << "no ink for " << name.toStdString();
    for (const auto& [key, value] : measures)
        if (!box.isNull() && ini.contains(key)) {
            EXPECT_NEAR(value, ini.value(key).toInt(), tolerance) << name.toStdString() << " " << key;
        }
    ini.endGroup();
    return box;
}

void checkFill(const Bitmap32& image, QSettings& ini, const QString& name, bool darker) {
    ini.beginGroup(name);
    const QRect r = rectOf(ini, "rect");
    const TColor32 c = colourOf(ini, "colour");
    ini.endGroup();
    // Keeps the loop inside the picture. A rect without four numbers is null and fails here too.
    ASSERT_TRUE(image.boundsRect().contains(r)) << name.toStdString();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const TColor32 p = image.pixel(x, y);
            // All three channels must be strictly lower, so a reference colour with a channel of
            // 00 can never pass as darker.
            const bool ok =
                darker ? redOf(p) < redOf(c) && greenOf(p) < greenOf(c) && blueOf(p) < blueOf(c) : p == c;
            ASSERT_TRUE(ok) << name.toStdString() << " at " << x << "," << y << ": " << std::hex << p;
        }
}

void checkHole(const Bitmap32& image, QSettings& ini, const QString& name) {
    ini.beginGroup(name);
    const int row = ini.value("row").toInt(), from = ini.value("from").toInt(), to = ini.value("to").toInt();
    const TColor32 c = colourOf(ini, "colour");
    const QString around = ini.value("around").toString();
    const int margin = ini.value("margin").toInt(), tolerance = ini.value("tolerance").toInt();
    // Closed before checkInk opens `around`, which would otherwise be looked up as a subsection of
    // this one.
    ini.endGroup();
    int holeLeft = -1, holeRight = -1, runs = 0;
    for (int x = from; x < to; ++x) {
        const bool open = image.pixel(x, row) != c;
        // A run starts at an open pixel that is first in the range or follows a closed one. With
        // `from` 0 and open pixels at 2 and 3, the hole is 2 to 4, right end exclusive.
        if (open && (x == from || image.pixel(x - 1, row) == c)) {
            ++runs;
            holeLeft = x;
        }
        if (open)
            holeRight = x + 1;
    }
    EXPECT_EQ(runs, 1) << name.toStdString();
    const QRect ink = checkInk(image, ini, around);
    EXPECT_NEAR(holeLeft, ink.left() - margin, tolerance) << name.toStdString();
    // For ink in columns 50 to 69 and a margin of 5, the hole should run from 45 to 75.
    EXPECT_NEAR(holeRight, ink.right() + 1 + margin, tolerance) << name.toStdString();
}

} // namespace

void checkProperties(const Bitmap32& image, QSettings& expected) {
    for (const QString& name : expected.childGroups()) {
        const QString check = expected.value(name + "/check").toString();
        if (check == "size") {
            EXPECT_EQ(image.width(), expected.value(name + "/width").toInt());
            EXPECT_EQ(image.height(), expected.value(name + "/height").toInt());
        } else if (check == "fill" || check == "darker") {
            checkFill(image, expected, name, check == "darker");
        } else if (check == "ink") {
            checkInk(image, expected, name);
        } else if (check == "hole") {
            checkHole(image, expected, name);
        } else {
            // A misspelt or absent `check` fails the case, so no section is passed over silently.
            ADD_FAILURE() << "unknown check " << check.toStdString() << " in " << name.toStdString();
        }
    }
}

} // namespace bordalys::test
