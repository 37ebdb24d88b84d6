// The INI text form: what a file's text reads as, and what the storage writes.

#include "settings/ini_storage.h"

#include <functional>
#include <gtest/gtest.h>

using namespace bordalys;

namespace {

// One round trip: input is parsed, change is applied if it is not null, and the text written must
// equal expected byte for byte. With a null change the case shows only how the text is normalised.
struct TextCase {
    const char* name;
    QByteArray input;
    std::function<void(IniStorage&)> change;
    QByteArray expected;
};

// A blank line follows each section written, even an empty one, so expected text that is not empty
// ends in two line ends. In the removal case, por takes Por\x and por\y\z with it because a
// backslash follows the name; Portrait merely begins alike and stays.
const TextCase textCases[] = {
    {"comments, blank lines and keys before the first section are dropped; lines are trimmed",
     "k0=v0\n; note\n\n  [ s ]  \n ; other=1\n  a  =  b c  \n", nullptr, "[s]\r\na=b c\r\n\r\n"},
    {"LF and lone CR end lines too; CR LF is written", "[s]\na=1\rb=2\r\n", nullptr,
     "[s]\r\na=1\r\nb=2\r\n\r\n"},
    {"the key ends at the first equals sign", "[s]\nurl=a=b\n", nullptr, "[s]\r\nurl=a=b\r\n\r\n"},
    {"a line without equals sign is not a key", "[s]\nstray words\na=1\n", nullptr, "[s]\r\na=1\r\n\r\n"},
    {"new keys go to the end of their section, new sections to the end of the file", "[a]\nx=1\n[b]\ny=2\n",
     [](IniStorage& s) {
         // The new section is asked for before the new key, yet z still ends up inside [a]: the
         // place in the file does not depend on the order of the calls.
         s.setRawValue("c\\w", "4");
         s.setRawValue("a\\z", "3");
     },
     "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n\r\n[c]\r\nw=4\r\n\r\n"},
    {"a key is rewritten in place whatever the case of its name", "[Cadre]\nTailleMax=1\nother=2\n",
     [](IniStorage& s) { s.writeInteger("cadre\\taillemax", 5); },
     "[Cadre]\r\nTailleMax=5\r\nother=2\r\n\r\n"},
    {"a repeated section is merged into the first; of a repeated key the first stays",
     "[a]\nx=1\n[b]\n[A]\nX=2\ny=3\n", nullptr, "[a]\r\nx=1\r\ny=3\r\n\r\n[b]\r\n\r\n"},
    {"a path without backslash addresses the section Default", "",
     [](IniStorage& s) { s.writeString("cle", "v"); }, "[Default]\r\ncle=v\r\n\r\n"},
    {"the key is the text after the last backslash", "",
     [](IniStorage& s) { s.writeBoolean("Mon\\fav\\ligne", true); }, "[Mon\\fav]\r\nligne=TRUE\r\n\r\n"},
    {"an empty key name is a key like any other", "[fav]\n=TRUE\n",
     [](IniStorage& s) { s.writeBoolean("fav\\", false); }, "[fav]\r\n=FALSE\r\n\r\n"},
    {"removing a section removes the sections below it, not those that only share its start",
     "[Por]\na=1\n[Por\\x]\nb=2\n[Portrait]\nc=3\n[por\\y\\z]\nd=4\n",
     [](IniStorage& s) { s.deleteSection("por"); }, "[Portrait]\r\nc=3\r\n\r\n"},
    {"a shorter list deletes the items beyond its count and keeps other keys",
     "[Menu]\nCount=3\nItem0=a\nItem1=b\nautre=z\nItem2=c\n",
     [](IniStorage& s) { s.writeStringList("Menu", {"x"}); },
     "[Menu]\r\nCount=1\r\nItem0=x\r\nautre=z\r\n\r\n"},
    {"an empty list keeps only its count", "", [](IniStorage& s) { s.writeStringList("Menu", {}); },
     "[Menu]\r\nCount=0\r\n\r\n"},
    {"deleting a key keeps its section", "[s]\na=1\n", [](IniStorage& s) { s.deleteValue("S\\A"); },
     "[s]\r\n\r\n"},
    {"line breaks in a value are written as blanks", "",
     [](IniStorage& s) { s.writeString("s\\k", "a\r\nb"); }, "[s]\r\nk=a  b\r\n\r\n"},
    {"text other than ASCII is written as UTF-8", "[s]\nk=\xc3\xa9t\xc3\xa9\n", nullptr,
     "[s]\r\nk=\xc3\xa9t\xc3\xa9\r\n\r\n"},
    {"an empty file stays empty", "", nullptr, ""},
};

// GoogleTest finds this function by its name and uses it to show the parameter, so a failure
// displays the sentence in place of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class IniText : public ::testing::TestWithParam<TextCase> {};

// Works on text in memory only; no file is involved. The comparison uses std::string so that a
// mismatch prints readably.
TEST_P(IniText, ReadsAndRewritesTheFileText) {
    const TextCase& c = GetParam();
    IniStorage storage;
    storage.loadText(c.input);
    if (c.change)
        c.change(storage);
    EXPECT_EQ(storage.text().toStdString(), c.expected.toStdString());
}

// Test names may hold only letters, digits and underscores, so the sentences cannot serve. The
// index does, from case0 on, which means that a case inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Cases, IniText, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(IniLookup, NamesAreComparedWithoutCaseAndTrimmed) {
    IniStorage s;
    // Item1 is quoted because bare blanks at the ends of a value would be trimmed; the quotes
    // themselves are not part of the value.
    s.loadText("[Menu]\nCount=2\nItem0=Paysage\nItem1=\" Portrait \"\n[Vide]\n");
    EXPECT_TRUE(s.sectionExists("menu"));
    EXPECT_TRUE(s.sectionExists("vide"));
    // A section has to match by its whole name; the start of one is not enough.
    EXPECT_FALSE(s.sectionExists("Men"));
    EXPECT_TRUE(s.valueExists("MENU\\count"));
    // Blanks are trimmed around the section and the key separately, not just at the ends of the
    // path.
    EXPECT_TRUE(s.valueExists(" Menu \\ Item0 "));
    EXPECT_FALSE(s.valueExists("Menu\\Item2"));
    EXPECT_FALSE(s.valueExists("Vide\\x"));
    EXPECT_EQ(s.readStringList("Menu"), (QStringList{"Paysage", " Portrait "}));
    EXPECT_EQ(s.readString("Menu\\Absent", "def"), "def");
    EXPECT_EQ(s.readInteger("Menu\\Absent", 7), 7);
    EXPECT_TRUE(s.readStringList("Nulle part").isEmpty());
}

TEST(IniLookup, AStoredCountCannotClaimMoreItemsThanTheSectionHolds) {
    IniStorage s;
    s.loadText("[Menu]\nCount=2000000000\nItem0=a\n[Neg]\nCount=-4\n");
    // The section holds two keys, Count and Item0, so at most two items are returned: "a", then an
    // empty text for the absent Item1. Trusting the count would mean two billion items. A negative
    // count gives an empty list.
    EXPECT_EQ(s.readStringList("Menu"), (QStringList{"a", ""}));
    EXPECT_TRUE(s.readStringList("Neg").isEmpty());
}

TEST(IniLookup, TextValuesKeepTheirBlanksThroughTheFileText) {
    IniStorage s;
    // Values that begin or end with a blank or a quote are the hard ones, since written bare they
    // would be trimmed or taken for quoting. A lone quote and a quote at one end only check that
    // unpaired ones are kept.
    const QStringList values{" lead", "trail ", "\"quoted\"", "\"", "\"half", "in side", "\ttab", ""};
    for (int i = 0; i < values.size(); ++i)
        s.writeString(QString("t\\k%1").arg(i), values[i]);
    // A second storage reads the text, so the values must come from what was written and not from
    // the first one's memory.
    IniStorage reread;
    reread.loadText(s.text());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.readString(QString("t\\k%1").arg(i)), values[i]) << i;
}

} // namespace
