// The chats list's rows: plain, unread badge, draft, pinned, muted, typing, pending, a group of
// four, an SMS number chat and the selected row (chat_list_rows), and a search with its chats and
// contact suggestions (chat_list_search).
#include "ChatList/ChatListFixture.h"
#include "GalleryShots.h"

#include "TKD/Zaz/ZazMsgEditorState.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>

namespace {

using ChatListTest::FakeChat;
using ChatListTest::FakeMessage;
using Tallik::Chat::ChatListItem;
using Tallik::Chat::ChatsListWidget;

// Chats go into the fake client before a test builds its ChatsListWidget, and settle brings the
// widget to a steady state before the picture.
class ListGallery : public ChatListTest::ChatListFixture {
protected:
    // 22:00 on 5 March 2025 and minutes after (more than a year back: the rows show dates that
    // read the same whenever the gallery runs).
    FakeMessage& last(std::string text, int minutes) { return message(std::move(text), 1741212000 + minutes * 60); }
    // Members get ids counted up from 30: four names become 30 to 33, and the next group starts at
    // 30 again.
    static FakeChat group(std::string name, std::vector<std::string> members)
    {
        FakeChat c{.type = 2, .membersCount = uint32_t(members.size()), .name = std::move(name)};
        for (size_t i = 0; i < members.size(); ++i) c.members.push_back({uint64_t(30 + i), members[i]});
        return c;
    }
    void settle(ChatsListWidget& list, int rows)
    {
        UiSupport::UiFixture::onWhite(list);
        list.resize(360, 80 + rows * ChatListItem::height());
        list.show();
        QApplication::processEvents();
        // Time comes from the fixture's clock, so this step brings anything timed by it to the
        // same point on each run. Events are processed before it, to let show take effect, and
        // again after it.
        clock().advance(ChatsListWidget::kDotsMs);
        QApplication::processEvents();
        // No caret in the search field (it blinks).
        list.search()->field()->clearFocus();
        QApplication::processEvents();
    }
};

TEST_F(ListGallery, EveryKindOfRow)
{
    startClient();
    addChat(
        {.type = 1, .peer = 21, .pinned = 1, .name = "Dan Pinned", .last = &last("The pinned chat stays on top", 50)});
    addChat({.type = 1, .unread = 3, .peer = 22, .name = "Bob Stone", .last = &last("Are you there?", 48)});
    addChat({.type = 1, .unread = 1200, .peer = 26, .name = "Busy Bee", .last = &last("Over a thousand unread", 47)});
    // The reference is used again below, once the other chats are in, so it has to stay valid
    // while addChat adds more.
    auto& drafted = addChat({.type = 1, .peer = 23, .name = "Carol King", .last = &last("ok", 45)});
    addChat({.type = 1, .peer = 24, .typing = 1, .name = "Typing Tom", .typingFirst = "Tom", .last = &last("old", 40)});
    FakeChat team = group("Project team", {"Ann Lee", "Bob Stone", "Cid Ray", "Dee Moss"});
    // Overrides the 4 that group() took from the names: the chat claims seven members and names
    // four of them.
    team.membersCount = 7;
    team.last = &last("Standup moved to 10", 35);
    addChat(std::move(team));
    FakeChat quiet = group("Muted group", {"Eve Hart", "Fay Wong"});
    quiet.muted = 1;
    quiet.unread = 5;
    quiet.last = &last("quiet here", 30);
    addChat(std::move(quiet));
    addChat({.type = 1, .peer = 27, .sms = 1, .name = "+1 555 010 0199", .last = &last("Your table is ready", 25)});
    // Built in place because last() would stamp it with a time. The cast comes before the shift: a
    // 32-bit value can't be shifted by 32, while the 64-bit one gives 0xFFFFFFFF00000000.
    FakeMessage& pending = messages.emplace_back(FakeMessage{uint64_t(0xFFFFFFFFu) << 32, "on its way"});
    addChat({.type = 1, .peer = 28, .name = "Pending Pat", .last = &pending});
    auto& selected = addChat({.type = 1, .peer = 25, .name = "Eve Selected", .last = &last("the selected row", 10)});
    auto draft = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
    draft->text = "unsent words";
    model(drafted)->setEditorState(draft);
    turn();

    ChatsListWidget list(ctx(), persona(), nullptr, nullptr, model(selected), true);
    settle(list, 10);
    // Stops the test if a row is missing, before golden can compare or, when updating, store a
    // short list.
    ASSERT_EQ(list.model().rowCount(), 10);
    Gallery::golden(list, "chat_list_rows");
}

TEST_F(ListGallery, SearchWithChatsAndSuggestions)
{
    startClient();
    // Two of the three chat names contain the search text and Ann Lee does not, so the picture
    // tells a filtered list from a full one.
    addChat({.type = 1, .peer = 21, .name = "Tom Baker", .last = &last("See you", 10)});
    addChat({.type = 2, .name = "Tomato growers", .last = &last("Seeds arrived", 20)});
    addChat({.type = 1, .peer = 22, .name = "Ann Lee", .last = &last("Hello", 30)});
    suggestContact(99, "Tom Suggested");
    ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true);
    settle(list, 5);
    list.search()->field()->setText("tom");
    QApplication::processEvents();
    Gallery::shoot(list, "chat_list_search");
}

} // namespace
