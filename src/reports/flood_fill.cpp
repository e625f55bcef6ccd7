#include "reports/flood_fill.h"

#include <vector>

namespace reports {

int floodFill(QImage& image, QPoint seed, QColor fill)
{
    if (!image.rect().contains(seed))
        return 0;
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    const QRgb target = image.pixel(seed) & RGB_MASK;
    const QRgb paint = fill.rgb() | 0xff000000u;
    // Painting over the same colour would never end: every painted pixel
    // would still match.
    if ((paint & RGB_MASK) == target)
        return 0;
    const int w = image.width(), h = image.height();
    auto matches = [&](int x, int y) {
        return (reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & RGB_MASK) == target;
    };
    auto set = [&](int x, int y) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = paint; };

    // Runs along a row, so the stack holds one entry per run rather than
    // one per pixel.
    int painted = 0;
    std::vector<QPoint> stack {seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        const int y = p.y();
        if (!matches(p.x(), y))
            continue;
        int left = p.x(), right = p.x();
        while (left > 0 && matches(left - 1, y))
            --left;
        while (right < w - 1 && matches(right + 1, y))
            ++right;
        for (int x = left; x <= right; ++x)
            set(x, y);
        painted += right - left + 1;
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool m = matches(x, ny);
                if (m && !inRun)
                    stack.push_back({x, ny});
                inRun = m;
            }
        }
    }
    return painted;
}

} // namespace reports
