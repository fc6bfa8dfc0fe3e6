// The history core over a chat model on the fake native core: the chain, the position record, the
// history requests and a jump requested through the chat.
#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/History/ZazChatChain.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKDFake/Core.h"
#include "UiSupport/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tallik::Chat::History;
using TKD::Zaz::ZazChat;

namespace {

// The smallest item the model can hold: it reports the handle and time stamp it was built with and
// has no cache to drop, so these tests see only what the model does with its list.
class PlainItem : public HistoryItem {
public:
    PlainItem(MsgHandle h, uint64_t ts) : m_handle(h), m_ts(ts) {}
    MsgHandle handle() const override { return m_handle; }
    uint64_t ts() const override { return m_ts; }
    void init(HistoryItem*, MsgHandle mark) override
    {
        // The null check keeps an item without a message from taking the mark when there is no
        // mark either, as two null handles would compare equal.
        if (m_handle && m_handle == mark) setFlag(unreadMarker);
    }
    void dropCache() override {}

private:
    MsgHandle m_handle;
    uint64_t m_ts;
};

// Keeps the chat's messages in a plain vector, oldest first, and answers the native calls from it.
// The hooks read messages and unread at each call, so a test may change either one after SetUp and
// the next call sees it.
class ChatHistoryOverZazChat : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        auto& core = TKDFake::Core::instance();
        native = &core.make<TKDFake::Chat>();
        for (int i = 0; i < 400; ++i) {
            auto& m = core.make<TKDFake::Message>();
            // The upper 32 bits hold the index plus one: messages[6] has 7 << 32, and no message
            // has time stamp 0.
            m.info.ts = static_cast<uint64_t>(i + 1) << 32;
            messages.push_back(m.handle());
        }
        // Gives -1 for null and for a message no longer in the vector; the next and prev hooks
        // answer both with null.
        const auto placeOf = [this](void* m) {
            auto it = std::find(messages.begin(), messages.end(), m);
            return it == messages.end() ? -1 : static_cast<int>(it - messages.begin());
        };
        TKD_FAKE_ON(tkd_zaz_msg_next, [this, placeOf](void* m) -> void* {
            const int p = placeOf(m);
            return p >= 0 && p + 1 < static_cast<int>(messages.size()) ? messages[p + 1] : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_msg_prev, [this, placeOf](void* m) -> void* {
            const int p = placeOf(m);
            return p > 0 ? messages[p - 1] : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [this](void*) -> void* { return messages.back(); });
        TKD_FAKE_ON(tkd_zaz_chat_historySize, [this](void*) { return static_cast<uint32_t>(messages.size()); });
        TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [this](void*) { return unread; });
        // The unread messages are the newest ones: with 400 messages and 150 unread the first is
        // messages[250]. unread must not exceed the size, or the index wraps.
        TKD_FAKE_ON(tkd_zaz_chat_firstUnreadMessage,
                    [this](void*) -> void* { return unread ? messages[messages.size() - unread] : nullptr; });
        TKD_FAKE_ON(tkd_zaz_chat_findMessage, [this](void*, uint64_t ts) -> void* {
            // Time stamp 0 wraps to the largest value here, so the bounds check below turns it
            // into null.
            const uint64_t i = (ts >> 32) - 1;
            return i < messages.size() ? messages[i] : nullptr;
        });
        chat = ZazChat::create(ctx(), TKDFake::Handle{native});
        chain = std::make_unique<ZazChatChain>(chat);
    }
    void TearDown() override
    {
        // The model goes first, as it holds references to the chain, and the chain before the chat
        // it was made from; all three go before the base fixture is torn down.
        model.reset();
        chain.reset();
        chat.reset();
        UiFixture::TearDown();
    }
    void makeModel()
    {
        auto& c = *chain;
        model = std::make_unique<ChatMsgHistoryModel>(
            MsgHistoryModel::Deps{c, &controller, [] {}, ctx().scheduler(),
                                  [&c](MsgHandle h) { return std::make_shared<PlainItem>(h, h ? c.ts(h) : 0); },
                                  HistoryLog{}},
            ChatMsgHistoryModel::ChatDeps{[] { return 800.0; }, [] {}});
    }

    TKDFake::Chat* native = nullptr;
    std::vector<tkd_zaz_msg*> messages;
    uint32_t unread = 0;
    std::shared_ptr<ZazChat> chat;
    std::unique_ptr<ZazChatChain> chain;
    ChatHistoryScrollController controller;
    std::unique_ptr<ChatMsgHistoryModel> model;
};

TEST_F(ChatHistoryOverZazChat, ChainFollowsTheNativeMessages)
{
    EXPECT_EQ(chain->newestMessage(), messages.back());
    EXPECT_EQ(chain->next(messages[10]), messages[11]);
    EXPECT_EQ(chain->prev(messages[10]), messages[9]);
    EXPECT_EQ(chain->prev(messages[0]), nullptr);
    EXPECT_EQ(chain->next(messages.back()), nullptr);
    EXPECT_EQ(chain->next(nullptr), nullptr);
    EXPECT_EQ(chain->prev(nullptr), nullptr);
    EXPECT_TRUE(chain->isPrevFor(messages[9], messages[10]));
    EXPECT_FALSE(chain->isPrevFor(messages[8], messages[10]));
    EXPECT_EQ(chain->ts(messages[41]), uint64_t(42) << 32);
    EXPECT_EQ(chain->findMessage(uint64_t(7) << 32), messages[6]);
}

TEST_F(ChatHistoryOverZazChat, FirstLoadOpensAtTheNewestAndAsksForMoreHistory)
{
    makeModel();
    model->loadStartHistoryWithUnreadMark();
    ASSERT_EQ(model->items().size(), 130u);
    EXPECT_EQ(model->items()[0]->handle(), messages.back());
    EXPECT_EQ(model->items()[129]->handle(), messages[400 - 130]);
    // 10 items above the window, and 400 < 130 + 120 is false: no request.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_tryLoadMoreMessages"), 0u);
    // Only messages[0] to messages[199] remain, so messages[199] is now the newest. 200 < 130 +
    // 120 holds, and the reload makes the one request counted below.
    messages.resize(200);
    model->loadStartHistory();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_tryLoadMoreMessages"), 1u);
}

TEST_F(ChatHistoryOverZazChat, UnreadMessagesOpenAtTheFirstUnreadWithItsMark)
{
    unread = 150;
    // Done before the model exists, so that the chat has taken in the count of 150 by the time the
    // first load looks for unread messages.
    chat->calcUnreadMessages();
    makeModel();
    model->loadStartHistoryWithUnreadMark();
    const auto* target = messages[messages.size() - 150];
    EXPECT_EQ(model->unreadMarkMsg(), target);
    auto it = std::find_if(model->items().begin(), model->items().end(),
                           [&](auto& item) { return item->handle() == target; });
    ASSERT_NE(it, model->items().end());
    EXPECT_TRUE((*it)->hasFlag(unreadMarker));
    EXPECT_TRUE(model->messageMode());
}

TEST_F(ChatHistoryOverZazChat, PositionRecordLivesOnTheChat)
{
    makeModel();
    chain->setScrollPosition(SavedPosition{messages[300], 4, 20, -12.5});
    ASSERT_TRUE(chat->scrollPosition());
    EXPECT_EQ(chat->scrollPosition()->message, messages[300]);
    EXPECT_EQ(chat->scrollPosition()->itemPosition, 4);
    EXPECT_EQ(chat->scrollPosition()->secondPosition, 20);
    EXPECT_EQ(chat->scrollPosition()->offset, -12.5);
    model->loadStartHistoryWithUnreadMark();
    // Items run from newest to oldest, so messages[300] is now at index 6 behind six newer ones.
    // Both recorded indexes move by that much: 4 becomes 10 and 20 becomes 26.
    EXPECT_EQ(model->firstMsgIdx(), 10);
    EXPECT_EQ(model->items()[0]->handle(), messages[306]);
    EXPECT_EQ(model->firstVisibleIdx(), 26);
    // The newest loaded item is messages[306], which leaves messages[307] to messages[399], 93 in
    // all.
    EXPECT_EQ(model->newerNotLoaded(), 93);
    chain->setScrollPosition(std::nullopt);
    EXPECT_FALSE(chat->scrollPosition());
}

TEST_F(ChatHistoryOverZazChat, JumpRequestedThroughTheChatReloadsAroundTheTarget)
{
    makeModel();
    model->loadStartHistoryWithUnreadMark();
    chat->jumpToMessageId(uint64_t(100) << 32);
    ASSERT_TRUE(chain->scrollPosition());
    // A jump leaves its request in the same record as a saved position, told apart by a first
    // index of -1. The model acts on it in the call below, so the record has to be there first.
    EXPECT_EQ(chain->scrollPosition()->firstIdx, -1);
    model->onMsgJumpRequested();
    auto it = std::find_if(model->items().begin(), model->items().end(),
                           [&](auto& item) { return item->handle() == messages[99]; });
    ASSERT_NE(it, model->items().end());
    // Time stamp 100 << 32 belongs to messages[99], which lands 60 items past the first index of
    // the window.
    EXPECT_EQ(it - model->items().begin(), 60 + model->firstMsgIdx());
    EXPECT_TRUE(model->messageMode());
}

} // namespace
