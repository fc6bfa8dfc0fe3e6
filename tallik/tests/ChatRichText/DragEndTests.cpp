// The end of a drag: the release after a drag start reaches the region that took the start, and
// never clicks.
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Elements/Spacer.h"

#include <gtest/gtest.h>

namespace {

using namespace Tallik::Chat::Elements;

TEST(PointerDragEnd, TheReleaseOfADragEndsItAtTheRegionThatStartedIt)
{
    Spacer outer(200, 200);
    auto& inner = outer.add(std::make_unique<Spacer>(50, 50));
    int started = 0, ended = 0, clicked = 0, innerEnded = 0;
    Interaction drag;
    drag.onDragStart = [&] { ++started; };
    drag.onDragEnd = [&] { ++ended; };
    drag.onClick = [&] { ++clicked; };
    outer.setInteraction(std::move(drag));
    Interaction click;
    click.onClick = [&] { ++clicked; };
    click.onDragEnd = [&] { ++innerEnded; };
    inner.setInteraction(std::move(click));
    outer.layout(200);
    inner.layout(50);

    PointerDispatcher pointer;
    pointer.setRoot(&outer);
    struct Case {
        QPointF to;
        int started, ended, clicked;
    } cases[] = {
        {{10, 10}, 0, 0, 1}, // no drag: a click on the inner region
        {{10, 40}, 0, 0, 1}, // 30 px: still a click
        {{35, 35}, 0, 0, 1}, // 25 px along each axis (35 px away): still a click
        {{10, 41}, 1, 1, 0}, // 31 px along one axis: a drag of the outer region, ended on release
        {{150, 150}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        started = ended = clicked = innerEnded = 0;
        ASSERT_TRUE(pointer.press({10, 10}, Qt::LeftButton, {}));
        pointer.move(c.to, true);
        pointer.release(c.to, Qt::LeftButton);
        EXPECT_EQ(started, c.started) << c.to.y();
        EXPECT_EQ(ended, c.ended) << c.to.y();
        EXPECT_EQ(clicked, c.clicked) << c.to.y();
        EXPECT_EQ(innerEnded, 0) << "only the region that took the start hears the end";
    }
}

} // namespace
