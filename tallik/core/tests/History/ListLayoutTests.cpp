// The list layout on a model whose state a test sets: re-anchoring, the 50 px pin, the message-mode
// gap fix and the extent.
#include "HistoryHarness.h"

#include <gtest/gtest.h>

namespace HistoryTest {

// The base model with plain items and its state open to the test (the model's friend).
class OpenModel : public MsgHistoryModel {
public:
    using MsgHistoryModel::m_firstVisibleIdx;
    using MsgHistoryModel::m_firstVisibleOffset;
    using MsgHistoryModel::m_layoutWidth;
    using MsgHistoryModel::MsgHistoryModel;

    // Both edges measured, nothing asked of them.
    void setMeasured() { m_state.top = m_state.bottom = Edge::Fixed; }
    void setReanchor(bool reanchor) { m_state.reanchor = reanchor; }
    // In message mode, the last layout too.
    void setLaidOutInMessageMode()
    {
        m_state.mode = Mode::Measure;
        m_state.layoutInMessageMode = true;
    }
    // The measured edges asked for again.
    void requestTopAgain() { m_state.top = Edge::Refix; }
    void requestBothAgain() { m_state.top = m_state.bottom = Edge::Refix; }

protected:
    std::shared_ptr<HistoryItem> createMessage(MsgHandle m, HistoryItem* newer, bool init) override
    {
        auto item = m_factory(m);
        if (init) item->init(newer, nullptr);
        return item;
    }
    void initMessage(HistoryItem& item, HistoryItem* newer) override { item.init(newer, nullptr); }
};

namespace {

class ListLayout : public ::testing::Test {
protected:
    ListLayout() : h(400), model(h.deps())
    {
        h.attach(model);
        initFirstLastMsg(model.reloadMessages(h.chain.newestMessage(), 130));
        // Measured, outside message mode, uniform rows of 100 px.
        model.m_layoutWidth = h.W;
        model.setMeasured();
        h.heightScale = 0;
    }
    void initFirstLastMsg(int n) { model.initFirstLastMsg(n); }
    void anchor(int index, double offset, bool reanchor = true)
    {
        model.m_firstVisibleIdx = index;
        model.m_firstVisibleOffset = offset;
        model.setReanchor(reanchor);
    }
    MessageListLayout::Geometry layout(double S)
    {
        h.position.px = S;
        h.heightIndexes.clear();
        return h.layout.performLayout(MessageListLayout::Constraints::forViewport(S, h.H, h.W), [this](int i, double) {
            h.heightIndexes.push_back(i);
            return 100.0;
        });
    }
    const MessageListLayout::Child* child(int index) const
    {
        for (const auto& ch : h.layout.children())
            if (ch.index == index) return &ch;
        return nullptr;
    }

    Harness h;
    OpenModel model;
};

TEST_F(ListLayout, ChildrenFollowTheAnchorAndOnlyTheCacheAreaStays)
{
    anchor(40, -20);
    const auto g = layout(4000);
    ASSERT_FALSE(h.layout.children().empty());
    EXPECT_EQ(child(40)->layoutOffset, 3980);
    // Cache area: 250 px per edge around [4000, 4600).
    EXPECT_EQ(h.layout.children().front().index, 37);
    // The walk stops at the first child past the cache area's end.
    EXPECT_EQ(h.layout.children().back().index, 49);
    EXPECT_EQ(g.paintExtent, 600);
    EXPECT_EQ(model.firstVisibleIdx(), 40);
    EXPECT_EQ(model.firstVisibleOffset(), -20);
    EXPECT_EQ(model.lastVisibleIdx(), 46);
    EXPECT_EQ(model.items()[45]->measuredHeight, 100);
}

TEST_F(ListLayout, ReanchorDropsChildrenFrom12ItemsAboveTheAnchor)
{
    struct Case {
        int distance;
        bool restarted;
    };
    for (const Case c : {Case{11, false}, Case{12, true}}) {
        SCOPED_TRACE(c.distance);
        anchor(60, 0);
        layout(6000);
        ASSERT_EQ(h.layout.children().front().index, 57);
        // The anchor moves c.distance items below the first kept child.
        anchor(57 - c.distance, 0);
        layout(6000 - 100.0 * c.distance);
        ASSERT_FALSE(h.heightIndexes.empty());
        if (c.restarted)
            EXPECT_EQ(h.heightIndexes.front(), 57 - c.distance);
        else
            EXPECT_EQ(h.heightIndexes.front(), 56);
        EXPECT_EQ(child(57 - c.distance)->layoutOffset, 6000 - 100.0 * c.distance);
        h.layout.updateModel(nullptr);
        h.layout.updateModel(&model);
    }
}

TEST_F(ListLayout, FirstChildWithin50PxOfZeroPinsTheWindowsFirstItem)
{
    struct Case {
        double anchorLayoutOffset;
        bool pinned;
    };
    for (const Case c : {Case{50, true}, Case{51, false}}) {
        SCOPED_TRACE(c.anchorLayoutOffset);
        h.layout.updateModel(nullptr);
        h.layout.updateModel(&model);
        // S 400: the cache area starts at 150, so neither anchor lies below it by the cache rule.
        anchor(5, c.anchorLayoutOffset - 400);
        layout(400);
        const auto* a = child(5);
        ASSERT_TRUE(a);
        if (c.pinned)
            EXPECT_EQ(a->layoutOffset, 500); // five rows of 100 below it, the first at 0
        else
            EXPECT_EQ(a->layoutOffset, 51);
        ASSERT_GE(h.heightIndexes.size(), 2u);
        EXPECT_EQ(h.heightIndexes[1], c.pinned ? 4 : 6);
    }
}

TEST_F(ListLayout, MessageModeGapBelowTheFirstItemIsClosed)
{
    model.setLaidOutInMessageMode();
    anchor(3, 700);
    layout(0);
    EXPECT_EQ(model.firstVisibleIdx(), 0);
    EXPECT_EQ(model.firstVisibleOffset(), 0);
    EXPECT_EQ(child(0)->layoutOffset, 0);
}

TEST_F(ListLayout, ExtentGrowsUntilTheWindowsLastItemIsReached)
{
    anchor(20, 0);
    layout(2000);
    const double e1 = model.extent();
    EXPECT_GT(e1, 0);
    anchor(10, 0);
    layout(1000);
    EXPECT_GE(model.extent(), e1);
    anchor(115, 0);
    layout(11500);
    EXPECT_EQ(model.extent(), 120 * 100.0);
}

TEST_F(ListLayout, TopPassEndingAtTheWindowsLastItemCountsItOnce)
{
    model.requestTopAgain();
    anchor(117, 0);
    layout(11700);
    EXPECT_EQ(model.extent(), 120 * 100.0);
    EXPECT_EQ(h.layout.children().back().index, 119);
    for (size_t i = 120; i < model.items().size(); ++i) EXPECT_EQ(model.items()[i]->measuredHeight, 100);
}

TEST_F(ListLayout, MeasuringPassesLeaveNoChildOutsideTheWindow)
{
    model.initFirstLastMsg2(130, 5);
    model.requestBothAgain();
    anchor(30, 0);
    layout(2500);
    for (const auto& ch : h.layout.children()) {
        EXPECT_GE(ch.index, 5);
        EXPECT_LE(ch.index, 124);
    }
    for (const auto& item : model.items()) EXPECT_EQ(item->measuredHeight, 100);
    EXPECT_TRUE(model.topFixed());
    EXPECT_TRUE(model.bottomFixed());
}

TEST_F(ListLayout, EmptyModelLaysOutNothingAndReportsNothing)
{
    Harness e(0);
    OpenModel m(e.deps());
    e.attach(m);
    const auto g = e.layoutOnce();
    EXPECT_EQ(g.scrollExtent, 0);
    EXPECT_FALSE(g.visible);
    EXPECT_EQ(m.layoutWidth(), 0);
    EXPECT_EQ(m.lastVisibleIdx(), -1);
}

} // namespace
} // namespace HistoryTest
