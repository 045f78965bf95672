#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>

// The program's own pictures, embedded under :/assets. Each call loads from the
// resources when it is made, so nothing is decoded at start and a window built afresh
// gets a fresh copy; the program reads no file at run time.
namespace jessamar::assets {

// The main window's and the program's icon: the 32 x 32 icon file, with the 64-pixel
// drawing of the same hawk for high-density screens. Launchers take the larger drawings
// from the installed icon theme.
QIcon mainIcon();
// The About and preview windows' 32 x 32 icon files, with their 64-pixel drawings.
QIcon aboutIcon();
QIcon previewIcon();

// Where a window's device pixel ratio is above 1 the pictures below come from the drawings
// at twice the size (a device pixel ratio of 2 on the pixmap), so that they stay sharp; the
// icons carry both sizes.

// The About window's background, 481 x 330.
QPixmap aboutPicture(qreal devicePixelRatio = 1);
// The screenshot that the preview window shows stretched, 675 x 628.
QPixmap previewPicture(qreal devicePixelRatio = 1);

// The hand over the About window's links, with the hot spot of its cursor file: 32 pixels,
// or at a ratio above 1 as many device pixels as 32 make there, from the large drawing.
QCursor handCursor(qreal devicePixelRatio = 1);

// The hot spot of a cursor file's first image, from its directory entry (Qt's reader
// drops it); (0, 0) when the data is too short or not a cursor file.
QPoint cursorHotSpot(const QByteArray& curFile);

} // namespace jessamar::assets
