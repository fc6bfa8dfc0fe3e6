// A person's one-number flow: its extension rows, a dial row sent as digits, and the chat row
// that opens the private chat with the user the number lookup finds (once it is found).
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"
#include "Tallik/VisualIvr/IvrOption.h"
#include "Tallik/VisualIvr/VisualIvrMainMenu.h"
#include "Tallik/VisualIvr/VisualIvrOneNumberMenu.h"
#include "VisualIvrFixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <map>

using namespace Tallik::VisualIvr;
using namespace VisualIvrTest;

namespace {

class PersonaFlow : public VisualIvrFixture {
protected:
    void SetUp() override
    {
        VisualIvrFixture::SetUp();
        TKDFake::Core& f = TKDFake::Core::instance();
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_chatsList, [this](void*) -> void* { return &m_chats; });
        TKD_FAKE_ON(tkd_zaz_chl_startPrivateChat, [this, &f](void*, uint64_t uid) -> void* {
            startedWith.push_back(uid);
            return f.make<TKDFake::Chat>().handle();
        });
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [this, &f](void*, void* number) {
            const std::string* n = f.text(number);
            tkd_zaz_NLCEntry e{};
            if (n && nlc.count(*n)) e = nlc[*n];
            e.number = m_texts.view(n ? *n : std::string());
            return e;
        });
        TKD::Zaz::ZazState::of(*ctx).init(TKDFake::Handle{&m_client});
    }

    std::map<std::string, tkd_zaz_NLCEntry> nlc;
    std::vector<uint64_t> startedWith;
    TKDFake::Other m_texts;

private:
    int m_client = 0, m_persona = 0, m_chats = 0;
};

const char* kPersona = R"({"type":"ivr","detached":true,"serial":"s5","session":{},"chain":[{"act":"ivr"}],"view":{},
    "config":{"template":{"type":"persona"},"prompts":{"welcome":{"prefer":"text_auto","text_auto":"Ann is away"}},
    "extensions":{"1":{"type":"dial","name":"Mobile","numbers":[{"category":"mobile"}]},
                  "2":{"type":"chat","key":"+15550123"},
                  "3":{"type":"conference","name":"Room"}}}})";

} // namespace

TEST_F(PersonaFlow, ExtensionRowsDialSendsTheKeyAndChatWaitsForTheLookup)
{
    IvrCallRoutes::setSteps(*module, kCall, account, {{kPersona, 0}});
    showPanel();
    pollOnce();
    auto* menu = dynamic_cast<VisualIvrOneNumberMenu*>(panel->currentView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mainMenu(), nullptr);
    std::vector<QString> texts;
    for (auto* l : visible<QLabel>("ivr.extension.text")) texts.push_back(l->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Call anyway", "Hang up and leave a message", "Connect to meeting room"}));
    EXPECT_EQ(panel->findChild<QLabel*>("ivr.welcome")->text(), "Ann is away");
    UiSupport::UiFixture::grab(*panel, "visual-ivr-one-number");

    // The chat row before the lookup has found the user: nothing yet.
    const auto& items = *ctx->single<TKL::Ivr::VisualIvr>().lastResponse.extensionItems;
    ASSERT_EQ(items.size(), 3u);
    menu->pressExtension(items[1]);
    EXPECT_EQ(menu->pendingChatKey(), "+15550123");
    EXPECT_TRUE(startedWith.empty());
    // An update of another number changes nothing; the pending one opens the chat.
    tkd_zaz_NLCEntry other{55, 0, 0, m_texts.view("+15550999"), 1, 0};
    TKD::Zaz::ZazClient::__onNLEntryUpdate(*ctx, 0, &other);
    EXPECT_TRUE(startedWith.empty());
    tkd_zaz_NLCEntry found{77, 0, 0, m_texts.view("+15550123"), 1, 0};
    TKD::Zaz::ZazClient::__onNLEntryUpdate(*ctx, 0, &found);
    EXPECT_EQ(startedWith, (std::vector<uint64_t>{77}));
    EXPECT_TRUE(menu->pendingChatKey().isEmpty());

    // Found at once: the chat opens on the press.
    nlc["+15550123"] = tkd_zaz_NLCEntry{78, 0, 0, {}, 1, 0};
    menu->pressExtension(items[1]);
    EXPECT_EQ(startedWith, (std::vector<uint64_t>{77, 78}));
    EXPECT_TRUE(posts().empty()) << "the chat row sends no command";

    menu->pressExtension(items[0]);
    ASSERT_TRUE(postsReach(1));
    EXPECT_EQ(posts(), (std::vector<std::string>{R"({"serial":"s5","digits":"1"})"}));
}

// A later answer of the same step with another welcome and one extension fewer changes the text
// in place and keeps the other rows: a press held on one of them still sends its key.
TEST_F(PersonaFlow, ANewAnswerOfTheStepKeepsTheExtensionRowsStillThere)
{
    IvrCallRoutes::setSteps(*module, kCall, account, {{kPersona, 0}});
    showPanel();
    pollOnce();
    auto* menu = dynamic_cast<VisualIvrOneNumberMenu*>(panel->currentView());
    ASSERT_NE(menu, nullptr);
    const auto rows = visible<QWidget>("ivr.extension");
    ASSERT_EQ(rows.size(), 3u);
    QPointer<QWidget> dial = rows[0], room = rows[2];
    QPointer<QLabel> welcome = panel->findChild<QLabel*>("ivr.welcome");
    ASSERT_TRUE(welcome);
    const QPoint at = dial->rect().center();
    QTest::mousePress(dial, Qt::LeftButton, {}, at);
    TKL::Ivr::IvrResponse next = ctx->single<TKL::Ivr::VisualIvr>().lastResponse;
    TKL::Ivr::IvrPrompt busy;
    busy.prefer = "text";
    busy.text = "Ann is in a meeting";
    next.welcome = busy;
    next.extensionItems->erase(next.extensionItems->begin() + 1); // the chat row goes
    panel->setResponse(next);
    turn();
    ASSERT_EQ(panel->currentView(), menu);
    ASSERT_TRUE(dial && room) << "the rows still wanted stay";
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->text(), "Ann is in a meeting");
    std::vector<QString> texts;
    for (auto* l : visible<QLabel>("ivr.extension.text")) texts.push_back(l->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Call anyway", "Connect to meeting room"}));
    UiSupport::UiFixture::grab(*panel, "visual-ivr-one-number-kept");
    QTest::mouseRelease(dial, Qt::LeftButton, {}, at);
    ASSERT_TRUE(postsReach(1));
    EXPECT_EQ(posts(), (std::vector<std::string>{R"({"serial":"s5","digits":"1"})"}));
}

TEST_F(PersonaFlow, APersonaFlowWithoutExtensionsIsTheMainMenu)
{
    const char* bare = R"({"type":"ivr","detached":true,"serial":"s6","session":{},"chain":[{"act":"ivr"}],"view":{},
        "config":{"template":{"type":"persona"},"extensions":{"1":{"type":"ivr"}}}})";
    IvrCallRoutes::setSteps(*module, kCall, account, {{bare, 0}});
    showPanel();
    pollOnce();
    auto* menu = dynamic_cast<VisualIvrOneNumberMenu*>(panel->currentView());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->mainMenu(), nullptr);
    EXPECT_EQ(menu->mainMenu()->options().size(), 1u);

    // A later answer with a new welcome text updates that menu in place: a command its option
    // started keeps running and a second press sends nothing.
    VisualIvrMainMenu* shownMenu = menu->mainMenu();
    IvrOption* option = shownMenu->options()[0];
    option->press();
    TKL::Ivr::IvrResponse welcomed = ctx->single<TKL::Ivr::VisualIvr>().lastResponse;
    TKL::Ivr::IvrPrompt hello;
    hello.prefer = "text";
    hello.text = "Hello";
    welcomed.welcome = hello;
    panel->setResponse(welcomed);
    turn();
    ASSERT_EQ(menu->mainMenu(), shownMenu);
    ASSERT_EQ(shownMenu->options().size(), 1u);
    EXPECT_EQ(shownMenu->options()[0], option);
    shownMenu->options()[0]->press();
    ASSERT_TRUE(postsReach(1));
    pollOnce();
    EXPECT_EQ(posts(), (std::vector<std::string>{R"({"serial":"s6","digits":"1"})"}));
}
