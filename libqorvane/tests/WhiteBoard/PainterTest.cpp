// The presenter's and a participant's painters seen through their common base: the whiteboard
// operations each answers, and the shared arrow colour and draw-info request.
#include "WhiteBoard/LocalPainter.h"
#include "WhiteBoard/Painter.h"
#include "WhiteBoard/RemotePainter.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace WhiteBoard;

TEST(Painter, ThePresenterAndAParticipantAnswerThroughTheBase)
{
    struct Case {
        RefObj::Ptr<Painter> painter;
        bool local, sends, clearsAll;
    };
    const Case cases[] = {
        {RefObj::Ptr<Painter>::adopt(new LocalPainter(1, 10, 120, 80, 0xFFFFFFFFu)), true, false, true},
        {RefObj::Ptr<Painter>::adopt(new RemotePainter(1, 20, 120, 80, 0)), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local ? "presenter" : "participant");
        Painter& p = *c.painter;
        EXPECT_EQ(p.isLocal(), c.local);
        EXPECT_EQ(p.painterId(), 1u);
        EXPECT_EQ(p.arrowColour(), Painter::kArrowColour);
        ItemBuffer out(64);
        EXPECT_EQ(p.writeNextItem(out), c.sends) << "nothing drawn, nothing to send";
        EXPECT_FALSE(p.undo()) << "no own item";
        EXPECT_FALSE(p.clearMy()) << "nothing to clear";
        EXPECT_EQ(p.clearAll(), c.clearsAll);
        EXPECT_FALSE(p.dellMyArrow());
        EXPECT_FALSE(p.dellAllArrows());
        const uint32_t before = p.changeCount();
        p.requestDrawInfo(30, 40);
        EXPECT_EQ(p.changeCount(), before + 1) << "the next flush asks";
        int32_t x = 0, y = 0;
        ASSERT_TRUE(p.takeDrawInfoRequest(x, y));
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
        EXPECT_FALSE(p.takeDrawInfoRequest(x, y));
        p.setArrowColour(0xFF00FF00u);
        EXPECT_EQ(p.arrowColour(), 0xFF00FF00u);
    }
}
