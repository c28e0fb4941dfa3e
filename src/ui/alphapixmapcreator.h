#pragma once

#include <QPixmap>

namespace kyv::vyro::etc {

// Scaled, uniformly translucent copies of pixmaps, for the images that follow a drag.
class AlphaPixmapCreator
{
public:
    // The pixmap scaled by `scale` (smooth, aspect ratio kept) with every pixel's alpha
    // set to int(opacity * 255), whatever it was before; opacity is held to 0..1.
    static QPixmap execute(const QPixmap &pixmap, double scale, double opacity);
};

}  // namespace kyv::vyro::etc
