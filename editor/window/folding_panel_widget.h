#pragma once
// A panel of the editor's left column that folds to its title bar: the
// caption on a coloured bar with the expand and fold buttons at its right
// end, of which only one shows at a time.

#include <QWidget>

class QLabel;
class QToolButton;

namespace bordalys {

class FoldingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleHeight = 17;
    static constexpr int panelWidth = 289;

    // expandName and foldName are the object names of the two buttons.
    FoldingPanel(const QString& name, const QString& caption, const QString& expandName,
                 const QString& foldName, int expandedHeight, QWidget* parent);

    QWidget* content() const { return content_; }
    bool folded() const { return folded_; }
    // The design height, or what the content needs when that is more.
    int expandedHeight() const;

    void fold();
    void expand();

signals:
    // After each fold or expand, for the column to be laid out again.
    void foldChanged();

private:
    void apply();

    QWidget* content_;
    QToolButton* expand_;
    QToolButton* fold_;
    int designHeight_;
    bool folded_ = false;
};

} // namespace bordalys
