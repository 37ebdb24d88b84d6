#pragma once
// The two lists of "Suppression des Favoris": the favourites to keep on the
// left, always in alphabetical order, and those to remove on the right, in the
// order they were moved there. Each move says which item of the list it
// emptied from is selected next.

#include <QStringList>
#include <vector>

namespace bordalys {

class DualList {
public:
    // Both lists emptied, then every name on the left.
    void reset(const QStringList& names);

    const QStringList& src() const { return src_; }
    const QStringList& dst() const { return dst_; }

    // ">" and "<": the selected items go to the other list, taken from the
    // last to the first (so they arrive on the right in reverse order).
    // Returns the index to select in the list they left: that of the first
    // item selected (0 with none), lowered to the last index; -1 when that
    // list is now empty.
    int include(const std::vector<int>& selected);
    int exclude(const std::vector<int>& selected);
    // ">>" and "<<": every item, in order; the list left is empty (-1).
    int includeAll();
    int excludeAll();

    // ">" and ">>" need items on the left, "<" and "<<" items on the right.
    bool includeEnabled() const { return !src_.isEmpty(); }
    bool excludeEnabled() const { return !dst_.isEmpty(); }

private:
    void insertSorted(const QString& name);

    QStringList src_;
    QStringList dst_;
};

} // namespace bordalys
