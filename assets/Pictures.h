#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>

// The program's own pictures, embedded under :/assets. Each call loads from the
// resources when it is made, so nothing is decoded at start and a window built afresh
// gets a fresh copy; the program reads no file at run time.
namespace jessamar::pictures {

// The main window's and the program's icon: the 32 x 32 icon file, with the 64-pixel
// drawing of the same hawk for high-density screens. Launchers take the larger drawings
// from the installed icon theme.
QIcon mainIcon();
QIcon aboutIcon();
QIcon previewIcon();

// The About window's background, 481 x 330.
QPixmap aboutPicture();
// The screenshot that the preview window shows stretched, 675 x 628.
QPixmap previewPicture();

// The hand over the About window's links, with the hot spot of its cursor file.
QCursor handCursor();

// The hot spot of a cursor file's first image, from its directory entry (Qt's reader
// drops it); (0, 0) when the data is too short or not a cursor file.
QPoint cursorHotSpot(const QByteArray& curFile);

} // namespace jessamar::pictures
