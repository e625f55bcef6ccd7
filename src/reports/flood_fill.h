#pragma once
// A flood fill over an image: from a seed pixel, every pixel reachable by
// steps left, right, up and down through pixels of exactly the seed's colour
// is painted in the fill colour.

#include <QColor>
#include <QImage>
#include <QPoint>

namespace reports {

// Returns how many pixels were painted: none when the seed lies outside the
// image or already has the fill colour. Colours compare on red, green and
// blue only.
int floodFill(QImage& image, QPoint seed, QColor fill);

} // namespace reports
