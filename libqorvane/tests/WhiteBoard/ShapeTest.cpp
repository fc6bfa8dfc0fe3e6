#include "WhiteBoard/Shape.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace WhiteBoard;

namespace {

// One text row per bitmap row: '#' for the fill colour, '.' for empty.
std::string rows(const Shape& s)
{
    std::string out;
    for (int32_t y = 0; y < s.height(); ++y) {
        for (int32_t x = 0; x < s.width(); ++x) out += s.at(x, y) == s.colour() ? '#' : (s.at(x, y) ? '?' : '.');
        out += '\n';
    }
    return out;
}

} // namespace

TEST(WhiteBoardShape, OutlinesAndFills)
{
    struct Case {
        const char* name;
        std::function<void(Shape&)> draw;
        const char* expected;
    };
    const Case cases[] = {
        {"a closed outline is filled between its edges",
         [](Shape& s) {
             s.moveTo(1, 0);
             s.lineTo(4, 0);
             s.lineTo(4, 3);
             s.lineTo(1, 3);
             s.lineTo(1, 0);
             s.fill();
         },
         ".####.\n.####.\n.####.\n.####.\n"},
        {"a shallow line steps one row each time the 16.16 sum passes one",
         [](Shape& s) {
             s.moveTo(0, 0);
             s.lineTo(4, 2);
         },
         "##....\n..##..\n....#.\n......\n"},
        {"drawn right to left it walks from its left end, and only the end it goes to is set",
         [](Shape& s) {
             s.moveTo(4, 2);
             s.lineTo(0, 0);
         },
         "##....\n..##..\n......\n......\n"},
        {"a row left open at its end is taken back",
         [](Shape& s) {
             s.moveTo(2, 0);
             s.lineTo(2, 3);
             s.fill();
         },
         "..#...\n..#...\n..#...\n..#...\n"},
        {"the first and second edge enclose, the third opens a run that is taken back",
         [](Shape& s) {
             s.moveTo(0, 1);
             s.lineTo(0, 2);
             s.moveTo(2, 1);
             s.lineTo(2, 2);
             s.moveTo(4, 1);
             s.lineTo(4, 2);
             s.fill();
         },
         "......\n###.#.\n###.#.\n......\n"},
        {"adjacent set pixels are one edge",
         [](Shape& s) {
             s.moveTo(0, 0);
             s.lineTo(1, 0);
             s.moveTo(4, 0);
             s.lineTo(4, 0);
             s.fill();
         },
         "#####.\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        Shape s(6, 4, 0xFF0000FFu);
        c.draw(s);
        EXPECT_EQ(rows(s), c.expected) << c.name;
    }
}

TEST(WhiteBoardShape, ASteepLineSetsOnlyItsEndAndSaysSo)
{
    TestSupport::LogCapture log;
    Shape s(6, 4, 0xFF00FF00u);
    s.moveTo(0, 0);
    s.lineTo(1, 3);
    EXPECT_EQ(rows(s), "......\n......\n......\n.#....\n");
    EXPECT_EQ(log.countContaining(">>>>>>>>>>>>>> do_drawVLikeLine 1x3"), 1u);
    // The pen moved to the end: the next line starts there.
    s.lineTo(3, 3);
    EXPECT_EQ(rows(s), "......\n......\n......\n.###..\n");
    s.clear();
    EXPECT_EQ(rows(s), "......\n......\n......\n......\n");
}
