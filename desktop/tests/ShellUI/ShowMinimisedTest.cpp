#include "AppWindow.h"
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
