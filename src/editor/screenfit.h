#pragma once

// Every window of the program whole on the screen it opens on, also on a small screen or at a
// large scale: a dialog larger than the screen's free area is made as small as its contents allow
// (contents that cannot shrink so far scroll inside it), and moved so that its title bar and its
// buttons are on the screen.

#include <QMargins>

class QApplication;
class QWidget;

// From now on every dialog is fitted as it is shown.
void KeepDialogsOnScreen(QApplication *app);

// The frame the window system puts around window: as measured once it has given one, otherwise
// a title bar and a thin border (X11 tells the frame only after the window is shown).
QMargins ExpectedFrame(const QWidget *window);

// Fits window, frame included, into the free area of its screen now.
void FitOnScreen(QWidget *window);
// Only makes window no larger than that area, where its contents allow.
void ShrinkToScreen(QWidget *window);
