// The tray's "Show window" and "Hide window", a left click on the icon and a second start reach the
// main window through the window registry: the native show or hide runs on the main thread and the
// main window's UI then hears the show-hide request "show" or "hide".
#include "DesktopApplication.h"
#include "TallikTrayIcon.h"
#include "TestSupport/QtPump.h"
#include "WinWindow.h"
#include "WindowSupport/ShowHideHost.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::pumpQtUntil;

namespace {

struct FakeTray : TrayBackend {
    QMenu* menu = nullptr;
    OnClick onClick;
    bool add(const QIcon&, const QString&, QMenu* m, OnClick click) override
    {
        menu = m;
        onClick = std::move(click);
        return true;
    }
    bool remove() override { return true; }
    void setIcon(const QIcon&) override {}
};

struct NoNotifier : Notifier {
    void notify(const QString&, const QString&, bool, int, OnClicked) override {}
};

} // namespace

TEST(TrayMainWindow, ShowHideAndASecondStartReachTheMainWindowAndItsUi)
{
    DesktopApplication app;
    app.createCommandWindow();
    TKE::Application::resetRunningForTests();
    WindowSupport::ShowHideHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    ASSERT_EQ(w->id(), 1u);
    w->init();
    w->setLink(tkd_wnd_Link{WindowSupport::onUiRequest, nullptr, nullptr});
    auto backend = std::make_unique<FakeTray>();
    FakeTray* tray = backend.get();
    app.setTrayIcon(std::make_unique<TallikTrayIcon>(std::move(backend), std::make_unique<NoNotifier>()));
    app.mainWindowReady();
    ASSERT_NE(tray->menu, nullptr);

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* expected;
    };
    auto item = [&](uint32_t id) { return tray->menu->findChild<QAction*>(QString::number(id)); };
    const Step steps[] = {
        {"Hide window", [&] { item(1059)->trigger(); }, "hide"},
        {"Show window", [&] { item(1058)->trigger(); }, "show"},
        {"left click", [&] { tray->onClick(TrayBackend::Click::Left); }, "show"},
        {"second start", [&] { app.onSecondInstance(""); }, "show"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        host.log.clear();
        WindowSupport::uiRequests().clear();
        step.act();
        ASSERT_TRUE(pumpQtUntil([&] { return !host.log.empty(); }));
        EXPECT_EQ(host.log, std::vector<std::string>{step.expected});
        w->queue()->runAll();
        EXPECT_EQ(WindowSupport::uiRequests(), std::vector<std::string>{std::string("0 0 0 ") + step.expected});
    }
    w->destroy();
}
