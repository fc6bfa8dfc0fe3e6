// The notification list over a persona's chat: it marks the chat read whenever it shows its newest
// entry, and asks for older history when its last entry is in view without scrolling.
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Notifications/NotificationList.h"

#include <QCoreApplication>

using Tallik::Notifications::NotificationList;

namespace {

class NotificationListChat : public ChatPages::ChatPagesFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazMessage> text(const char* s, uint32_t time)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->text = s;
        m->time = time;
        return m;
    }
    void later()
    {
        settle();
        clock().advance(1);
        QCoreApplication::processEvents();
    }
    size_t reads() const { return fake().count("tkd_zaz_chat_markAsReaded"); }
    size_t historyAsks() const { return fake().count("tkd_zaz_chat_tryLoadMoreMessages"); }
};

} // namespace

TEST_F(NotificationListChat, ANewEntryIsMarkedReadAndAListThatFitsAsksOnceForOlderHistory)
{
    auto chat = addChat({.type = 1, .title = "Assistant"}, {});
    NotificationList list(ctx(), chat);
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    list.setMessages({text("Welcome", now - 60)});
    list.resize(NotificationList::kWidth, 420);
    list.show();
    const size_t read0 = reads(), asked0 = historyAsks();
    later();
    EXPECT_EQ(reads(), read0 + 1);
    EXPECT_EQ(historyAsks(), asked0 + 1) << "every entry in view: older history is asked for";

    // The history brought nothing more: the list rebuilds and does not ask again.
    list.onHistoryLoaded(*chat);
    later();
    EXPECT_EQ(historyAsks(), asked0 + 1);

    // A message that comes while the list is open is read at once, and the longer list asks again.
    list.setMessages({text("Meeting soon", now), text("Welcome", now - 60)});
    later();
    EXPECT_EQ(reads(), read0 + 3);
    EXPECT_EQ(historyAsks(), asked0 + 2);
}
