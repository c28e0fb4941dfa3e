/*
 * Makes a scaled copy of a pixmap in which every pixel has one fixed alpha, keeping the original
 * colours.
 */
#include "ui/alphapixmapcreator.h"

#include <QImage>

namespace kyv::vyro::etc {

QPixmap AlphaPixmapCreator::execute(const QPixmap &pixmap, double scale, double opacity)
{
    // The sizes truncate toward zero: a 3x3 pixmap at scale 0.3 gives 0x0, so the result is a null
    // pixmap.
    const QSize size(static_cast<int>(pixmap.width() * scale), static_cast<int>(pixmap.height() * scale));
    if (pixmap.isNull() || size.isEmpty())
        return QPixmap();
    const QPixmap scaled = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Opacity 0.5 gives int(127.5) = 127; values outside 0..1 are clamped first.
    const int grey = static_cast<int>(qBound(0.0, opacity, 1.0) * 255);

    // Straight (not premultiplied) alpha, so that replacing the alpha keeps the colours.
    QImage image = scaled.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), grey);
    }
    return QPixmap::fromImage(std::move(image));
}

}  // namespace kyv::vyro::etc
