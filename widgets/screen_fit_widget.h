#pragma once
// Windows that fit the screen they are on, and the frame of fixed dialogs.

class QDialog;
class QSize;
class QString;
class QWidget;

namespace bordalys {

// The room a window's client area has on its screen: the available geometry
// less the frame the window manager draws around it.
QSize clientRoom(const QWidget* window);

// Shrinks the window to its room and moves it so that its frame lies within
// the available geometry.
void fitToScreen(QWidget* window);

// A dialog of fixed size: a title bar with its close button only, and at
// least as wide as its title needs there.
void fixedDialogFrame(QDialog* dialog);

// The width the window manager's title bar needs for this title, with its
// icon and close button.
int titleBarWidth(const QString& title);

} // namespace bordalys
