// The avatars of users, contacts, groups and calls: the conference rule, status dots, and
// rebuilding on their model's events.
#include "AvatarFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Avatars/AvatarStack.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Avatars/GroupAvatar.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"
#include "Tallik/Widgets/Badges/StatusDot.h"

#include <QPointer>

using namespace Tallik::Widgets;
using TKD::TkdAvatarInfo;
using TKD::Zaz::ZazContact;

namespace {

using ModelAvatars = AvatarFixture;

// Participants named by letters; "me" is call id 100.
std::vector<CallAvatar::Participant> people(const std::string& names)
{
    // The counter moves on for '*' as well, so a letter after me skips a number: "a*b" gives call
    // ids 1, 100 and 3. The call id and the user id are equal for everyone but me, who has call id
    // 100 and user id 99.
    std::vector<CallAvatar::Participant> out;
    uint64_t id = 1;
    for (char c : names) {
        CallAvatar::Participant p;
        p.callId = c == '*' ? 100 : id;
        p.userId = c == '*' ? 99 : id;
        // Each letter gets the second word X, so its initials are two letters ("a" becomes "a X",
        // shown as AX) and cannot be mixed up with MS, which stands for me.
        p.displayName = c == '*' ? "Me Self" : QString(QChar(c)) + " X";
        ++id;
        out.push_back(p);
    }
    return out;
}

// The entries as text: initials, "+N" for the placeholder.
std::string text(const std::vector<TkdAvatarInfo>& entries)
{
    std::string s;
    for (const auto& e : entries) {
        if (!s.empty()) s += " ";
        // Only an entry with no picture address and a count above zero reads as "+N"; an entry
        // that has an address is written by its initials even if it also carries a count.
        s += e.url.isEmpty() && e.plus > 0 ? "+" + std::to_string(e.plus) : e.initials.toStdString();
    }
    return s;
}

// A group call whose own call id is 100, with one other participant (call and user id 1).
TKDFake::CallBridge::FakeCall& groupCall(TKDFake::CallBridge::CallWorld& world, tkd_csb_ParticipantInfo& other)
{
    // The session's own call id is set to 100, so the participant with call id 1 counts as
    // somebody else. Tests go on using `other`: they change its call id and push it again, while
    // its user id stays 1.
    TKDFake::CallBridge::FakeCall& native = world.make(7, 70, TKD::TkdCallSessionImpl::kGroupCall);
    native.state.voipSessionId = 100;
    other = {};
    other.callId = 1;
    other.userId = 1;
    native.participants = {other};
    return native;
}

// Looks for either of the two object names a dot may carry. findChild searches the descendants at
// any depth but not the avatar itself, so a dot passed in directly would not be found.
bool hasDot(QWidget* avatar)
{
    return avatar->findChild<QWidget*>("statusDot") || avatar->findChild<QWidget*>("userStatus");
}

} // namespace

// Runs the table of expected tiles through conferenceEntries. At most four entries come out; when
// a placeholder is needed it takes the fourth place, and its number is the participants minus the
// three shown: "abcde*" has six, so +3.
TEST_F(ModelAvatars, ConferenceRule)
{
    struct Case {
        const char* names; // '*' is me
        uint64_t me;
        const char* entries;
    } cases[] = {
        {"*a", 100, "AX MS"}, // me and one other: the other, then me
        {"a*", 100, "AX MS"},
        {"abcd*", 100, "AX BX CX +2"},  // me last among four others: three and +2
        {"*abcd", 100, "AX BX CX DX"},  // me first: the fourth is the last participant
        {"abcde*", 100, "AX BX CX +3"}, // five others: +3 counts me among the hidden
        {"abc*", 100, "AX BX CX MS"},
        {"abcd*", 0, "AX BX CX +2"}, // own id unknown: everyone is another
        {"*a", 0, "MS AX"},
        {"", 100, ""},
    };
    // The message prints my call id next to the names because "abcd*" and "*a" each occur twice,
    // once with 100 and once with 0.
    for (const Case& c : cases)
        EXPECT_EQ(text(CallAvatar::conferenceEntries(people(c.names), c.me)), c.entries) << c.names << " " << c.me;
}

TEST_F(ModelAvatars, ConferenceTilesAndItsEdges)
{
    CallAvatar::Session s;
    s.conference = true;
    s.me = 100;
    // The peer is marked as a service user on purpose: without that, the check below for a missing
    // ring would pass for any peer.
    s.peer.initials = "GR";
    s.peer.isTallik = true;
    // No participants: the peer without the service-user ring; a dual tile is 3 px larger.
    std::unique_ptr<QWidget> none(CallAvatar::build(ctx(), s, 40, 40));
    EXPECT_EQ(none->objectName(), "avatarDefault");
    EXPECT_EQ(none->size(), QSize(43, 43));
    // Pixel (0, 21) is the middle of the left edge of the 43 px tile, where a ring would be
    // visible. The rounded corners would prove nothing.
    EXPECT_FALSE(near(shot(none.get()).pixel(0, 21), Avatar2::kRingColor, 30));
    s.participants = people("abcd*");
    std::unique_ptr<QWidget> grid(CallAvatar::build(ctx(), s, 39, 39));
    EXPECT_EQ(grid->objectName(), "avatarGrid");
    // Five participants less the three shown give +2. The pointer is asserted before use because
    // the next lines read through it.
    const QWidget* plus = grid->findChild<QWidget*>("avatarPlus");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->accessibleName(), "+2");
    // Two cells of 19 px and a 1 px gap fill the 39 px side, which is why this size is asked for
    // instead of 40.
    EXPECT_EQ(plus->size(), QSize(19, 19));
    // '*' comes first, so cutting the list to one entry leaves me and drops the other. The call
    // then gets the single 43 px tile, as it does with no participants.
    s.participants = people("*a");
    s.participants.resize(1); // only me
    std::unique_ptr<QWidget> one(CallAvatar::build(ctx(), s, 40, 40));
    EXPECT_EQ(one->size(), QSize(43, 43));
}

TEST_F(ModelAvatars, ChatCallShowsThePeerUntilTheDescriptionsArrive)
{
    // chatAvatars is left unset for the first build, so the peer is the only thing to show. The
    // second build uses the same session with nothing but the list added.
    CallAvatar::Session s;
    s.chatCall = true;
    s.peer.initials = "PE";
    std::unique_ptr<QWidget> before(CallAvatar::build(ctx(), s, 40, 40, 4, AvatarBorderType::none));
    EXPECT_EQ(before->objectName(), "avatarDefault");
    TkdAvatarInfo a, b, more;
    a.initials = "A";
    b.initials = "B";
    // This entry has a count and no initials, which makes it the placeholder. The count is shown
    // as given and not worked out from the list: three entries, yet "+4".
    more.plus = 4;
    s.chatAvatars = QList<TkdAvatarInfo>{a, b, more};
    std::unique_ptr<QWidget> after(CallAvatar::build(ctx(), s, 39, 39, 4, AvatarBorderType::none));
    EXPECT_EQ(after->objectName(), "avatarGrid");
    EXPECT_EQ(after->findChild<QWidget*>("avatarPlus")->accessibleName(), "+4");
}

TEST_F(ModelAvatars, UserAvatarDotOnlyWhilePresenceIsKnown)
{
    users[3] = FakeUser{1, "Ann Lee", "", 1};
    // Bob has the same status as Ann and differs in the first field, the flags, so his missing dot
    // comes from unknown presence and not from the status value.
    users[4] = FakeUser{0, "Bob", "", 1};
    startClient();
    UserAvatar::Options o;
    std::unique_ptr<QWidget> known(UserAvatar::build(ctx(), userOf(3), 40, 40, o));
    // With a dot the result is an AvatarStack, which is larger than the tile because the dot hangs
    // over its corner.
    EXPECT_NE(dynamic_cast<AvatarStack*>(known.get()), nullptr);
    EXPECT_EQ(known->size(), QSize(47, 47)); // dual 43 and the 4 px overhang
    std::unique_ptr<QWidget> unknown(UserAvatar::build(ctx(), userOf(4), 40, 40, o));
    EXPECT_FALSE(hasDot(unknown.get()));
    // The same options and the same user as in the first case, so only showStatus can be what
    // takes the dot away.
    o.showStatus = false;
    std::unique_ptr<QWidget> hidden(UserAvatar::build(ctx(), userOf(3), 40, 40, o));
    EXPECT_FALSE(hasDot(hidden.get()));
}

TEST_F(ModelAvatars, ContactAvatarDotOnlyForAServiceUserWithKnownPresence)
{
    users[3] = FakeUser{1, "Ann Lee", "", 1};
    startClient();
    // Makes a contact from plain fields, with no native contact behind it. Both contacts below
    // have the same name, so the user id is all that tells them apart.
    auto contactOf = [&](uint64_t uid) {
        ZazContact::SyntheticFields f;
        f.userId = uid;
        f.displayName = "Ann Lee";
        return ZazContact::synthetic(ctx(), f);
    };
    ContactAvatar::Options o;
    // The phone contact is told by bit 56 of its user id, set above the number itself. The cast to
    // 64 bits is needed: shifting a plain int by 56 is undefined.
    std::unique_ptr<QWidget> phone(ContactAvatar::build(ctx(), contactOf(uint64_t(1) << 56 | 5550100), 40, 40, o));
    EXPECT_FALSE(hasDot(phone.get()));
    // 43 is the 40 px asked for plus 3 for the dual tile; a dot would have added 4 px more.
    EXPECT_EQ(phone->size(), QSize(43, 43));
    // A service user without a native user: presence not known, no dot.
    std::unique_ptr<QWidget> service(ContactAvatar::build(ctx(), contactOf(3), 40, 40, o));
    EXPECT_FALSE(hasDot(service.get()));
}

TEST_F(ModelAvatars, GroupAvatarAlwaysRoundsByFour)
{
    // The address of a local variable serves as the native list handle. It is declared first so
    // that it outlives the list and the avatar made from it.
    int list = 0;
    auto users = TKD::Zaz::ZazUsersList::fromImpl(ctx(), TKDFake::Handle{&list});
    GroupAvatar group(ctx(), users, 77, 40, 40, AvatarBorderType::none);
    const QImage image = shot(&group);
    // With a radius of 4 the corner circle is centred at (4, 4). The middle of pixel (0, 0) is
    // about 4.9 away, outside it; the middle of (2, 2) is about 2.1 away, inside. A radius of 16
    // would leave both transparent.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 80);
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 255);
    EXPECT_EQ(group.size(), QSize(40, 40));
}

TEST_F(ModelAvatars, GroupAvatarPicksItsDefaultPictureByTheGroupRecordsUserId)
{
    // The fakes below capture `record` and `name` by reference, and the returned contact points
    // into the characters of `name`. Both must therefore live until the end of the test.
    int list = 0, record = 0;
    const std::string name = "Design team";
    TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [&record](void*, uint64_t) -> void* { return &record; });
    // The record's user id chooses the gradient; its extra word (5 here) does not.
    TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [&name](void*, void*) {
        tkd_zaz_ContactInfo info{};
        info.userId = 3;
        info.extra = 5;
        info.firstName = tkd_EString{name.c_str(), int32_t(name.size()), 0};
        return info;
    });
    auto users = TKD::Zaz::ZazUsersList::fromImpl(ctx(), TKDFake::Handle{&list});
    GroupAvatar group(ctx(), users, 77, 40, 40, AvatarBorderType::none);
    const QImage image = shot(&group);
    save(image, "group-avatar");
    // Draws the group's own avatar info again with just the default index replaced. Name,
    // initials, icon and size stay equal, so two such tiles differ by their gradient alone.
    const auto tile = [&](int64_t index) {
        TkdAvatarInfo info = users->groupInfo(77).avatarInfo();
        info.defaultIndex = index;
        Avatar2::Style style;
        style.icon = Avatar2::kUsersIcon;
        std::unique_ptr<QWidget> w(Avatar2::buildWidget(ctx(), info, 40, 40, style));
        return shot(w.get());
    };
    // A check on the set-up: the record's user id 3 must have arrived as the default index before
    // the pictures are compared.
    ASSERT_EQ(users->groupInfo(77).avatarInfo().defaultIndex, 3);
    const QPoint at(6, 34); // inside the rounded corner, clear of the initials
    // The two gradients have to be clearly apart at this pixel. If they were within the tolerance
    // of 8, the last check would also pass for the wrong index.
    ASSERT_FALSE(near(tile(3).pixel(at), tile(5).pixel(at), 8));
    EXPECT_TRUE(near(image.pixel(at), tile(3).pixel(at), 8));
}

TEST_F(ModelAvatars, ControlsRebuildOnTheirOwnEventsOnlyWhileShown)
{
    users[3] = FakeUser{1, "Ann Lee", "", 1};
    startClient();
    UserAvatar avatar(ctx(), userOf(3), 40, 40, UserAvatar::Options{});
    // The constructor makes the first build, before the control is ever shown.
    EXPECT_EQ(avatar.builds(), 1);
    avatar.onUserChanged(TKDFake::Handle{&users[4]});
    EXPECT_EQ(avatar.builds(), 1);
    // The change is kept while the control is hidden and made good by show(), which takes the
    // count from 1 to 2. Nothing about the user is different here, so builds() counts passes and
    // not visible changes.
    avatar.onUserChanged(TKDFake::Handle{&users[3]}); // hidden: on the next show
    EXPECT_EQ(avatar.builds(), 1);
    avatar.show();
    EXPECT_EQ(avatar.builds(), 2);
    users[3].name = "Zed";
    avatar.onUserChanged(TKDFake::Handle{&users[3]});
    EXPECT_EQ(avatar.builds(), 3);

    int list = 0;
    GroupAvatar group(ctx(), TKD::Zaz::ZazUsersList::fromImpl(ctx(), TKDFake::Handle{&list}), 77, 40, 40);
    group.show();
    // Group 78 is not the one this avatar was made for, so its event is ignored; 77 is.
    group.onGroupInfoChanged(78);
    EXPECT_EQ(group.builds(), 1);
    group.onGroupInfoChanged(77);
    EXPECT_EQ(group.builds(), 2);
}

TEST_F(ModelAvatars, ControlsKeepTheirPictureWhileTheyWouldShowTheSame)
{
    users[3] = FakeUser{TKD::Zaz::ZazUser::kPresenceKnown, "Ann Lee", "https://example.invalid/ann.png", 1};
    startClient();
    UserAvatar avatar(ctx(), userOf(3), 40, 40, UserAvatar::Options{});
    avatar.show();
    // A QPointer turns null when its widget is deleted. This lets the test tell a kept tile from a
    // new one that happens to be given the same address.
    const QPointer<QWidget> tile = avatar.tile();
    ASSERT_TRUE(tile && tile->findChild<QWidget*>("avatarPicture"));
    const QPointer<StatusDot> dot = tile->findChild<StatusDot*>("statusDot");
    ASSERT_TRUE(dot);
    const QColor active = dot->color();
    // A presence change: the picture (its download and fade-in) stays, the dot recolours in place.
    users[3].status = 5;
    avatar.onUserChanged(TKDFake::Handle{&users[3]});
    EXPECT_EQ(avatar.tile(), tile.data());
    // Still set, so the StatusDot object itself survived the change and only its colour is new.
    ASSERT_TRUE(dot);
    EXPECT_NE(dot->color(), active);
    EXPECT_EQ(dot->color(), UserStatus::statusColor(ctx(), *userOf(3)));
    save(shot(&avatar), "user-avatar-presence-in-place");
    // A new name changes the initials: a new tile.
    users[3].name = "Zed";
    avatar.onUserChanged(TKDFake::Handle{&users[3]});
    EXPECT_NE(avatar.tile(), tile.data());

    // A call's tile stays while its participants show alike, and follows a new one.
    TKDFake::CallBridge::CallWorld world;
    tkd_csb_ParticipantInfo other{};
    TKDFake::CallBridge::FakeCall& native = groupCall(world, other);
    CallAvatar call(ctx(), TKD::TkdCallSessionImpl::fromPtr(ctx(), native.handle()), 40, 40);
    call.show();
    const QPointer<QWidget> callTile = call.tile();
    // Nothing in the call has changed when this event is fired, so the pass it causes must leave
    // the tile as it is.
    native.link()->onSessionInfoChanged(native.index());
    EXPECT_EQ(call.tile(), callTile.data());
    other.callId = 2;
    // Pushed before the event is fired, so the pass that the event starts already finds two
    // participants.
    native.participants.push_back(other);
    native.link()->onParticipantAdded(native.index(), 2, nullptr);
    EXPECT_NE(call.tile(), callTile.data());
}

TEST_F(ModelAvatars, ContactAvatarFollowsTheListOfItsLatestConfiguration)
{
    // Both lists report the same contact handle. Whether the avatar reacts therefore depends only
    // on which list it is listening to.
    int native = 0;
    auto contact = std::make_shared<ZazContact>(ctx(), TKDFake::Handle{&native});
    auto a = std::make_shared<TKD::Zaz::ZazAContactsList>(ctx());
    auto b = std::make_shared<TKD::Zaz::ZazAContactsList>(ctx());
    ContactAvatar avatar(ctx(), a, contact, 40, 40, ContactAvatar::Options{});
    avatar.show();
    a->onContactChanged(TKDFake::Handle{&native});
    EXPECT_EQ(avatar.builds(), 2);
    a->onContactAdded(TKDFake::Handle{&native}); // only changes count
    EXPECT_EQ(avatar.builds(), 2);
    // setConfig builds once by itself, 2 to 3, and moves the avatar from list a to list b; the
    // next event of a must leave the count alone.
    avatar.setConfig(b, contact);
    EXPECT_EQ(avatar.builds(), 3);
    a->onContactChanged(TKDFake::Handle{&native});
    EXPECT_EQ(avatar.builds(), 3);
    b->onContactChanged(TKDFake::Handle{&native});
    EXPECT_EQ(avatar.builds(), 4);
    avatar.setConfig(b, contact); // the same list: still one participant
    b->onContactChanged(TKDFake::Handle{&native});
    // setConfig makes it 5 and the one event makes it 6. If the avatar had been added to list b a
    // second time, the event would reach it twice and give 7.
    EXPECT_EQ(avatar.builds(), 6);
}

TEST_F(ModelAvatars, CallAvatarFollowsItsSession)
{
    TKDFake::CallBridge::CallWorld world;
    tkd_csb_ParticipantInfo other{};
    TKDFake::CallBridge::FakeCall& native = groupCall(world, other);
    auto session = TKD::TkdCallSessionImpl::fromPtr(ctx(), native.handle());
    CallAvatar avatar(ctx(), session, 40, 40);
    // One other participant is shown as a single tile; the grid comes with the second.
    EXPECT_EQ(avatar.tile()->objectName(), "avatarDefault");
    // Hidden: the new participant shows on the next show.
    other.callId = 2;
    native.participants.push_back(other);
    native.link()->onParticipantAdded(native.index(), 2, nullptr);
    EXPECT_EQ(avatar.builds(), 1);
    avatar.show();
    EXPECT_EQ(avatar.builds(), 2);
    EXPECT_EQ(avatar.tile()->objectName(), "avatarGrid");
    save(shot(&avatar), "call-avatar-two");

    struct Case {
        const char* event;
        std::function<void()> fire;
        bool rebuilds;
    };
    const std::vector<Case> cases{
        {"participant removed", [&] { native.link()->onParticipantRemoved(native.index(), 2, nullptr); }, true},
        {"participant changed", [&] { native.link()->onParticipantInfoChanged(native.index(), 1, nullptr); }, true},
        {"session info", [&] { native.link()->onSessionInfoChanged(native.index()); }, true},
        {"session state", [&] { native.link()->onSessionStateChanged(native.index()); }, false},
    };
    for (const Case& c : cases) {
        // The count is read anew for each case, so a failure in one event does not carry over to
        // those after it.
        const int before = avatar.builds();
        c.fire();
        EXPECT_EQ(avatar.builds(), before + (c.rebuilds ? 1 : 0)) << c.event;
    }

    // A new session: the old one's events no longer reach it.
    TKDFake::CallBridge::FakeCall& next = world.make(8, 80);
    avatar.setSession(TKD::TkdCallSessionImpl::fromPtr(ctx(), next.handle()));
    // Taken after setSession, so that a build made by the switch itself is not counted against the
    // events that follow.
    const int builds = avatar.builds();
    native.link()->onSessionInfoChanged(native.index());
    EXPECT_EQ(avatar.builds(), builds);
    next.link()->onSessionInfoChanged(next.index());
    EXPECT_EQ(avatar.builds(), builds + 1);
}

TEST_F(ModelAvatars, CallAvatarShowsTheChatDescriptionsItsSessionHolds)
{
    TKDFake::CallBridge::CallWorld world;
    TKDFake::CallBridge::FakeCall& native = world.make(7, 70);
    native.peerNumber = "chat:0badc0de";
    // Answers yes for any call. The fake has to be in place before the session and its avatar are
    // made, because the first build already depends on it.
    TKD_FAKE_ON(tkd_csb_isChatCall, [](void*) { return int32_t(1); });
    auto session = TKD::TkdCallSessionImpl::fromPtr(ctx(), native.handle());
    CallAvatar avatar(ctx(), session, 39, 39);
    avatar.show();
    EXPECT_EQ(avatar.tile()->objectName(), "avatarDefault"); // the peer until the descriptions arrive
    TkdAvatarInfo a, b;
    a.initials = "A";
    b.initials = "B";
    session->setChatAvatars({a, b}); // as a secondary window stores the main window's answer
    // Fired after the list is stored, so that the pass it starts reads the two descriptions and
    // turns the single tile into a grid.
    native.link()->onSessionInfoChanged(native.index());
    EXPECT_EQ(avatar.tile()->objectName(), "avatarGrid");
    save(shot(&avatar), "call-avatar-chat");
}
