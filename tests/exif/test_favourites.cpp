// Favourites in the settings storage, the menu's entries and the selection
// they make; the removal dialog's two lists.
#include "exif/dual_list.h"
#include "exif/favourites.h"

#include <gtest/gtest.h>

using namespace bordalys;

namespace {

const QStringList kList = {" ",
                           "ErrStr = <none>",
                           "Exposure Time = 1/125 s",
                           "FNumber = F5.6",
                           "ISO Speed Ratings = 200",
                           "Pas de Miniature",
                           " ** Vitesse 1/128 s"};

// Builds the selection expected for kList, one flag per line: flags({2, 3}) gives seven flags with
// only the third and fourth set, and flags({}) means nothing is selected. Indices are not checked,
// so they must stay below kList.size().
std::vector<bool> flags(std::initializer_list<int> on) {
    std::vector<bool> v(size_t(kList.size()), false);
    for (int i : on)
        v[size_t(i)] = true;
    return v;
}

QStringList names(const FavouritesMenu& menu) {
    QStringList out;
    for (const FavouriteEntry& e : menu.entries())
        out << e.name;
    return out;
}

// With no entry checked the index is negative and the result is a null string. QString compares
// that equal to "", which is how the table of cases below writes "none checked".
QString checkedName(const FavouritesMenu& menu) {
    const int i = menu.checkedIndex();
    return i < 0 ? QString() : menu.entries()[size_t(i)].name;
}

// A settings file as the program leaves it after adding favourites through the menu.
struct Favourites : ::testing::Test {
    // Each test gets a new fixture, so storage and menu start without any favourites.
    IniStorage storage;
    FavouritesMenu menu;
    // Hands the menu whole lines, values included, as a user's selection would. The stored keys
    // hold just the part before the equals sign: add("Exposition", {2}) passes "Exposure Time =
    // 1/125 s" and leads to the key "Exposition\Exposure Time".
    void add(const QString& name, std::initializer_list<int> lines) {
        QStringList chosen;
        for (int i : lines)
            chosen << kList[i];
        menu.add(storage, name, chosen);
    }
};

} // namespace

// The current favourite lives in two places that must agree: the checked entry of the menu and
// DefaultMenu\item in the storage. Adding a second favourite changes neither, while a click
// changes both.
TEST_F(Favourites, TheFirstOneBecomesCurrentAndTheSecondIsAddedUnchecked) {
    add("Exposition", {2, 3});
    EXPECT_EQ(checkedName(menu), "Exposition");
    EXPECT_EQ(storage.readString("DefaultMenu\\item"), "Exposition");
    EXPECT_EQ(menu.selection(storage, kList), flags({2, 3}));

    add("Sensibilite", {4});
    EXPECT_EQ(names(menu), (QStringList{"Exposition", "Sensibilite"}));
    EXPECT_EQ(checkedName(menu), "Exposition");
    EXPECT_EQ(menu.selection(storage, kList), flags({2, 3})); // back to the current one's lines
    EXPECT_EQ(storedFavourites(storage), (QStringList{"Exposition", "Sensibilite"}));
    EXPECT_TRUE(storage.readBoolean("Sensibilite\\ISO Speed Ratings", false));
    // Only chosen lines get a key, so an unchosen one is absent rather than stored as false.
    EXPECT_FALSE(storage.valueExists("Sensibilite\\FNumber"));

    // The argument is a position in entries(), so 1 is "Sensibilite".
    menu.menuClick(storage, 1);
    EXPECT_EQ(checkedName(menu), "Sensibilite");
    EXPECT_FALSE(menu.entries()[0].checked);
    EXPECT_EQ(storage.readString("DefaultMenu\\item"), "Sensibilite");
    EXPECT_EQ(menu.selection(storage, kList), flags({4}));
}

// A build must replace the entries, not append to them: after two adds and fifty more builds there
// are still two, and the check has not moved.
TEST_F(Favourites, EveryBuildHasOneEntryPerStoredFavourite) {
    add("A", {2});
    add("B", {3});
    for (int i = 0; i < 50; ++i)
        menu.build(storage);
    EXPECT_EQ(names(menu), (QStringList{"A", "B"}));
    EXPECT_EQ(checkedName(menu), "A");
}

// A missing current name falls back to the first favourite, and an unknown one falls back only
// when a single favourite is stored. With two or with none, "Gone" stays in the storage and no
// entry is checked.
TEST_F(Favourites, TheBuildChoosesACurrentFavouriteOnlyWhenItMust) {
    const struct {
        QStringList stored;
        const char* current; // nullptr: no DefaultMenu\item
        const char* checked;
        const char* storedCurrent;
    } cases[] = {
        {{"A", "B"}, "B", "B", "B"},        {{"A", "B"}, nullptr, "A", "A"},
        {{"A", "B"}, "Gone", "", "Gone"}, // no entry checked, nothing selected
        {{"Only"}, "Gone", "Only", "Only"}, {{}, "Gone", "", "Gone"},
    };
    for (const auto& c : cases) {
        IniStorage s;
        s.writeStringList("Menu", c.stored);
        if (c.current)
            s.writeString("DefaultMenu\\item", c.current);
        FavouritesMenu m;
        m.build(s);
        EXPECT_EQ(names(m), c.stored);
        EXPECT_EQ(checkedName(m), c.checked) << c.current;
        EXPECT_EQ(s.readString("DefaultMenu\\item"), c.storedCurrent) << c.current;
        if (QString(c.checked).isEmpty()) {
            EXPECT_EQ(m.selection(s, kList), flags({}));
        }
    }
}

// Two orders meet here: the menu keeps the order of adding, while the dialog's left list is
// sorted. The successor is the first of the sorted remaining names, so "Macro" becomes current
// although "Por" stands first in the menu.
TEST_F(Favourites, RemovingTheCurrentOneMakesTheFirstRemainingCurrent) {
    add("Portrait", {2});
    add("Por", {3});
    add("Macro", {4});
    DualList lists;
    lists.reset(storedFavourites(storage));
    EXPECT_EQ(lists.src(), (QStringList{"Macro", "Por", "Portrait"}));
    lists.include({2}); // Portrait, the current one
    // The first list holds the names that stay, the second those whose sections are deleted.
    menu.remove(storage, lists.src(), lists.dst());
    EXPECT_EQ(storedFavourites(storage), (QStringList{"Macro", "Por"}));
    EXPECT_EQ(names(menu), (QStringList{"Por", "Macro"})); // the menu keeps its order until the next build
    EXPECT_EQ(checkedName(menu), "Macro");
    EXPECT_EQ(storage.readString("DefaultMenu\\item"), "Macro");
    EXPECT_FALSE(storage.sectionExists("Portrait"));

    // "Por" goes; the section of a favourite whose name begins the same stays.
    add("Portrait", {2});
    lists.reset(storedFavourites(storage));
    // The sorted list is Macro, Por, Portrait again, so index 1 is "Por".
    lists.include({1});
    ASSERT_EQ(lists.dst(), QStringList{"Por"});
    menu.remove(storage, lists.src(), lists.dst());
    EXPECT_FALSE(storage.sectionExists("Por"));
    EXPECT_TRUE(storage.readBoolean("Portrait\\Exposure Time", false));
    EXPECT_EQ(checkedName(menu), "Macro");
}

TEST_F(Favourites, RemovingAllEmptiesTheListAndForgetsTheCurrentOne) {
    add("A", {2});
    add("B", {3});
    DualList lists;
    lists.reset(storedFavourites(storage));
    lists.includeAll();
    menu.remove(storage, lists.src(), lists.dst());
    // The default of -1 tells a count stored as 0 from a count that is absent; here the zero must
    // really be written.
    EXPECT_EQ(storage.readInteger("Menu\\Count", -1), 0);
    EXPECT_FALSE(storage.valueExists("Menu\\Item0"));
    EXPECT_FALSE(storage.sectionExists("DefaultMenu"));
    EXPECT_FALSE(storage.sectionExists("A"));
    EXPECT_TRUE(menu.entries().empty());
    EXPECT_EQ(menu.selection(storage, kList), flags({}));
}

TEST_F(Favourites, TheLastFavouriteLeftBecomesCurrent) {
    add("A", {2});
    add("B", {3});
    menu.remove(storage, {"B"}, {"A"});
    EXPECT_EQ(checkedName(menu), "B");
    EXPECT_EQ(storage.readString("DefaultMenu\\item"), "B");
    EXPECT_EQ(menu.selection(storage, kList), flags({3}));
}

TEST_F(Favourites, LinesWithoutEqualsShareTheEmptyName) {
    add("Titres", {0});
    EXPECT_EQ(menu.selection(storage, kList), flags({0, 5, 6}));
}

TEST_F(Favourites, AFlagThatIsNoBooleanChoosesNothing) {
    add("Expo", {2, 3});
    storage.setRawValue("Expo\\FNumber", "peut-etre");
    EXPECT_EQ(menu.selection(storage, kList), flags({2}));
}

// The comparison ignores case and surrounding spaces but takes the whole name, so " Menu " is
// refused and "Menus" accepted. "menu" is refused although this test stores no such section. A
// backslash, which separates section from key, also rules a name out.
TEST_F(Favourites, NamesInUseOrReservedAreRefused) {
    storage.writeInteger("Notes\\style", 1);
    storage.writeInteger("cadre\\taille cadre", 40);
    const QStringList entries = {"Ajouter...", "Supprimer...", "Portrait"};
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"Paysage", true},      {"", true},
        {"portrait", false},    {"PORTRAIT", false},
        {"ajouter...", false},  {"Supprimer...", false},
        {"menu", false},        {" Menu ", false},
        {"DefaultMenu", false}, {"defaultMENU ", false},
        {"Menus", true},        {"notes", false},
        {"Cadre", false},       {"Notes\\police", false},
        {"a\\b", false},        {"Portrait 2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(favouriteNameAccepted(QString::fromUtf8(c.typed), entries, storage), c.accepted) << c.typed;
}

// Sorting ignores case, otherwise "macro" would come after "Portrait". The right list instead
// keeps the order of arrival. Each move returns the index to select next in the list it took from,
// or -1 once that list is empty.
TEST(DualList, MovesKeepTheLeftSortedAndSayWhatToSelectNext) {
    DualList lists;
    lists.reset({"Paysage", "macro", "Portrait", "Architecture"});
    EXPECT_EQ(lists.src(), (QStringList{"Architecture", "macro", "Paysage", "Portrait"}));
    EXPECT_TRUE(lists.includeEnabled());
    EXPECT_FALSE(lists.excludeEnabled());

    EXPECT_EQ(lists.include({1, 3}), 1); // taken last first
    EXPECT_EQ(lists.dst(), (QStringList{"Portrait", "macro"}));
    EXPECT_EQ(lists.src(), (QStringList{"Architecture", "Paysage"}));
    EXPECT_EQ(lists.include({1}), 0); // beyond the end: lowered to the last index
    EXPECT_EQ(lists.src(), QStringList{"Architecture"});
    EXPECT_EQ(lists.include({}), 0);   // none selected: index 0
    EXPECT_EQ(lists.include({0}), -1); // the list is empty: nothing to select
    EXPECT_FALSE(lists.includeEnabled());

    // The right list is now Portrait, macro, Paysage, Architecture, so indices 0 and 2 take out
    // Portrait and Paysage, which are sorted back in on the left.
    EXPECT_EQ(lists.exclude({0, 2}), 0);
    EXPECT_EQ(lists.src(), (QStringList{"Paysage", "Portrait"}));
    EXPECT_EQ(lists.dst(), (QStringList{"macro", "Architecture"}));
    EXPECT_EQ(lists.excludeAll(), -1);
    EXPECT_EQ(lists.src(), (QStringList{"Architecture", "macro", "Paysage", "Portrait"}));
    EXPECT_EQ(lists.includeAll(), -1);
    EXPECT_EQ(lists.dst(), (QStringList{"Architecture", "macro", "Paysage", "Portrait"}));
    EXPECT_TRUE(lists.src().isEmpty());
}
