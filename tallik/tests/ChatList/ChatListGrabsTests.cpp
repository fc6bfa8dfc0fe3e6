// Pictures of the chats list's rows and of the forward dialog, for looking at; a few pixel checks.
#include "ChatListFixture.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Chat/ChatListItemDelegate.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/LeftWidget.h"
#include "Tallik/Chat/MembersTooltip.h"
#include "Tallik/Chat/MessageForwardDialog.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QListView>
#include <QPainter>

namespace ChatListTest {
namespace {

using Tallik::Chat::ChatListItem;

// Tests add chats in the order the rows should appear, build the widget over them, let Qt process
// its events and then save a picture. Only a few go on to check pixels, sizes or row counts.
class ChatListGrabs : public ChatListFixture {};

TEST_F(ChatListGrabs, RowsPlainUnreadDraftPinnedMutedSelectedAndGroup)
{
    startClient();
    addChat({.type = 1, .peer = 21, .name = "Alice Smith", .last = &message("See you tomorrow", 1700000000)});
    addChat({.type = 1, .unread = 3, .peer = 22, .name = "Bob Stone", .last = &message("Are you there?", 1700000100)});
    auto& drafted = addChat({.type = 1, .peer = 23, .name = "Carol King", .last = &message("ok", 1700000200)});
    addChat({.type = 1, .peer = 24, .pinned = 1, .name = "Dan Pinned", .last = &message("pinned chat", 1700000300)});
    addChat({.type = 2, .muted = 1, .name = "Muted group", .last = &message("quiet here", 1700000400)});
    auto& selected =
        addChat({.type = 1, .peer = 25, .name = "Eve Selected", .last = &message("selected row", 1700000500)});
    // Seven members with four listed, so the avatar shows three members and a "+4" tile.
    FakeChat group{.type = 2, .membersCount = 7, .name = "Project team", .last = &message("four tiles", 1700000600)};
    // Names run from "A Member" to "D Member", which gives each tile different initials.
    for (int i = 0; i < 4; ++i) group.members.push_back({uint64_t(30 + i), std::string(1, char('A' + i)) + " Member"});
    addChat(std::move(group));
    auto draft = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
    draft->text = "unsent";
    // The draft belongs to the model and not to FakeChat, so it is set through model() after the
    // chat has been added.
    model(drafted)->setEditorState(draft);
    // Runs the work that setting the draft left for the next turn before the list is built.
    turn();

    Tallik::Chat::ChatsListWidget list(ctx(), persona(), nullptr, nullptr, model(selected), true);
    onWhite(list);
    // Seven rows, one for each chat added above, plus 80 px for the rest of the widget.
    list.resize(360, 80 + 7 * ChatListItem::height());
    list.show();
    QApplication::processEvents();
    grab(list, "chatlist_rows");

    // Grabs the viewport alone, so y 0 is the top of the first row and the search field does not
    // shift the coordinates.
    const QImage shot = list.view()->viewport()->grab().toImage();
    // The selected row's background, right of its texts; a plain row stays white.
    const int x = shot.width() - 3;
    // Eve is the sixth chat added, at position 5, so five rows lie above hers.
    const int selectedTop = 5 * ChatListItem::height();
    // The mask drops the alpha byte, leaving only red, green and blue to compare.
    EXPECT_EQ(shot.pixel(x, selectedTop + 4) & 0xFFFFFF, ChatListItem::kSelected & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(x, 4) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ChatListGrabs, RowsTypingPendingAndSearchWithSuggestions)
{
    startClient();
    addChat({.type = 1,
             .peer = 21,
             .typing = 1,
             .name = "Typing Tom",
             .typingFirst = "Tom",
             .last = &message("old", 1700000000)});
    // The seconds half is at its largest value, which stands here for a message not yet sent. It
    // is stored in messages so that its address stays valid for the chat.
    FakeMessage& pending = messages.emplace_back(FakeMessage{uint64_t(0xFFFFFFFFu) << 32, "on its way"});
    addChat({.type = 2, .name = "Pending group", .last = &pending});
    addChat({.type = 2, .name = "No messages yet"});
    Tallik::Chat::ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true);
    onWhite(list);
    list.resize(360, 80 + 3 * ChatListItem::height());
    list.show();
    QApplication::processEvents();
    // Advances the test clock by a full dots interval, so the typing row is pictured after its
    // timer has had a chance to fire.
    clock().advance(Tallik::Chat::ChatsListWidget::kDotsMs);
    QApplication::processEvents();
    grab(list, "chatlist_rows_typing_pending");

    // Installed before the text is set, because the search asks the contacts filter once there is
    // something to look for.
    suggestContact(99, "Tom Suggested");
    list.search()->field()->setText("tom");
    QApplication::processEvents();
    // "tom" matches the chat "Typing Tom" in spite of the capital, and the suggested contact is
    // the second row; the other two chats drop out.
    ASSERT_EQ(list.model().rowCount(), 2);
    grab(list, "chatlist_search_suggestions");
}

// The leftmost column of shot's rows [top, bottom) darker than the white ground; -1 for none.
int leftmostInk(const QImage& shot, int top, int bottom)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its height.
    for (int x = 0; x < shot.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(shot.pixel(x, y)) < 200) return x;
    return -1;
}

TEST_F(ChatListGrabs, TheSuggestionsTitleHasTheSameSpaceOnTheLeftAsAboveAndBelow)
{
    startClient();
    // No chat is added, so the suggestion comes first and its title starts at the very top of the
    // viewport.
    suggestContact(99, "Zed Suggested");
    Tallik::Chat::ChatsListWidget list(ctx(), persona(), nullptr, nullptr, nullptr, true);
    onWhite(list);
    list.resize(360, 80 + 2 * ChatListItem::height());
    list.show();
    list.search()->field()->setText("zed");
    QApplication::processEvents();
    // One row for the contact alone: the title is painted as part of that row and is not counted
    // by the model.
    ASSERT_EQ(list.model().rowCount(), 1);
    grab(list, "chatlist_suggestions_title");

    const int space = Tallik::Chat::ChatListItemDelegate::kHeaderSpace;
    const int header = Tallik::Chat::ChatListItemDelegate::headerHeight();
    const QImage shot = list.view()->viewport()->grab().toImage();
    // The same title drawn at x 0: its own left bearing.
    const Tallik::Widgets::TextLook look{14, QFont::DemiBold, Tallik::Widgets::KitColors::grey};
    QImage plain(shot.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter p(&plain);
        // Font, weight and size must match what the delegate draws with, or the bearing measured
        // here would not cancel out of the real title's position.
        p.setFont(look.font());
        p.setPen(QColor::fromRgba(look.color));
        p.drawText(QRectF(0, 0, plain.width(), header), Qt::AlignVCenter | Qt::AlignLeft,
                   Tallik::Chat::ChatListItemDelegate::kSuggestions);
    }
    const int bearing = leftmostInk(plain, 0, header);
    // Without this check a blank picture would give -1 and quietly shift the comparison below by
    // one pixel.
    ASSERT_GE(bearing, 0);
    // A glyph's ink starts a little right of its origin. Subtracting that bearing leaves the
    // offset at which the title was drawn: ink at column 13 with a bearing of 1 would mean 12.
    EXPECT_EQ(leftmostInk(shot, 0, header) - bearing, space);
    // Above and below the title: ground only.
    EXPECT_EQ(leftmostInk(shot, 0, space - 1), -1);
}

TEST_F(ChatListGrabs, ChatAvatarWidgets)
{
    startClient();
    std::vector<std::shared_ptr<TKD::Zaz::ZazChat>> list;
    list.push_back(model(addChat({.type = 1, .peer = 5, .name = "Peer"})));
    list.push_back(model(addChat({.type = 1, .peer = 6, .sms = 1, .name = "+15550001"})));
    for (int n : {1, 2, 3, 4}) {
        // The chats with one to three members report exactly those. The one with four reports
        // nine, so its last tile reads 9 - 3 = "+6".
        FakeChat c{.type = 2, .membersCount = uint32_t(n == 4 ? 9 : n), .name = "G"};
        for (int i = 0; i < n; ++i) c.members.push_back({uint64_t(40 + i), std::string(1, char('K' + i)) + " Z"});
        list.push_back(model(addChat(std::move(c))));
    }
    // Neither a count nor a member to walk, so the avatar has to cope with a null first member.
    list.push_back(model(addChat({.type = 2, .membersCount = 0, .name = "Empty"})));
    QWidget strip;
    onWhite(strip);
    int x = 8;
    for (const auto& chat : list) {
        // The strip is the parent and therefore deletes the avatars when it goes out of scope.
        QWidget* a = Tallik::Chat::ChatAvatar::build(ctx(), chat, 44, 44, {}, &strip);
        a->move(x, 8);
        // 44 px of avatar and a 16 px gap.
        x += 60;
    }
    // After seven avatars x is 8 + 7 * 60 = 428, so the strip is just wide enough for them all.
    strip.resize(x, 64);
    strip.show();
    QApplication::processEvents();
    grab(strip, "chatlist_avatars");
}

TEST_F(ChatListGrabs, LeftPaneAndMembersTooltip)
{
    startClient();
    FakeChat& ann = addChat({.type = 1, .peer = 21, .name = "Ann Lee", .last = &message("Hello", 1700000000)});
    addChat({.type = 2, .unread = 2, .name = "Team", .last = &message("Standup at 10", 1700000100)});
    // Selected before the pane is built, so the pane is created with Ann's chat already current;
    // TearDown clears the selection.
    TKD::Zaz::ZazState::of(ctx()).selectChat(model(ann));
    Tallik::Chat::LeftWidget pane(ctx());
    onWhite(pane);
    pane.resize(360, 400);
    pane.show();
    QApplication::processEvents();
    grab(pane, "chatlist_left_pane");

    // Id 2 goes into the top group, while 1 and 3 stay below it. None of them belongs to a fake
    // chat, so the fixture's user lookup has no name for them.
    std::unique_ptr<QWidget> tip(
        Tallik::Chat::MembersTooltip::build(ctx(), {1, 2, 3}, {.title = "Seen by", .uidsTop = std::set<uint64_t>{2}}));
    onWhite(*tip);
    tip->show();
    QApplication::processEvents();
    grab(*tip, "chatlist_members_tooltip");
}

TEST_F(ChatListGrabs, ForwardDialog)
{
    startClient();
    addChat({.type = 1, .peer = 21, .name = "Alice Smith", .last = &message("See you tomorrow", 1700000000)});
    addChat({.type = 2, .unread = 12, .name = "Book club", .last = &message("Next Friday", 1700000100)});
    auto* dialog = Tallik::Chat::MessageForwardDialog::showChatSelector(ctx(), nullptr);
    // Lets pending layout and show events run, so that the height read next is the settled one.
    QApplication::processEvents();
    EXPECT_GE(dialog->height(), 600);
    grab(*dialog, "chatlist_forward_dialog");
}

} // namespace
} // namespace ChatListTest
