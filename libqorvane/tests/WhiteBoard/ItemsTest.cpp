#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/Path.h"
#include "WhiteBoard/SimpleItems.h"

#include "Exception.h"
#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

using TestSupport::hex;
using namespace WhiteBoard;

namespace {

RefObj::Ptr<Path> fivePoints()
{
    auto p = RefObj::Ptr<Path>::adopt(new Path(7, 3, 100, 50, 0xFF112233u, 0));
    int32_t x = 100, y = 50;
    for (int32_t i = 1; i <= 5; ++i) {
        p->addPoint(x, y, x + i, y - 1, nullptr);
        x += i;
        y -= 1;
    }
    return p;
}

std::vector<uint8_t> bytes(const ItemWriter& w)
{
    return {w.data(), w.data() + w.length()};
}

std::string thrown(Item& item, const std::vector<uint8_t>& record)
{
    try {
        item.readPayload(record.data(), record.size());
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

// A writer over a block of its own that records what it was asked to grow to.
class RecordingWriter : public ItemWriter {
public:
    std::vector<uint32_t> grown;

protected:
    void grow(uint32_t newCapacity) override
    {
        grown.push_back(newCapacity);
        block.resize(newCapacity);
        m_data = block.data();
        m_capacity = newCapacity;
    }

private:
    std::vector<uint8_t> block;
};

} // namespace

TEST(WhiteBoardItems, AWriterGrowsToWhatEachAppendNeeds)
{
    // An undo record is six appends: 2, 2, 4, 4 (header), 4, 4 (payload).
    UndoItem undo(9, 3, 7, 5);
    undo.version = 1;
    RecordingWriter w;
    ASSERT_TRUE(w.write(undo, {0, 0}));
    EXPECT_EQ(w.grown, (std::vector<uint32_t>{2, 4, 8, 12, 16, 20}));
    EXPECT_EQ(bytes(w), hex("01 00 01 00 09 00 00 00 01 00 00 00 07 00 00 00 05 00 00 00"));
    // Emptied, it writes into the room it has.
    w.clear();
    ASSERT_TRUE(w.write(undo, {0, 0}));
    EXPECT_EQ(w.grown.size(), 6u);

    // The heap buffer keeps its capacity while records fit and is then reallocated to exactly the
    // bytes needed.
    ItemBuffer small(4), big(256);
    auto path = fivePoints();
    ASSERT_TRUE(small.write(*path, {0, 0}));
    ASSERT_TRUE(big.write(*path, {0, 0}));
    EXPECT_EQ(small.length(), 48u);
    EXPECT_EQ(small.capacity(), 48u);
    EXPECT_EQ(big.capacity(), 256u);
    EXPECT_EQ(bytes(small), bytes(big));
}

TEST(WhiteBoardItems, RecordsAgainstTheReceiversState)
{
    auto path = fivePoints();
    EXPECT_EQ(path->version, 5u);
    ItemBuffer w(256);
    // A new receiver: the first record with colour, flags, start and every point.
    ASSERT_TRUE(w.write(*path, {0, 0}));
    EXPECT_EQ(bytes(w), hex("02 00 05 00 07 00 00 00 05 00 00 00 | 33 22 11 FF 00 00 00 00 64 00 00 00 32 00 00 00 |"
                            "01 00 FF FF 02 00 FF FF 03 00 FF FF 04 00 FF FF 05 00 FF FF"));
    // The receiver has two points: count 3, version 5, 12 bytes of points.
    w.clear();
    ASSERT_TRUE(w.write(*path, {7, 2}));
    EXPECT_EQ(bytes(w), hex("02 00 03 00 07 00 00 00 05 00 00 00 03 00 FF FF 04 00 FF FF 05 00 FF FF"));
    w.clear();
    EXPECT_FALSE(w.write(*path, {8, 0})); // the receiver is past it
    EXPECT_FALSE(w.write(*path, {7, 5}));
    EXPECT_FALSE(w.write(*path, {7, 6}));
    EXPECT_EQ(w.length(), 0u);

    UndoItem undo(9, 3, 7, 5);
    undo.version = 1;
    ArrowItem arrow(10, 3);
    EXPECT_EQ(arrow.x, -1000);
    EXPECT_EQ(arrow.y, -1000);
    EXPECT_EQ(arrow.colour, 0u);
    arrow.x = 12;
    arrow.y = -4;
    arrow.colour = 0xFFFF0000u;
    arrow.version = 2;
    Clear clear(11, 3);
    clear.version = 1;
    ASSERT_TRUE(w.write(undo, {0, 0}));
    ASSERT_TRUE(w.write(arrow, {0, 0}));
    ASSERT_TRUE(w.write(clear, {0, 0}));
    EXPECT_EQ(bytes(w), hex("01 00 01 00 09 00 00 00 01 00 00 00 07 00 00 00 05 00 00 00 |"
                            "04 00 02 00 0A 00 00 00 02 00 00 00 0C 00 00 00 FC FF FF FF 00 00 FF FF |"
                            "03 00 01 00 0B 00 00 00 01 00 00 00"));
}

TEST(WhiteBoardItems, ReceivedStrokesGrowSkipAndRefuse)
{
    auto src = fivePoints();
    ItemBuffer w(256);
    ASSERT_TRUE(w.write(*src, {0, 0}));
    const std::vector<uint8_t> first = bytes(w);

    // A copy on the presenter: colour with top byte 0 is stored opaque, colour 0 stays the eraser.
    Path copy(7, 3, 0, 0, 0, 0);
    auto translucent = first;
    translucent[15] = 0x00;
    copy.readPayload(translucent.data(), translucent.size());
    EXPECT_EQ(copy.colour, 0xFF112233u);
    EXPECT_EQ(copy.version, 5u);
    EXPECT_EQ(copy.points, src->points);
    EXPECT_EQ(copy.x, 100);
    auto eraser = first;
    std::fill(eraser.begin() + 12, eraser.begin() + 16, 0);
    Path erase(7, 3, 0, 0, 1, 0);
    erase.readPayload(eraser.data(), eraser.size());
    EXPECT_EQ(erase.colour, 0u);

    // A continuation of points 3-5 on a copy that holds 4: the repeated one is skipped.
    Path partial(7, 3, 0, 0, 0, 0);
    auto four = first;
    four[2] = four[8] = 4;
    four.resize(four.size() - 4);
    partial.readPayload(four.data(), four.size());
    EXPECT_EQ(partial.version, 4u);
    w.clear();
    ASSERT_TRUE(w.write(*src, {7, 2}));
    partial.readPayload(w.data(), w.length());
    EXPECT_EQ(partial.version, 5u);
    EXPECT_EQ(partial.points, src->points);
    // A continuation that jumps over missing points is ignored.
    Path gap(7, 3, 0, 0, 0, 0);
    gap.readPayload(w.data(), w.length());
    EXPECT_EQ(gap.version, 0u);

    // Malformed records raise.
    Path bad(7, 3, 0, 0, 0, 0);
    EXPECT_EQ(thrown(bad, hex("02 00 05 00")), "Too small data for WB Item 4");
    EXPECT_EQ(thrown(bad, hex("02 00 01 00 07 00 00 00 01 00 00 00 33 22")), "Too small data for WB Item 2");
    auto shortPoints = first;
    shortPoints.resize(shortPoints.size() - 4);
    EXPECT_EQ(thrown(bad, shortPoints), "Receive 16 path payload, expected 20");
    auto tooLong = hex("02 00 00 00 07 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_NE(thrown(bad, tooLong).find("longer than"), std::string::npos);
}

TEST(WhiteBoardItems, DistanceToAStroke)
{
    Path p(1, 1, 10, 10, 0xFF000000u, 0);
    EXPECT_EQ(p.distance(10, 20), 7u); // a dot: 10 minus the half-width 3
    p.addPoint(10, 10, 30, 10, nullptr);
    EXPECT_EQ(p.distance(20, 11), 0u);
    EXPECT_EQ(p.distance(20, 20), 7u);
    EXPECT_EQ(p.distance(40, 10), 7u);
    Path e(2, 1, 0, 0, 0, 0);
    EXPECT_EQ(e.distance(0, 20), 8u); // eraser half-width 12
    ArrowItem a(3, 1);
    EXPECT_EQ(a.distance(0, 0), Item::kFar);
}
