// The visual IVR's menus against the local service's scripted call flow: init, the root menu,
// a pressed option, the submenu with its back button, and back.
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrOption.h"
#include "Tallik/VisualIvr/VisualIvrMainMenu.h"
#include "Tallik/VisualIvr/VisualIvrCallPanel.h"
#include "VisualIvrFixture.h"

#include <QLabel>

using namespace Tallik::VisualIvr;
using namespace VisualIvrTest;

namespace {

const char* kRoot = R"({"type":"ivr","detached":true,"serial":"s2","session":{},"chain":[{"act":"ivr"}],"view":{},
    "config":{"prompts":{"welcome":{"prefer":"text","text":"Welcome to Acme"}},
    "extensions":{"2":{"type":"ivr","name":"Support"},"1":{"type":"ivr","name":"Sales"},
    "auto":{"type":"dial","name":"Operator"},"fail_timeout_limit":{"type":"hangup","name":"Bye"}}}})";
const char* kSub = R"({"type":"ivr","detached":true,"serial":"s3","session":{},
    "chain":[{"act":"ivr"},{"act":"ivr"}],"view":{},
    "config":{"prompts":{"welcome":{"prefer":"url","url":"https://audio.test/a.mp3","text":"not shown"}},
    "extensions":{"1":{"type":"dial","name":"Billing"}}}})";

std::vector<QString> names(VisualIvrMainMenu* menu)
{
    std::vector<QString> out;
    for (IvrOption* o : menu->options()) out.push_back(o->option().name);
    return out;
}

class MenuFlow : public VisualIvrFixture {};

} // namespace

TEST_F(MenuFlow, InitRootMenuDigitsSubmenuWithBackThenBack)
{
    IvrCallRoutes::setSteps(*module, kCall, account, {{R"({"type":"init"})", 1}, {kRoot, 0}, {kSub, 0}});
    showPanel();
    EXPECT_EQ(panel->viewKey(TKL::Ivr::IvrResponse::empty()), "");

    pollOnce();
    EXPECT_EQ(panel->currentView()->objectName(), "ivr.empty") << "init is the placeholder";

    pollOnce();
    auto* root = dynamic_cast<VisualIvrMainMenu*>(panel->currentView());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->serial(), "s2");
    EXPECT_EQ(names(root), (std::vector<QString>{"Sales", "Support"})) << "auto and fail_timeout_limit are hidden";
    ASSERT_NE(shown<QLabel>("ivr.welcome"), nullptr);
    EXPECT_EQ(shown<QLabel>("ivr.welcome")->text(), "Welcome to Acme");
    EXPECT_EQ(shown<IvrBackButton>(), nullptr) << "a root menu has no back button";
    UiSupport::UiFixture::grab(*panel, "visual-ivr-root-menu");

    // The same serial again keeps the same menu.
    pollOnce();
    EXPECT_EQ(panel->currentView(), root);

    // A press sends the key as digits; a second press while it runs sends nothing more.
    root->options()[0]->press();
    root->options()[0]->press();
    ASSERT_TRUE(postsReach(1));

    ASSERT_TRUE(tickAnswered());
    EXPECT_TRUE(panel->isSliding()) << "a new serial slides in";
    settle();
    EXPECT_FALSE(panel->isSliding());
    auto* sub = dynamic_cast<VisualIvrMainMenu*>(panel->currentView());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->serial(), "s3");
    EXPECT_EQ(names(sub), (std::vector<QString>{"Billing"}));
    EXPECT_EQ(shown<QLabel>("ivr.welcome"), nullptr) << "a voice prompt shows no text";
    IvrBackButton* back = shown<IvrBackButton>();
    ASSERT_NE(back, nullptr);
    UiSupport::UiFixture::grab(*panel, "visual-ivr-submenu");

    back->press();
    ASSERT_TRUE(postsReach(2));
    pollOnce();
    auto* again = dynamic_cast<VisualIvrMainMenu*>(panel->currentView());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->serial(), "s2");

    EXPECT_EQ(posts(), (std::vector<std::string>{R"({"serial":"s2","digits":"1"})",
                                                 R"({"serial":"s3","type":"action","direction":"back"})"}));
}

TEST_F(MenuFlow, HeaderShowsTheTitleAndTheToggleTurnsWithTheState)
{
    IvrCallRoutes::setSteps(*module, kCall, account, {{kRoot, 0}});
    showPanel();
    EXPECT_EQ(panel->titleLabel()->text(), "Acme\n+1 555 0100");
    QWidget* toggle = panel->findChild<QWidget*>("ivr.toggle");
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    const QImage open = toggle->grab().toImage();
    panel->setExpanded(false);
    EXPECT_NE(toggle->grab().toImage(), open) << "the chevron turns when collapsed";
}

TEST_F(MenuFlow, TheCallPanelShowsOverItsHostWhileTheFlowHasAStepToShow)
{
    const char* dial = R"({"type":"dial","detached":true,"serial":"s9","session":{},"chain":[{"act":"dial"}],
        "view":{},"config":{}})";
    IvrCallRoutes::setSteps(*module, kCall, account, {{R"({"type":"init"})", 1}, {kRoot, 0}, {dial, 0}});
    QWidget host;
    host.resize(420, 900);
    host.show();
    ctx->single<TKL::Ivr::VisualIvr>().callId.clear();
    VisualIvrCallPanel call(*ctx, &host);
    call.setCall("0", "Acme");
    EXPECT_FALSE(call.isPolling()) << "no IVR call";
    call.setCall(kCall, "Acme\n+1 555 0100");
    ASSERT_TRUE(call.isPolling());
    pollOnce();
    EXPECT_FALSE(call.isShown()) << "init shows nothing";
    pollOnce();
    ASSERT_TRUE(call.isShown());
    EXPECT_EQ(call.panel()->geometry(), QRect(0, 16, 420, 900));
    EXPECT_NE(dynamic_cast<VisualIvrMainMenu*>(call.panel()->currentView()), nullptr);
    call.toggle();
    clock().advance(VisualIvrCallPanel::kSlideMs + 20);
    EXPECT_EQ(call.panel()->geometry(), QRect(0, 800, 420, 900)) << "its top 100 px stay in sight";
    EXPECT_FALSE(call.panel()->isExpanded());
    UiSupport::UiFixture::grab(host, "visual-ivr-call-panel-collapsed");
    call.toggle();
    // A step the panel cannot show hides it.
    static_cast<VisualIvrMainMenu*>(call.panel()->currentView())->options()[0]->press();
    ASSERT_TRUE(postsReach(1));
    pollOnce();
    EXPECT_FALSE(call.isShown());
}

TEST_F(MenuFlow, ALongOptionNameStaysOnOneLineWithinTheMenu)
{
    const std::string name(90, 'W');
    const std::string root = R"({"type":"ivr","detached":true,"serial":"s2","session":{},"chain":[{"act":"ivr"}],
        "view":{},"config":{"prompts":{"welcome":{"prefer":"text","text":"Welcome"}},
        "extensions":{"1":{"type":"ivr","name":")" +
                             name + R"("}}}})";
    IvrCallRoutes::setSteps(*module, kCall, account, {{root, 0}});
    showPanel();
    pollOnce();
    settle();
    auto* menu = dynamic_cast<VisualIvrMainMenu*>(panel->currentView());
    ASSERT_NE(menu, nullptr);
    EXPECT_LE(menu->width(), panel->width()) << "the menu is as wide as the panel, not as the name";
    QLabel* label = shown<QLabel>("ivr.option.name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromStdString(name));
    EXPECT_LT(label->sizeHint().height(), 2 * label->fontMetrics().lineSpacing()) << "one line";
    EXPECT_LE(label->mapTo(menu, QPoint(label->width(), 0)).x(), menu->width() - 16) << "16 after the name";
    QLabel* welcome = shown<QLabel>("ivr.welcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->mapTo(panel, welcome->rect().center()).x(), panel->rect().center().x())
        << "the welcome stays centred";
    UiSupport::UiFixture::grab(*panel, "visual-ivr-long-option");
}

TEST_F(MenuFlow, AnAnswerOfTheSameSerialThatRenamesAnOptionKeepsItsRunningCommand)
{
    IvrCallRoutes::setSteps(*module, kCall, account, {{kRoot, 0}});
    showPanel();
    pollOnce();
    auto* root = dynamic_cast<VisualIvrMainMenu*>(panel->currentView());
    ASSERT_NE(root, nullptr);
    IvrOption* sales = root->options()[0];
    sales->press();

    // The flow renames its option and drops its root flag while the command runs.
    TKL::Ivr::IvrResponse renamed = ctx->single<TKL::Ivr::VisualIvr>().lastResponse;
    for (auto& a : renamed.actions)
        if (a.key == "1") a.name = "Sales desk";
    renamed.isRootMenu = false;
    panel->setResponse(renamed);
    turn();
    EXPECT_EQ(panel->currentView(), root);
    ASSERT_EQ(names(root), (std::vector<QString>{"Sales desk", "Support"}));
    ASSERT_EQ(root->options()[0], sales) << "the button stays, and with it its command";
    ASSERT_NE(shown<IvrBackButton>(), nullptr);
    ASSERT_NE(shown<QLabel>("ivr.option.name"), nullptr);
    EXPECT_EQ(shown<QLabel>("ivr.option.name")->text(), "Sales desk");
    UiSupport::UiFixture::grab(*panel, "visual-ivr-renamed-option");
    root->options()[0]->press();
    ASSERT_TRUE(postsReach(1));
    pollOnce();
    EXPECT_EQ(posts(), (std::vector<std::string>{R"({"serial":"s2","digits":"1"})"}));
}
