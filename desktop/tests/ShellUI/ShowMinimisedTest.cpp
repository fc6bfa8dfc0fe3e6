#include "AppWindow.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/QtPump.h"

#include <QWidget>
#include <gtest/gtest.h>

// A show of a minimised main window (the tray's "Show window", a later start) restores it.
TEST(AppWindowShow, AMinimisedWindowIsRestored)
{
    AppWindow window(EngineProject{"/nonexistent/libapp.so", {}}, false);
    window.Init();
    window.CreateNative("Tallik");
    QWidget* w = window.window();
    ASSERT_TRUE(w);
    w->showMinimized();
    ASSERT_TRUE(TestSupport::pumpQtUntil([&] { return w->isMinimized(); }));
    window.Show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    window.Destroy();
}

// After the test above, whose window must be the first made (window ids are never reused).
// A host window with drag and drop has its drop target from its construction to its deletion, also
// before its native window and engine exist (it is registered only then); one without has none.
TEST(AppWindowDropTarget, LivesAsLongAsItsHostWindow)
{
    TestSupport::LogCapture log;
    auto with = std::make_unique<AppWindow>(EngineProject{"/nonexistent/libapp.so", {}}, true);
    EXPECT_EQ(log.countContaining("]::DropTarget()"), 1u);
    EXPECT_EQ(log.countContaining("RegisterDragDrop "), 0u);
    EXPECT_EQ(log.countContaining("]::~DropTarget()"), 0u);
    with.reset();
    EXPECT_EQ(log.countContaining("]::~DropTarget()"), 1u);

    AppWindow without(EngineProject{"/nonexistent/libapp.so", {}}, false);
    EXPECT_EQ(log.countContaining("]::DropTarget()"), 1u);
}
