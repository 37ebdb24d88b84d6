/*
 * Moves names between a sorted left list and a right list kept in order of arrival. include() and
 * exclude() first clean the selected indexes, then take the items out and return the row to select
 * next; names coming back to the left go through insertSorted().
 */
#include "exif/dual_list.h"

#include <algorithm>

namespace bordalys {

namespace {

// Alphabetical as a French reader sorts names: case aside, accents with their letter.
bool alphabetically(const QString& a, const QString& b) {
    const int c = QString::localeAwareCompare(a.toLower(), b.toLower());
    // Names that differ only in case are settled by plain comparison, so their order does not
    // depend on which came first.
    return c != 0 ? c < 0 : a < b;
}

std::vector<int> validDescending(std::vector<int> selected, qsizetype size) {
    // Taking items from the highest index down leaves the lower indexes valid. Stray and repeated
    // ones are dropped first: {1, 3, 3, 9} on five items becomes {3, 1}.
    std::erase_if(selected, [&](int i) { return i < 0 || i >= size; });
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

int nextSelection(const QStringList& list, int first) {
    return list.isEmpty() ? -1 : std::min<int>(first, int(list.size()) - 1);
}

} // namespace

void DualList::insertSorted(const QString& name) {
    src_.insert(std::upper_bound(src_.begin(), src_.end(), name, alphabetically), name);
}

void DualList::reset(const QStringList& names) {
    src_.clear();
    dst_.clear();
    for (const QString& name : names)
        insertSorted(name);
}

int DualList::include(const std::vector<int>& selected) {
    const std::vector<int> picked = validDescending(selected, src_.size());
    // The order is descending, so back() is the smallest index. Taking only the last of five items
    // gives min(4, 3) = 3.
    const int first = picked.empty() ? 0 : picked.back();
    for (int i : picked)
        dst_ << src_.takeAt(i);
    return nextSelection(src_, first);
}

int DualList::exclude(const std::vector<int>& selected) {
    const std::vector<int> picked = validDescending(selected, dst_.size());
    const int first = picked.empty() ? 0 : picked.back();
    for (int i : picked)
        insertSorted(dst_.takeAt(i));
    return nextSelection(dst_, first);
}

int DualList::includeAll() {
    dst_ << src_;
    src_.clear();
    return -1;
}

int DualList::excludeAll() {
    for (const QString& name : std::as_const(dst_))
        insertSorted(name);
    dst_.clear();
    return -1;
}

} // namespace bordalys
