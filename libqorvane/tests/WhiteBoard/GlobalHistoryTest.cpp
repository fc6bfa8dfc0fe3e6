// The picture's item history: what a clear hides, and what removing an item or a clear shows again.
#include "WhiteBoard/GlobalHistory.h"
#include "WhiteBoard/Path.h"
#include "WhiteBoard/SimpleItems.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WhiteBoard;

namespace {

RefObj::Ptr<Item> path(uint32_t id)
{
    return RefObj::Ptr<Item>::adopt(new Path(id, 1, 0, 0, 0, 0));
}

RefObj::Ptr<Item> clear(uint32_t id)
{
    return RefObj::Ptr<Item>::adopt(new Clear(id, 1));
}

std::vector<uint32_t> visibleIds(const GlobalHistory& h)
{
    std::vector<uint32_t> out;
    for (const auto& item : h.visible()) out.push_back(item->id);
    return out;
}

} // namespace

TEST(WhiteBoardGlobalHistory, AClearHidesWhatCameBeforeUntilItIsRemoved)
{
    GlobalHistory h;
    auto p1 = path(1), c2 = clear(2), p3 = path(3), c4 = clear(4), p5 = path(5);
    for (const auto& item : {p1, c2, p3}) h.append(item);
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{3}));
    h.append(c4);
    EXPECT_FALSE(h.hasVisible());
    h.append(p5);
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{5}));
    // Removing the newer clear shows what follows the older one.
    h.remove(c4.get());
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{3, 5}));
    // Removing the first visible item passes the place on; removing a hidden one changes nothing shown.
    h.remove(p3.get());
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{5}));
    h.remove(p1.get());
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{5}));
    h.remove(c2.get());
    EXPECT_EQ(visibleIds(h), (std::vector<uint32_t>{5}));
    EXPECT_EQ(h.size(), 1u);
}
