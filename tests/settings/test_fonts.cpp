// Fonts in their two sections, with charsets and colours by name or number.

#include "settings/font_storage.h"
#include "util/error.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// Parses the text in memory and reads the font from a fixed section. The font passed in supplies
// whatever the text leaves out; it is a copy, so the caller's own stays unchanged.
FontSettings loaded(const QByteArray& text, FontSettings font = {}) {
    IniStorage s;
    s.loadText(text);
    readFont(s, "cadre\\font titre", font);
    return font;
}

TEST(Fonts, WrittenWithNamesWhereTheValueHasOne) {
    FontSettings f;
    f.Charset = 238;
    f.Color = clBtnFace;
    setFontSize(f, 10);
    f.Name = " Script ";
    f.Pitch = fpFixed;
    f.fsStrikeOut = true;
    IniStorage s;
    writeFont(s, "Notes\\police", f);
    // Neither new value has a name, so both are written as decimal numbers: 0x123456 becomes
    // 1193046.
    f.Charset = 3;
    f.Color = 0x123456;
    writeFont(s, "x", f);
    EXPECT_EQ(
        s.text().toStdString(),
        "[Notes\\police]\r\nCharset=EASTEUROPE_CHARSET\r\nColor=clBtnFace\r\nHeight=-13\r\nName=\" Script "
        "\"\r\n"
        "Pitch=fpFixed\r\nSize=10\r\n\r\n"
        "[Notes\\police\\Style]\r\nfsBold=FALSE\r\nfsItalic=FALSE\r\nfsUnderline=FALSE\r\nfsStrikeOut="
        "TRUE\r\n\r\n"
        "[x]\r\nCharset=3\r\nColor=1193046\r\nHeight=-13\r\nName=\" Script \"\r\nPitch=fpFixed\r\n"
        "Size=10\r\n\r\n"
        "[x\\Style]\r\nfsBold=FALSE\r\nfsItalic=FALSE\r\nfsUnderline=FALSE\r\nfsStrikeOut=TRUE\r\n\r\n");
}

TEST(Fonts, ReadWithNamesOrNumbersEitherWay) {
    const FontSettings byName =
        loaded("[cadre\\font titre]\nCharset=ansi_charset\nColor=CLRED\nPitch=fpVariable\n");
    EXPECT_EQ(byName.Charset, 0);
    EXPECT_EQ(byName.Color, 0x0000FF);
    EXPECT_EQ(byName.Pitch, fpVariable);
    // The negative number is 0xFF000005 seen as a signed 32-bit integer, which is how the system
    // colour clWindow is stored.
    const FontSettings byNumber = loaded("[cadre\\font titre]\nCharset=238\nColor=-16777211\nPitch=2\n");
    EXPECT_EQ(byNumber.Charset, 238);
    EXPECT_EQ(byNumber.Color, clWindow);
    EXPECT_EQ(byNumber.Pitch, fpFixed);
    // An unknown name is an error and is not replaced by a default.
    EXPECT_THROW(loaded("[cadre\\font titre]\nCharset=latin\n"), Error);
    EXPECT_THROW(loaded("[cadre\\font titre]\nColor=rouge\n"), Error);
}

TEST(Fonts, SizeDecidesOverHeightAndEachGivesTheOther) {
    // The figures fit 96 pixels to 72 points, with the height negative: 16 * 72 / 96 = 12. The
    // other way, 16 * 96 / 72 = 21.3 gives -21.
    FontSettings f = loaded("[cadre\\font titre]\nHeight=-16\n");
    EXPECT_EQ(f.Height, -16);
    EXPECT_EQ(f.Size, 12);
    f = loaded("[cadre\\font titre]\nSize=16\n");
    EXPECT_EQ(f.Height, -21);
    EXPECT_EQ(f.Size, 16);
    // The two keys disagree. Size wins although Height comes later in the text, so -50 is dropped
    // and -16 is worked out from 12.
    f = loaded("[cadre\\font titre]\nSize=12\nHeight=-50\n");
    EXPECT_EQ(f.Height, -16);
    EXPECT_EQ(f.Size, 12);
    // Two billion times 96 would overflow a 32-bit integer, so the height has to be bounded.
    f = loaded("[cadre\\font titre]\nSize=2000000000\n");
    EXPECT_LE(-f.Height, maxFontMagnitude);
}

TEST(Fonts, MissingKeysLeaveTheirPropertyAsItWas) {
    FontSettings before;
    before.Name = "DejaVu Serif";
    setFontSize(before, 20);
    before.fsItalic = true;
    before.Color = 0x00FF00;
    const FontSettings after =
        loaded("[cadre\\font titre]\nName=Arial\n[cadre\\font titre\\Style]\nfsBold=TRUE\n", before);
    // Size, italic and colour must come through from before; only the two properties named in the
    // text change.
    FontSettings expected = before;
    expected.Name = "Arial";
    expected.fsBold = true;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(loaded("", before), before);
}

} // namespace
