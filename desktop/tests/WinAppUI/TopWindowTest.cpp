// Centring a top-level window on its monitor: from the work area's top left over the rest of the
// monitor, halvings as arithmetic shifts.
#include "DialogWnd.h"
#include "TopWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(TopWindow, CentringStartsAtTheWorkAreaAndEndsAtTheMonitorsEdge)
{
    const QRect monitor(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect monitor, work;
        QSize frame;
        QPoint at;
    } cases[] = {
        // The whole monitor height: the window is not pushed up by the taskbar's height.
        {"taskbar at the bottom", monitor, QRect(0, 0, 1920, 1040), QSize(400, 300), QPoint(760, 390)},
        {"taskbar on the left", monitor, QRect(60, 0, 1860, 1080), QSize(400, 300), QPoint(790, 390)},
        {"taskbar at the top", monitor, QRect(0, 40, 1920, 1040), QSize(400, 300), QPoint(760, 410)},
        {"second monitor", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984), QSize(401, 301), QPoint(2359, 361)},
        // Larger than the monitor: the shift rounds towards minus infinity.
        {"wider than the monitor", monitor, monitor, QSize(2001, 1081), QPoint(-41, -1)},
    };
    for (const auto& c : cases) EXPECT_EQ(TopWindow::centredPosition(c.monitor, c.work, c.frame), c.at) << c.name;
}

TEST(TopWindow, ADialogIsCentredOnItsMonitorWithoutResizing)
{
    DialogWnd dialog("Centred", QSize(300, 200));
    dialog.move(3, 4);
    dialog.show();
    const QSize before = dialog.frameGeometry().size();
    dialog.centre();
    QScreen* s = dialog.screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dialog.frameGeometry().size(), before);
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              TopWindow::centredPosition(s->geometry(), s->availableGeometry(), before));
}
