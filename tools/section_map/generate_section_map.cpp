// Draws the section map picture from the map's fill seeds: every land pixel
// near enough to a seed takes the area of the nearest one; a pixel whose right or
// lower neighbour lies in another area (or in the sea) is drawn black, so
// that every area is closed against a fill that steps left, right, up and
// down; the rest is white. The Ontario sections' seeds make one area. The
// land is a hand-drawn coastline, with the lakes cut out, so that the
// picture reads as a map.
//
// Usage: section_map_generator OUTPUT.png
// The program checks its own picture and fails rather than write one in
// which a seed is black, in the sea or shares an area with another section.

#include "reports/flood_fill.h"
#include "reports/section_areas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Seed {
    int x, y;
    int area;
    double reach; // pixels from the seed that still belong to its land
};

std::vector<Seed> seeds()
{
    std::vector<Seed> out;
    int ontario = -1;
    for (size_t i = 0; i < reports::kSectionAreas.size(); ++i) {
        const auto& a = reports::kSectionAreas[i];
        const auto s = reports::seedOf(a);
        int area = int(i);
        if (reports::isOntarioSection(a.section)) {
            if (ontario < 0)
                ontario = area;
            area = ontario;
        }
        const double reach = std::max(a.width, a.height) / 2.0 + 36;
        bool known = false;
        for (const Seed& o : out)
            known = known || (o.x == s.x && o.y == s.y);
        if (!known)
            out.push_back({s.x, s.y, area, reach});
    }
    return out;
}

QPolygon poly(std::initializer_list<QPoint> pts)
{
    return QPolygon(QList<QPoint>(pts));
}

// The land, drawn by hand in picture pixels: the mainland from the Yukon
// round Hudson Bay, Labrador, the Atlantic and Gulf coasts and the Mexican
// border up the Pacific coast; the larger islands; the insets for Alaska,
// the Pacific, Puerto Rico and the Virgin Islands.
void drawLand(QPainter& p)
{
    p.drawPolygon(poly({{14, 34}, {90, 26}, {250, 28}, {262, 70}, {240, 96}, {244, 140}, {272, 150},
        {300, 148}, {318, 162}, {330, 140}, {340, 100}, {350, 70}, {380, 80}, {400, 100}, {420, 110},
        {446, 128}, {450, 150}, {446, 178}, {452, 190}, {456, 212}, {430, 214}, {420, 228}, {416, 246},
        {416, 258}, {404, 262}, {406, 270}, {398, 278}, {398, 292}, {390, 300}, {384, 314}, {378, 330},
        {368, 344}, {358, 356}, {342, 376}, {352, 396}, {362, 420}, {360, 432}, {350, 430}, {340, 416},
        {336, 404}, {320, 400}, {300, 400}, {278, 398}, {268, 406}, {246, 408}, {228, 412}, {220, 426},
        {214, 440}, {196, 440}, {180, 418}, {170, 400}, {150, 382}, {120, 374}, {70, 366}, {44, 354},
        {28, 336}, {20, 326}, {12, 312}, {6, 298}, {4, 280}, {2, 256}, {4, 236}, {16, 220}, {24, 190},
        {30, 178}, {46, 176}, {48, 150}, {36, 120}, {20, 90}, {14, 60}}));
    // Arctic islands.
    p.drawPolygon(poly({{132, 0}, {200, 0}, {196, 24}, {150, 25}, {136, 14}}));
    p.drawEllipse(QRect(272, 42, 34, 20));
    p.drawPolygon(poly({{306, 4}, {344, 8}, {350, 34}, {340, 48}, {318, 44}, {310, 24}}));
    // Vancouver Island and Newfoundland.
    p.drawPolygon(poly({{20, 150}, {34, 150}, {44, 168}, {38, 174}, {22, 166}}));
    p.drawPolygon(poly({{456, 148}, {474, 150}, {476, 168}, {462, 174}, {454, 164}}));
    // The insets.
    p.drawPolygon(poly({{20, 388}, {56, 384}, {60, 404}, {48, 416}, {34, 414}, {14, 424}, {24, 406}}));
    p.drawEllipse(QRect(404, 318, 56, 38));
    p.drawEllipse(QRect(396, 374, 18, 14));
    p.drawEllipse(QRect(420, 372, 42, 56));
}

// Lakes and the Gulf of St. Lawrence, cut out of the land.
void drawWater(QPainter& p)
{
    // Lake Superior, Michigan, Huron, Erie and Ontario.
    p.drawPolygon(poly({{248, 226}, {270, 218}, {300, 220}, {298, 228}, {276, 230}, {258, 236}}));
    p.drawPolygon(poly({{286, 244}, {292, 244}, {294, 268}, {288, 274}, {284, 262}}));
    p.drawPolygon(poly({{314, 230}, {326, 232}, {330, 250}, {318, 262}, {314, 250}}));
    p.drawPolygon(poly({{322, 274}, {348, 262}, {350, 266}, {330, 278}}));
    p.drawPolygon(poly({{342, 250}, {362, 246}, {362, 251}, {344, 254}}));
    // Gulf of St. Lawrence.
    p.drawPolygon(poly({{400, 176}, {420, 172}, {446, 178}, {436, 184}, {420, 184}, {404, 186}}));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int w = reports::kMapWidth, h = reports::kMapHeight;
    const std::vector<Seed> all = seeds();

    QImage land(w, h, QImage::Format_Grayscale8);
    land.fill(0);
    {
        QPainter p(&land);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        drawLand(p);
        p.setBrush(QColor(0, 0, 0));
        drawWater(p);
    }

    // The area of every pixel; -1 is the sea.
    std::vector<int> area(size_t(w) * size_t(h), -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (land.pixelColor(x, y).value() == 0)
                continue;
            double best = 1e18;
            const Seed* nearest = nullptr;
            for (const Seed& s : all) {
                const double d = std::hypot(x - s.x, y - s.y);
                if (d < best)
                    best = d, nearest = &s;
            }
            if (nearest && best <= nearest->reach)
                area[size_t(y) * size_t(w) + size_t(x)] = nearest->area;
        }
    }

    // Water can cut an area in two; the part without a seed would be an
    // outlined piece that no fill ever reaches, so it goes back to the sea.
    {
        std::vector<char> reached(area.size(), 0);
        std::vector<int> stack;
        for (const Seed& s : all)
            stack.push_back(s.y * w + s.x);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            if (reached[size_t(i)])
                continue;
            reached[size_t(i)] = 1;
            const int x = i % w, y = i / w;
            const int a = area[size_t(i)];
            for (auto [dx, dy] : {std::pair {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny >= 0 && ny < h && area[size_t(ny * w + nx)] == a)
                    stack.push_back(ny * w + nx);
            }
        }
        for (size_t i = 0; i < area.size(); ++i)
            if (!reached[i])
                area[i] = -1;
    }

    QImage map(w, h, QImage::Format_RGB888);
    auto at = [&](int x, int y) { return area[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = at(x, y);
            const bool border = (x + 1 < w && at(x + 1, y) != a) || (y + 1 < h && at(x, y + 1) != a);
            map.setPixelColor(x, y, border ? QColor(0, 0, 0) : QColor(255, 255, 255));
        }
    }

    // Check: every seed white, and a fill from it reaches no seed of another
    // area.
    for (const Seed& s : all) {
        if (map.pixelColor(s.x, s.y) != QColor(255, 255, 255) || at(s.x, s.y) != s.area) {
            std::fprintf(stderr, "seed (%d, %d) is not inside its own area\n", s.x, s.y);
            return 1;
        }
        QImage probe = map.convertToFormat(QImage::Format_RGB32);
        reports::floodFill(probe, {s.x, s.y}, QColor(1, 2, 3));
        for (const Seed& o : all) {
            if (o.area != s.area && probe.pixelColor(o.x, o.y) == QColor(1, 2, 3)) {
                std::fprintf(stderr, "seeds (%d, %d) and (%d, %d) share an area\n", s.x, s.y, o.x, o.y);
                return 1;
            }
        }
    }
    if (!map.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
