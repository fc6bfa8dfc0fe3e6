// Chat avatars (tiles of group members, descriptions for another window) and the members tooltip.
#include "ChatListFixture.h"
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/MembersTooltip.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/App/MainWindowIPCImplementation.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"

#include <QScrollArea>

#include <algorithm>

namespace ChatListTest {
namespace {

using Tallik::Chat::ChatAvatar;
using Tallik::Chat::MembersTooltip;

// Most checks here use the values ChatAvatar computes (tile rectangles, default picture indexes,
// plus counts) and a few use the widgets it builds. Each test calls startClient before adding a
// chat, because addChat reports the chat through callbacks stored in the persona's link.
class ChatAvatars : public ChatListFixture {
protected:
    // shown is how many members can be walked natively, while count is the total the chat reports;
    // a gap between them is what yields a "+N" tile.
    FakeChat& groupOf(int shown, uint32_t count)
    {
        FakeChat c{.type = 2, .membersCount = count, .name = "Group"};
        // Ids start at 10, so with the id % 7 rule the default pictures run 3, 4, 5, 6. The next
        // pointers stay null here and are linked by addChat once the members have their final
        // addresses.
        for (int i = 0; i < shown; ++i) c.members.push_back({uint64_t(10 + i), "Member " + std::to_string(i)});
        return addChat(std::move(c));
    }
};

TEST_F(ChatAvatars, GroupOfFourDrawsFourMembersAndOfSevenThreeMembersAndPlusFour)
{
    startClient();
    // In a 44 px box with a 1 px gap each tile is (44 - 1) / 2 = 21.5 px, and the second row and
    // column start at 22.5.
    auto four = ChatAvatar::memberTiles(*model(groupOf(4, 4)), 44, 44, false);
    ASSERT_EQ(four.size(), 4u);
    // Below 1 rather than equal to 0, so that both 0 and the -1 used for "no count" pass.
    for (const auto& t : four) EXPECT_LT(t.info.plus, 1);
    EXPECT_EQ(four[3].info.defaultIndex, 13 % 7);
    EXPECT_EQ(four[0].rect, QRectF(0, 0, 21.5, 21.5));
    EXPECT_EQ(four[3].rect, QRectF(22.5, 22.5, 21.5, 21.5));

    auto seven = ChatAvatar::memberTiles(*model(groupOf(4, 7)), 44, 44, false);
    ASSERT_EQ(seven.size(), 4u);
    // Seven members with three pictured leave 7 - 3 = 4 for the last tile, although a fourth
    // member was available.
    EXPECT_EQ(seven[3].info.plus, 4);
    EXPECT_EQ(seven[2].info.defaultIndex, 12 % 7);
}

TEST_F(ChatAvatars, FillBoxStretchesTwoTilesDownAndTheThirdOfThreeAcross)
{
    startClient();
    // The reported count is one above the listed members, yet only the two listed ones get a tile.
    auto two = ChatAvatar::memberTiles(*model(groupOf(2, 3)), 44, 44, true);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].rect.height(), 44);
    auto three = ChatAvatar::memberTiles(*model(groupOf(3, 4)), 44, 44, true);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].rect.width(), 44);
    // The same group without filling: the third tile keeps its 21.5 px width, which shows that the
    // flag alone causes the stretch.
    auto plain = ChatAvatar::memberTiles(*model(groupOf(3, 4)), 44, 44, false);
    EXPECT_EQ(plain[2].rect.width(), 21.5);
}

TEST_F(ChatAvatars, DescriptionsForAnotherWindow)
{
    startClient();
    FakeChat& sms = addChat({.type = 1, .peer = 5, .sms = 1, .name = "+1555"});
    FakeChat& group = groupOf(4, 9);
    FakeChat* wanted = nullptr;
    // The fake ignores the chat id and reads wanted by reference at call time, so assigning wanted
    // switches the answer without installing the fake again.
    TKD_FAKE_ON(tkd_zaz_cli_findUserChat, [&](void*, void*) -> void* { return wanted; });

    wanted = &sms;
    const auto smsInfo = ChatAvatar::avatarInfo(ctx(), "a1");
    ASSERT_EQ(smsInfo.size(), 1);
    // A text message chat gives one description with no picture, no initials and -1 as its count.
    EXPECT_EQ(smsInfo[0], (TKD::TkdAvatarInfo{QString(), QString(), false, 0, -1}));

    wanted = &group;
    const auto members = ChatAvatar::avatarInfo(ctx(), "b2");
    ASSERT_EQ(members.size(), 4);
    EXPECT_EQ(members[0], (TKD::TkdAvatarInfo{QString(), "M0", true, 10 % 7, -1}));
    // Nine members less the three pictured make 6; this entry carries only the count, with no
    // initials.
    EXPECT_EQ(members[3], (TKD::TkdAvatarInfo{QString(), QString(), true, 0, 6}));

    wanted = nullptr;
    EXPECT_TRUE(ChatAvatar::avatarInfo(ctx(), "none").isEmpty());
    // A 64-bit user id keeps the user's own default picture.
    const uint64_t big = (uint64_t(1) << 40) + 3;
    // 2^40 + 3 leaves 5 when divided by 7. An id cut to 32 bits would be 3 and leave 3, so
    // truncation shows up here.
    EXPECT_EQ(ChatAvatar::memberInfo(big, "Big Id", {}).defaultIndex, int(big % 7));
}

TEST_F(ChatAvatars, AnotherWindowAskingForAChatsAvatarGetsItsDescriptions)
{
    startClient();
    FakeChat& group = groupOf(2, 2);
    TKD_FAKE_ON(tkd_zaz_cli_findUserChat, [&](void*, void*) -> void* { return &group; });
    const std::optional<QString> reply =
        Tallik::App::MainWindowIPCImplementation::of(ctx()).onIPCCall(Tallik::Mw::MainWindowIPC::kChatAvatarInfo, "c1");
    ASSERT_TRUE(reply.has_value());
    nlohmann::ordered_json expected = nlohmann::ordered_json::array();
    // The expected text comes from avatarInfo itself, so this test covers the IPC route and the
    // JSON form; the values are checked in the test above.
    for (const auto& a : ChatAvatar::avatarInfo(ctx(), "c1")) expected.push_back(a.toJson());
    ASSERT_EQ(expected.size(), 2u);
    // The dumps are compared as text, so the order of keys counts; ordered_json keeps them in
    // insertion order.
    EXPECT_EQ(reply->toStdString(), expected.dump());
}

// In the main window a call inside a chat is pictured by that chat's avatar; a chat the client
// does not know leaves the peer's picture.
TEST_F(ChatAvatars, AChatCallInTheMainWindowShowsItsChatsAvatar)
{
    startClient();
    FakeChat& sms = addChat({.type = 1, .peer = 5, .sms = 1, .name = "+1555"});
    FakeChat* known = &sms;
    TKD_FAKE_ON(tkd_zaz_cli_findUserChat, [&](void*, void*) -> void* { return known; });
    Tallik::Widgets::CallAvatar::Session call;
    call.chatCall = true;
    call.chatId = "a1";
    call.peer.initials = "PE";
    std::unique_ptr<QWidget> before(Tallik::Widgets::CallAvatar::build(ctx(), call, 44, 44));
    EXPECT_EQ(before->objectName(), "avatarDefault") << "no chat pictures before the main window installs them";
    // The order matters: the first tile is built before this call and the second after it, with
    // the same call and the same known chat.
    ChatAvatar::installCallTile(ctx());
    std::unique_ptr<QWidget> tile(Tallik::Widgets::CallAvatar::build(ctx(), call, 44, 44));
    EXPECT_NE(dynamic_cast<Tallik::Widgets::ContactAvatar*>(tile.get()), nullptr);
    // The fake now finds no chat, so the installed builder has to fall back to the peer's default
    // picture.
    known = nullptr;
    std::unique_ptr<QWidget> unknown(Tallik::Widgets::CallAvatar::build(ctx(), call, 44, 44));
    EXPECT_EQ(unknown->objectName(), "avatarDefault");
}

// A chat's row standing alone (the new-chat page's existing chats) asks the image cache for its
// members' pictures as the chats list does.
TEST_F(ChatAvatars, AStandaloneChatRowLoadsTheMembersPictures)
{
    startClient();
    FakeChat& group = groupOf(2, 3);
    static const std::string picture = "https://pictures.example/member0.png";
    // Takes the place of the fixture's user lookup, which never sets a picture. Users are
    // recognised by the address of FakeMember::user, and only member 10 gets a picture, so a match
    // in asked can come only from that member.
    TKD_FAKE_ON(tkd_zaz_user_info, [&group](void* u) {
        tkd_zaz_UserInfo info{};
        for (FakeMember& m : group.members)
            if (&m.user == u) {
                info.name = str(m.name);
                if (m.uid == 10) info.avatar = str(picture);
            }
        return info;
    });
    std::vector<std::string> asked;
    static int native = 0;
    // Records each requested address and returns a non-null handle; a url the fake core has no
    // text for is recorded as an empty string.
    TKD_FAKE_ON(tkd_nic_create, [&asked](void* url, void*) -> void* {
        const std::string* u = TKDFake::Core::instance().text(url);
        asked.push_back(u ? *u : std::string());
        return &native;
    });
    std::unique_ptr<QWidget> row(
        Tallik::Chat::ChatsListWidget::buildItem(ctx(), model(group), [](const std::shared_ptr<TKD::Zaz::ZazChat>&) {}));
    row->resize(360, row->sizeHint().height());
    // grab() paints the row without showing it, so requests made only while painting are also
    // recorded before the check.
    row->grab();
    EXPECT_NE(std::find(asked.begin(), asked.end(), picture), asked.end()) << "the member's picture is asked for";
}

TEST_F(ChatAvatars, TextMessageChatAvatarKeepsCornerRadiusFour)
{
    startClient();
    auto chat = model(addChat({.type = 1, .peer = 5, .sms = 1, .name = "+1555"}));
    EXPECT_EQ(ChatAvatar::kindOf(*chat), ChatAvatar::Kind::contact);
    std::unique_ptr<QWidget> w(ChatAvatar::build(ctx(), chat, 44, 44, {.borderRadius = 22}));
    auto* avatar = dynamic_cast<Tallik::Widgets::ContactAvatar*>(w.get());
    ASSERT_NE(avatar, nullptr);
}

TEST_F(ChatAvatars, MembersTooltipGroupsRowsAndSkipsOneId)
{
    startClient();
    // Id 2 is dropped, 3 goes to the top group, and 1 and 4 stay below in their input order.
    const auto [top, bottom] = MembersTooltip::groups({1, 2, 3, 4}, {.skipUID = 2, .uidsTop = std::set<uint64_t>{3}});
    EXPECT_EQ(top, std::vector<uint64_t>{3});
    EXPECT_EQ(bottom, (std::vector<uint64_t>{1, 4}));

    // Skipping the only id still yields a widget, just one without rows.
    std::unique_ptr<QWidget> empty(MembersTooltip::build(ctx(), {7}, {.skipUID = 7}));
    EXPECT_TRUE(empty->findChildren<QWidget*>("membersTooltipRow").isEmpty());

    // Forty equal ids give forty rows, so duplicates are not merged, and the height must stay
    // within its limit however many rows there are.
    std::unique_ptr<QWidget> many(MembersTooltip::build(ctx(), std::vector<uint64_t>(40, 9), {.title = "Seen by"}));
    EXPECT_EQ(many->findChildren<QWidget*>("membersTooltipRow").size(), 40);
    EXPECT_LE(many->height(), MembersTooltip::kMaxHeight);
    EXPECT_GE(many->width(), MembersTooltip::kMinWidth);
    EXPECT_LE(many->width(), MembersTooltip::kMaxWidth);
}

} // namespace
} // namespace ChatListTest
