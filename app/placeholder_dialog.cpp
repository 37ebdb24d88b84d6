/*
 * Gives an otherwise empty dialog its object name and caption at construction.
 */
#include "app/placeholder_dialog.h"

namespace bordalys {

PlaceholderDialog::PlaceholderDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
}

} // namespace bordalys
