/*
 * Checks how RequestTrackersMap passes a status to the tracker added under the same number. An
 * intermediate status, code 2, leaves the tracker in the map, while the final codes 3 and 4 reach
 * the tracker and then remove it. The map takes over the reference that comes with new, so the
 * tests do not release what they add.
 */
#include "ZAZ/UI/Session/RequestTrackersMap.h"

#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/UI/Session/F2RequestTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZAZ::UI;

namespace {

ZAZ::ProgressStatus status(uint32_t code, std::string text = {})
{
    ZAZ::ProgressStatus s;
    s.code = code;
    s.text = std::move(text);
    return s;
}

TEST(RequestTrackersMapTest, IntermediateKeepsFinalRemoves)
{
    RequestTrackersMap map;
    std::vector<uint32_t> seen;
    map.add(new F1RequestTracker(17, [&](ZAZ::ProgressStatus& s) { seen.push_back(s.code); }));
    auto item = status(2);
    map.deliver(17, item);
    EXPECT_EQ(map.size(), 1u);
    auto failed = status(4, "denied");
    std::string text;
    map.add(new F1RequestTracker(18, [&](ZAZ::ProgressStatus& s) { text = s.text; }));
    map.deliver(18, failed);
    EXPECT_EQ(text, "denied");
    auto ok = status(3);
    map.deliver(17, ok);
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 3}));
    // Tracker 18 was removed by its failure and 17 by its success, so a failure ends a request
    // too.
    EXPECT_EQ(map.size(), 0u);
    map.deliver(99, ok); // no tracker: logged and dropped
}

TEST(RequestTrackersMapTest, ReplacedTrackerIsReleasedAndNotTold)
{
    RequestTrackersMap map;
    int first = 0, second = 0;
    auto* older = new F1RequestTracker(17, [&](ZAZ::ProgressStatus&) { ++first; });
    // The extra reference keeps the tracker readable after its replacement: the count goes from 1
    // to 2 here and back to 1 when the map lets go.
    older->addRef();
    map.add(older);
    map.add(new F1RequestTracker(17, [&](ZAZ::ProgressStatus&) { ++second; }));
    EXPECT_EQ(older->refCount(), 1) << "the map dropped its reference at once";
    older->release();
    auto ok = status(3);
    map.deliver(17, ok);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(RequestTrackersMapTest, ProgressAndClearAndUnsignedCookies)
{
    RequestTrackersMap map;
    int items = 0;
    map.add(new F1RequestTracker(1, [](ZAZ::ProgressStatus&) {}));
    // The second callback receives the intermediate items. The number is the largest 32-bit one,
    // which would turn into -1 if it were kept as signed.
    map.add(new F2RequestTracker(
        0xFFFFFFFF, [](ZAZ::ProgressStatus&) {}, [&](ZAZ::ProgressStatus&) { ++items; }));
    auto item = status(2);
    EXPECT_FALSE(map.onProgress(1, item)) << "a one-result tracker leaves the item to the chat";
    EXPECT_TRUE(map.onProgress(0xFFFFFFFF, item));
    EXPECT_FALSE(map.onProgress(5, item));
    EXPECT_EQ(items, 1);
    // onProgress removes nothing, even when a tracker took the item.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_NE(map.find(1), nullptr);
    EXPECT_NE(map.find(0xFFFFFFFF), nullptr);
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    auto ok = status(3);
    map.deliver(1, ok);
}

} // namespace
