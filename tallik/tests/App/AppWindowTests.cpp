// The root widget's shown state and its default-focus registry.
#include "AppFixture.h"
#include "TKD/Nic/NICImage.h"
#include "TKD/Nic/NICImages.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLineEdit>

namespace AppTest {

using Tallik::App::AppWindow;

// Builds the root widget inside the host window with three line edits in its content, then drives
// it through static functions that find it by context. Show and hide notices start and stop a
// repeating fixup, which the tests step with the fake scheduler. Focus registrations take effect
// on the next turn, so focus is checked after turn(). Each test starts with the window shown and
// no field focused.
class AppWindowTest : public AppFixture {
protected:
    // The base set-up must run first: it creates the application, without which no widget may be
    // built, as well as the context and the host.
    void SetUp() override
    {
        AppFixture::SetUp();
        content = new QWidget;
        window = new AppWindow(*ctx, content, Qt::white, host.get());
        window->resize(host->size());
        first = field("first");
        second = field("second");
        third = field("third");
        host->show();
        // Qt reports a focus widget only within the active window, so the focus checks need the
        // host activated.
        QApplication::setActiveWindow(host.get());
        // The activation focuses the first field: start with none focused.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    }
    QLineEdit* field(const char* name)
    {
        auto* f = new QLineEdit(content);
        f->setObjectName(name);
        // The new field already counts as a child here, so each lies at least 40 below the one
        // before and, being 30 high, does not overlap it.
        f->setGeometry(10, 10 + 40 * int(content->children().size()), 200, 30);
        return f;
    }
    // Gives an empty text when nothing has the focus; a focused widget without a name would read
    // the same.
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }

    QWidget* content = nullptr;
    AppWindow* window = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QLineEdit* third = nullptr;
};

TEST_F(AppWindowTest, TwoShowNoticesKeepItShownAndHideAlwaysLogs)
{
    AppWindow::onZeroIPCCall(*ctx, "show");
    AppWindow::onZeroIPCCall(*ctx, "show");
    EXPECT_TRUE(AppWindow::isShown(*ctx));
    AppWindow::onZeroIPCCall(*ctx, "hide");
    AppWindow::onZeroIPCCall(*ctx, "hide");
    EXPECT_FALSE(AppWindow::isShown(*ctx));
    EXPECT_EQ(lines("event"),
              (std::vector<std::string>{"Window shown, start fixup timer", "Window shown, start fixup timer",
                                        "Window hide, stop fixup timer", "Window hide, stop fixup timer"}));
}

TEST_F(AppWindowTest, WhileShownTheFixupGivesTheWindowItsUpdatesBackEvery250Ms)
{
    // Shown at once: a window that draws nothing gets its updates back on the spot.
    window->setUpdatesEnabled(false);
    // Taken before the first notice, so that the difference counts only what the notices start.
    const size_t before = scheduler->active();
    AppWindow::onZeroIPCCall(*ctx, "show");
    AppWindow::onZeroIPCCall(*ctx, "show");
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_EQ(scheduler->active(), before + 1) << "two show notices start one timer";
    // One warning for two notices: the second finds the updates already on and has nothing to fix.
    EXPECT_EQ(lines("warning"), std::vector<std::string>{"Fixup application lifecycle state"});

    // Later the host switches them off: the next tick, not earlier, turns them on again.
    host->setUpdatesEnabled(false);
    // Switching off a parent's updates switches off its children's as well.
    ASSERT_FALSE(window->updatesEnabled());
    scheduler->advance(AppWindow::kFixupMs - 1);
    EXPECT_FALSE(window->updatesEnabled());
    scheduler->advance(1);
    EXPECT_TRUE(window->updatesEnabled());
    // Qt does not enable a child's updates while its parent's are off, so the fixup has to reach
    // the host too.
    EXPECT_TRUE(host->updatesEnabled());
    EXPECT_EQ(lines("warning").size(), 2u);

    // Hidden: the timer is gone and nothing is fixed.
    const size_t shown = scheduler->active();
    AppWindow::onZeroIPCCall(*ctx, "hide");
    EXPECT_EQ(scheduler->active(), shown - 1);
    window->setUpdatesEnabled(false);
    // Ten whole periods pass, so a timer still running would have turned the updates on and logged
    // a third warning.
    scheduler->advance(10 * AppWindow::kFixupMs);
    EXPECT_FALSE(window->updatesEnabled());
    EXPECT_EQ(lines("warning").size(), 2u);
}

TEST_F(AppWindowTest, TheFirstDefaultNodeTakesTheFocusOnTheNextTurn)
{
    // Registered first but not as a default, so order alone must not win; of the two defaults, the
    // earlier one does.
    AppWindow::addFocusNode(*ctx, first, false);
    AppWindow::addFocusNode(*ctx, second, true);
    AppWindow::addFocusNode(*ctx, third, true);
    EXPECT_EQ(focused(), "");
    turn();
    EXPECT_EQ(focused(), "second");
    // A focused registered node keeps the focus.
    third->setFocus();
    turn();
    EXPECT_EQ(focused(), "third");
}

TEST_F(AppWindowTest, ASecondRegistrationKeepsTheFirstFlag)
{
    AppWindow::addFocusNode(*ctx, first, false);
    // If this call changed the flag, the first field would be the earliest default and would take
    // the focus instead of the second.
    AppWindow::addFocusNode(*ctx, first, true);
    AppWindow::addFocusNode(*ctx, second, true);
    turn();
    EXPECT_EQ(focused(), "second");
}

TEST_F(AppWindowTest, APopupKeepsTheFocusUntilItCloses)
{
    AppWindow::addFocusNode(*ctx, first, true);
    turn();
    ASSERT_EQ(focused(), "first");
    auto* popup = new QLineEdit;
    popup->setObjectName("popup");
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, popup);
    popup->setFocus();
    turn();
    EXPECT_EQ(focused(), "popup");
    Tallik::Widgets::OverlayLayer::closeDialog(*ctx, popup);
    // Closing alone is not checked; the default node gets the focus back on this turn.
    turn();
    EXPECT_EQ(focused(), "first");
}

TEST_F(AppWindowTest, ARemovedDefaultNodeIsNoLongerFocused)
{
    AppWindow::addFocusNode(*ctx, first, true);
    AppWindow::addFocusNode(*ctx, second, true);
    // Removed before the turn that would have focused it, so the next default takes its place.
    AppWindow::delFocusNode(*ctx, first);
    turn();
    EXPECT_EQ(focused(), "second");
}

TEST_F(AppWindowTest, ThePixelRatioIsTheWindowsAndTheOverlayLiesOverIt)
{
    EXPECT_DOUBLE_EQ(AppWindow::pixelRatio(*ctx), window->devicePixelRatioF());
    EXPECT_EQ(AppWindow::of(*ctx), window);
    EXPECT_EQ(window->content(), content);
}

TEST_F(AppWindowTest, NetworkPicturesTakeTheWindowsPixelRatioWhenItIsShown)
{
    // A value unlike the window's own, so that the change can be seen. The window is already
    // visible, and showing it again would do nothing without the hide.
    TKD::Nic::NICImage::setDevicePixelRatio(*ctx, 3);
    window->hide();
    window->show();
    EXPECT_DOUBLE_EQ(ctx->single<TKD::Nic::NICImages>().devicePixelRatio, AppWindow::pixelRatio(*ctx));
}

} // namespace AppTest
