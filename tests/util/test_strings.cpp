/*
 * Checks the text helpers on their edge cases: empty pieces, empty inputs and a limit on the
 * pieces.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

using namespace bordalys;

TEST(Strings, SplitToListKeepsOrSkipsEmptyPiecesAndHonoursTheLimit) {
    const struct {
        const char* text;
        bool skipEmpty;
        int limit;
        QStringList expected;
    } cases[] = {
        {"a|b|c", false, -1, {"a", "b", "c"}},
        {"|a||b|", false, -1, {"", "a", "", "b", ""}},
        {"|a||b|", true, -1, {"a", "b"}},
        {"a|b|c|d", false, 2, {"a", "b"}}, // two separators consumed, the rest dropped
        {"a|b", false, 5, {"a", "b"}},
        {"", false, -1, {""}},
        {"", true, -1, {}},
    };
    // An empty text gives one empty piece, or no piece when empty ones are skipped.
    for (const auto& c : cases)
        EXPECT_EQ(SplitToList(c.text, "|", c.skipEmpty, c.limit), c.expected) << c.text << " " << c.limit;
    // The separator is matched as a whole, not as a set of characters.
    EXPECT_EQ(SplitToList("x; y; z", "; "), (QStringList{"x", "y", "z"}));
}

TEST(Strings, CharInListAndStripChars) {
    EXPECT_TRUE(CharInList('&', "a&b"));
    EXPECT_FALSE(CharInList('x', ""));
    EXPECT_EQ(StripChars("&Fichier", "&"), "Fichier");
    // Listed characters go wherever they stand, not only at the ends.
    EXPECT_EQ(StripChars(" 50 % ", "% "), "50");
    EXPECT_EQ(StripChars("abc", ""), "abc");
}
