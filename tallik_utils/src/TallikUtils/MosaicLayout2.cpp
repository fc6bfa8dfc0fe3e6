/*
 * Arranges a list of pictures as rectangles inside a box. The entry point first fits each natural
 * size into the whole box, then picks a pattern from the number of pictures and from how alike
 * their shapes are: a single rectangle, a pair, one row or column, fixed patterns for three and
 * four, and rows for five or more. Most patterns then resize the same working items in place, so
 * sizes must be read after the last resize that concerns them. Rectangles in a row or column share
 * a rounded or averaged side, so their shape can differ a little from the picture's.
 */
#include "TallikUtils/MosaicLayout2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace TallikUtils {

namespace {

constexpr double gap = 1.0;

// Working size of one picture during a layout run.
struct TmpItemInfo {
    QSizeF natural;
    double width = 0;
    double height = 0;

    // One zero side is enough; the sizing methods test this before they divide by a natural side.
    bool empty() const { return natural.width() == 0 || natural.height() == 0; }

    // Fits the picture into w by h, keeping its shape and never enlarging it. It starts from the
    // natural size, so a second call replaces the first result. For 1600 x 1200 in 800 x 800 the
    // factor is min(0.5, 0.67) = 0.5, giving 800 x 600; rounding down keeps both sides within the
    // limits.
    void init(double w, double h)
    {
        if (empty()) {
            width = height = 0;
        } else if (natural.width() > w || natural.height() > h) {
            const double s = std::min(w / natural.width(), h / natural.height());
            width = std::floor(natural.width() * s);
            height = std::floor(natural.height() * s);
        } else {
            width = natural.width();
            height = natural.height();
        }
    }

    // Sets one side and derives the other from the natural shape, rounded.
    void initForSide(double side, bool isWidth)
    {
        if (empty()) {
            width = height = 0;
        } else if (isWidth) {
            width = side;
            height = std::round(natural.height() * side / natural.width());
        } else {
            height = side;
            width = std::round(natural.width() * side / natural.height());
        }
    }

    void initForWidth(double w) { initForSide(w, true); }
    void initForHeight(double h) { initForSide(h, false); }

    // Works on the current size, not the natural one, and does not round, so sides may become
    // fractional.
    void scaleTrarget(double s)
    {
        width *= s;
        height *= s;
    }

    // Ratio of the fitted size. An empty picture counts as a square, which avoids 0 / 0 and keeps
    // the averages finite.
    double aspectRatio() const { return width == 0 ? 1.0 : width / height; }
};

using Items = std::vector<TmpItemInfo>;

// Needs at least one item, as it divides by the count. Ratios of 2.0 and 1.0 average to 1.5.
double _avgAspectRatio(const Items& items)
{
    double sum = 0;
    for (const auto& i : items) sum += i.aspectRatio();
    return sum / static_cast<double>(items.size());
}

void _reinitItems(Items& items, double w, double h)
{
    for (auto& i : items) i.init(w, h);
}

// Each picture keeps its width and all take the mean height. Sizes 100 x 80 and 50 x 61 have a
// mean height of 70.5, rounded to 71; the second starts at x = 101 and the whole is 151 x 71.
MosaicLayout2 _rowLayout(const Items& items)
{
    double sum = 0;
    for (const auto& i : items) sum += i.height;
    const double rowHeight = std::round(sum / static_cast<double>(items.size()));
    MosaicLayout2 out;
    double x = 0;
    for (const auto& i : items) {
        out.items.push_back(MosaicLayout2Item::fromLTWH(x, 0, i.width, rowHeight));
        x += i.width + gap;
    }
    // x stands one gap past the last picture, so that gap is taken off again.
    out.size = QSizeF(x - gap, rowHeight);
    return out;
}

// The counterpart of _rowLayout: each picture keeps its height and all take the width of the
// widest, with no averaging.
MosaicLayout2 _columnLayout(const Items& items)
{
    double columnWidth = 0;
    for (const auto& i : items) columnWidth = std::max(columnWidth, i.width);
    MosaicLayout2 out;
    double y = 0;
    for (const auto& i : items) {
        out.items.push_back(MosaicLayout2Item::fromLTWH(0, y, columnWidth, i.height));
        y += i.height + gap;
    }
    out.size = QSizeF(columnWidth, y - gap);
    return out;
}

// Two wide pictures are stacked, each refitted to half the box height. Otherwise the taller one is
// brought down to the height of the other and they stand side by side. In a 400 x 400 box, 300 x
// 400 and 400 x 200 average 1.375, so the first becomes 150 x 200 beside the second.
MosaicLayout2 _layout2Items(Items& items, double w, double h)
{
    if (_avgAspectRatio(items) > 2.0) {
        _reinitItems(items, w, h / 2);
        return _columnLayout(items);
    }
    auto& a = items[0];
    auto& b = items[1];
    if (a.height >= b.height)
        a.initForHeight(b.height);
    else
        b.initForHeight(a.height);
    // Kept in a constant because both factors need the sum from before the first scaling. In the
    // example above 550 exceeds 400, so both shrink by 400 / 550 and their heights stay equal.
    const double sum = a.width + b.width;
    if (sum > w) {
        a.scaleTrarget(w / sum);
        b.scaleTrarget(w / sum);
    }
    return _rowLayout(items);
}

// Indexes of the large picture and of the pair, in picture order, among three.
std::array<size_t, 3> roles(bool largeFirst)
{
    // The large picture is the first or the last, never the middle one; {2, 0, 1} makes the third
    // large and the first two the pair.
    return largeFirst ? std::array<size_t, 3>{0, 1, 2} : std::array<size_t, 3>{2, 0, 1};
}

// The pair is sized first because the large picture is then fitted to the side the pair spans.
// Rectangles are stored by picture index, so the result keeps the input order whichever picture is
// large.
MosaicLayout2 _layout3Items(Items& items, double w, double h)
{
    const double a = w / 2.6;
    const double r = _avgAspectRatio(items);
    MosaicLayout2 out;
    out.items.resize(3);
    if (r > 1.6) {
        // One full-width picture above or below a pair side by side.
        const bool largeFirst = items[0].aspectRatio() >= items[2].aspectRatio();
        // The wider of the first and last picture becomes the large one; on a tie it is the first.
        const auto [large, p1, p2] = roles(largeFirst);
        items[p1].init(a, h / 1.8);
        items[p2].init(a, h / 1.8);
        const double pairHeight = std::round((items[p1].height + items[p2].height) / 2);
        const double pairWidth = items[p1].width + items[p2].width + gap;
        // Only the height of this fit is used; the rectangle spans the full pair width even when
        // the picture is narrower.
        items[large].init(pairWidth, h / 1.8);
        const double largeHeight = items[large].height;
        const double pairTop = largeFirst ? largeHeight + gap : 0;
        out.items[large] = MosaicLayout2Item::fromLTWH(0, largeFirst ? 0 : pairHeight + gap, pairWidth, largeHeight);
        out.items[p1] = MosaicLayout2Item::fromLTWH(0, pairTop, items[p1].width, pairHeight);
        out.items[p2] = MosaicLayout2Item::fromLTWH(items[p1].width + gap, pairTop, items[p2].width, pairHeight);
        out.size = QSizeF(pairWidth, largeHeight + gap + pairHeight);
    } else {
        // One full-height picture beside a pair stacked one above the other.
        const bool largeFirst = !(items[0].aspectRatio() > items[2].aspectRatio());
        // Here the narrower of the first and last picture becomes the large one, again the first
        // on a tie.
        const auto [large, p1, p2] = roles(largeFirst);
        items[p1].init(a, h / 2.6);
        items[p2].init(a, h / 2.6);
        const double pairWidth = std::round((items[p1].width + items[p2].width) / 2);
        const double pairHeight = items[p1].height + items[p2].height + gap;
        // Only the width of this fit is used; the rectangle takes the full height of the stacked
        // pair.
        items[large].init(w / 1.8, pairHeight);
        const double largeWidth = items[large].width;
        const double pairLeft = largeFirst ? largeWidth + gap : 0;
        out.items[large] = MosaicLayout2Item::fromLTWH(largeFirst ? 0 : pairWidth + gap, 0, largeWidth, pairHeight);
        out.items[p1] = MosaicLayout2Item::fromLTWH(pairLeft, 0, pairWidth, items[p1].height);
        out.items[p2] = MosaicLayout2Item::fromLTWH(pairLeft, items[p1].height + gap, pairWidth, items[p2].height);
        out.size = QSizeF(largeWidth + gap + pairWidth, pairHeight);
    }
    return out;
}

// A two by two grid, filled left to right and then down. Each row height and column width is the
// rounded mean of its two pictures, so the edges line up: heights 200 and 151 give a row of 176.
MosaicLayout2 _layout4Items(Items& items, double w, double h)
{
    _reinitItems(items, w / 2.25, h / 2.25);
    const double top = std::round((items[0].height + items[1].height) / 2);
    const double bottom = std::round((items[2].height + items[3].height) / 2);
    const double left = std::round((items[0].width + items[2].width) / 2);
    const double right = std::round((items[1].width + items[3].width) / 2);
    MosaicLayout2 out;
    out.items = {
        MosaicLayout2Item::fromLTWH(0, 0, left, top),
        MosaicLayout2Item::fromLTWH(left + gap, 0, right, top),
        MosaicLayout2Item::fromLTWH(0, top + gap, left, bottom),
        MosaicLayout2Item::fromLTWH(left + gap, top + gap, right, bottom),
    };
    out.size = QSizeF(left + gap + right, top + gap + bottom);
    return out;
}

// The first row keeps the pictures' own widths and so fixes the width of the mosaic; each later
// row splits that width evenly. The counts in rows must not be empty and must add up to the number
// of items.
MosaicLayout2 _genericVerticalLayout(Items& items, double w, double h, const std::vector<int>& rows)
{
    MosaicLayout2 out;
    const int first = rows.front();
    double sumHeights = 0;
    double rowWidth = 0;
    for (int i = 0; i < first; ++i) {
        items[i].init(w / std::max(first, 2), h / static_cast<double>(rows.size()));
        sumHeights += items[i].height;
        rowWidth += items[i].width + (i > 0 ? gap : 0);
    }
    double rowHeight = std::round(sumHeights / first);
    double x = 0;
    for (int i = 0; i < first; ++i) {
        out.items.push_back(MosaicLayout2Item::fromLTWH(x, 0, items[i].width, rowHeight));
        x += items[i].width + gap;
    }
    double top = 0;
    size_t next = static_cast<size_t>(first);
    for (size_t r = 1; r < rows.size(); ++r) {
        // Must run before rowHeight is recomputed below, since it moves past the previous row.
        top += rowHeight + gap;
        const int c = rows[r];
        // Takes off the c - 1 gaps of one pixel before dividing: a width of 302 for three pictures
        // gives (302 - 2) / 3 = 100 each.
        const double itemWidth = (rowWidth - (c - 1)) / c;
        sumHeights = 0;
        for (int i = 0; i < c; ++i) {
            items[next + i].initForWidth(itemWidth);
            sumHeights += items[next + i].height;
        }
        rowHeight = std::round(sumHeights / c);
        for (int i = 0; i < c; ++i)
            out.items.push_back(MosaicLayout2Item::fromLTWH(i * (itemWidth + gap), top, itemWidth, rowHeight));
        next += static_cast<size_t>(c);
    }
    out.size = QSizeF(rowWidth, top + rowHeight);
    return out;
}

} // namespace

// A square number gives e rows of e, so 9 becomes 3, 3, 3. Otherwise k short rows are followed by
// longer ones: 5 becomes 2, 3 and 7 becomes 2, 2, 3.
std::vector<int> MosaicLayout2::rowCounts(int n)
{
    const int e = static_cast<int>(std::floor(std::sqrt(static_cast<double>(n))));
    if (e * e == n) return std::vector<int>(static_cast<size_t>(e), e);
    // Taking off e raises the remainder modulo e + 1 by one, so the search ends after at most e
    // steps. By then at most e * e pictures are used, fewer than n, so at least one longer row
    // follows.
    int k = 0;
    while ((n - k * e) % (e + 1) != 0) ++k;
    std::vector<int> rows(static_cast<size_t>(k), e);
    rows.insert(rows.end(), static_cast<size_t>((n - k * e) / (e + 1)), e + 1);
    return rows;
}

MosaicLayout2 MosaicLayout2::layout(QSizeF box, const std::vector<QSizeF>& naturalSizes)
{
    if (naturalSizes.empty()) throw std::invalid_argument("MosaicLayout2::layout needs at least one picture");
    const double w = box.width();
    const double h = box.height();
    Items items;
    items.reserve(naturalSizes.size());
    // Starting at minus one gap makes n pictures count n - 1 gaps.
    double rowWidth = -gap;
    double columnHeight = -gap;
    bool similar = true;
    for (const auto& natural : naturalSizes) {
        TmpItemInfo item{natural};
        item.init(w, h);
        rowWidth += item.width + gap;
        columnHeight += item.height + gap;
        if (!items.empty() && similar) {
            const double reference = items.front().aspectRatio();
            // Shapes are compared with the first picture only. Against 1.5, a ratio of 1.2 differs
            // by 20% and passes, while 1.1 differs by about 27% and rules out the single row or
            // column.
            if (std::abs(reference - item.aspectRatio()) / reference > 0.25) similar = false;
        }
        items.push_back(item);
    }
    const size_t n = items.size();
    if (n == 1) {
        MosaicLayout2 out;
        out.items.push_back(MosaicLayout2Item::fromLTWH(0, 0, items[0].width, items[0].height));
        out.size = QSizeF(items[0].width, items[0].height);
        return out;
    }
    if (n == 2) return _layout2Items(items, w, h);
    if (similar) {
        // A row is preferred when it fits; a column wins only if it fits too and the pictures are
        // wide on average, or if the row does not fit.
        if (rowWidth < w) {
            if (columnHeight < h && _avgAspectRatio(items) > 1.6) return _columnLayout(items);
            return _rowLayout(items);
        }
        if (columnHeight < h) return _columnLayout(items);
    }
    // Reached when the shapes differ or when neither a single row nor a single column fits.
    if (n == 3) return _layout3Items(items, w, h);
    if (n == 4) return _layout4Items(items, w, h);
    return _genericVerticalLayout(items, w, h, rowCounts(static_cast<int>(n)));
}

} // namespace TallikUtils
