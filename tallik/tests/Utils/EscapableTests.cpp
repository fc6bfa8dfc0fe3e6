/*
 * Sends real key events to a line edit wrapped in an Escapable and checks what the field receives,
 * when the callback runs and how the navigator form shortens a page stack. The widgets live under
 * the window that the fixture makes, and the tests show that window before sending keys, since
 * focus needs an active window. Teardown destroys the window first and then flushes deferred
 * deletions, while the base fixture is still up.
 */
#include "RestSupport/RestFixture.h"
#include "Tallik/Utils/Escapable.h"
#include "Tallik/Utils/Navigator.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Utils/ViewPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

using namespace Tallik::Utils;

namespace {

class EscapableTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    void TearDown() override
    {
        window.reset();
        // No event loop runs between tests, so widgets let go with deleteLater would linger past
        // the fixture without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RestFixture::TearDown();
    }
    void showWindow()
    {
        window->show();
        // Qt gives keyboard focus only inside the active window, so the window is made active here
        // rather than left to the window system.
        QApplication::setActiveWindow(window.get());
    }
    std::unique_ptr<QWidget> window;
};

// A pushed screen whose field sits in an Escapable that pops the navigator.
class FieldPage : public ViewPage {
public:
    QWidget* createWidget(ViewController&, QWidget* parent) override
    {
        auto* field = new QLineEdit;
        field->setObjectName("pageField");
        return Escapable::navigator(field, parent);
    }
};

} // namespace

TEST_F(EscapableTest, EscapeIsKeptAndItsReleaseCallsBackOtherKeysPassOn)
{
    std::vector<QWidget*> calls;
    auto* field = new QLineEdit;
    auto* esc = new Escapable(
        field, [&](QWidget* context) { calls.push_back(context); }, window.get());
    esc->resize(window->size());
    showWindow();
    EXPECT_EQ(QApplication::focusWidget(), esc) << "shown, it takes the focus";

    field->setFocus();
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(calls.empty());

    QTest::keyPress(field, Qt::Key_Escape);
    EXPECT_TRUE(calls.empty()) << "nothing on the press";
    QTest::keyRelease(field, Qt::Key_Escape);
    // The context handed to the callback is the Escapable itself, not the field that had the
    // focus.
    EXPECT_EQ(calls, std::vector<QWidget*>{esc});
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(EscapableTest, TheNavigatorFormPopsThePushedScreenAndLeavesTheInitialOne)
{
    auto pages = std::make_shared<ViewController>(ctx(), Navigator::makeInitialPage());
    auto* nav = new Navigator(pages, ViewPageTitleType::tiny, window.get());
    nav->resize(window->size());
    showWindow();
    pages->pushPage(std::make_shared<FieldPage>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* field = nav->findChild<QLineEdit*>("pageField");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(pages->pages().size(), 2u);

    // A click is a press and a release, so this one call runs the whole path: the field's key
    // reaches the Escapable, which pops FieldPage and takes the stack from 2 to 1.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(pages->pages().size(), 1u);

    // Over the initial screen alone there is nothing to pop.
    Escapable::onEscapeNavigator(nav);
    EXPECT_EQ(pages->pages().size(), 1u);
    // Outside any navigator nothing happens.
    Escapable::onEscapeNavigator(window.get());
}
