// The notification entries: the class each message kind makes, and the views of the entries about
// a user, which follow that user by themselves and leave the users lists when they go.
#include "ChatPages/ChatPagesFixture.h"
#include "UiSupport/UiFixture.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Notifications/NMFromUserWidget.h"
#include "Tallik/Notifications/NMGroupInvite.h"
#include "Tallik/Notifications/NMMeetingInvite.h"
#include "Tallik/Notifications/NMMeetingRemove.h"
#include "Tallik/Notifications/NMMention.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace Tallik::Notifications;
using TKD::Zaz::ZazMsgType;

namespace {

// Messages are built by hand and the users come from the fixture. linkUsers() catches the
// callbacks that the users list hands over, and rename() and touch() fire onUserChanged through
// them, so both need linkUsers() to have run first.
class NotificationEntries : public ChatPages::ChatPagesFixture {
protected:
    // The id doubles as ts and as an age in seconds: message 1 is one second old, message 3 three
    // seconds, so a higher id is an older message. from goes to the user field of the kind's meta;
    // teamInvite and regular messages get no meta, so it has no effect on them.
    std::shared_ptr<TKD::Zaz::ZazMessage> message(ZazMsgType type, uint64_t from, uint64_t id = 1)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->type = type;
        m->ts = id;
        m->time = uint32_t(QDateTime::currentSecsSinceEpoch()) - uint32_t(id);
        if (type == ZazMsgType::mentionNotify) {
            TKD::Zaz::ZazMentionNotify mention;
            mention.fromUid = from;
            mention.fromName = "Someone";
            m->meta = mention;
        } else if (type == ZazMsgType::meetingInvite || type == ZazMsgType::meetingRemove) {
            TKD::Zaz::ZazMeetingInfo info;
            info.meetingId = 900;
            info.meetingTitle = "Roadmap";
            info.status = "pending";
            info.from = from;
            m->meta = info;
        } else if (type != ZazMsgType::teamInvite && type != ZazMsgType::regular) {
            // The remaining kinds, connectRequest included, share the hub meta: invite 11 to group
            // 30, with from as the subscription's user.
            TKD::Zaz::ZazHubMeta meta;
            meta.type = type;
            meta.inviteId = 11;
            meta.groupId = 30;
            meta.userSubscriptionId = from;
            m->meta = meta;
        }
        return m;
    }
    // The persona's users list, linked, its users made by the fixture.
    void linkUsers()
    {
        // The fakes go in before init(), the call during which the list hands over its link.
        // Installed afterwards they would miss setLink and leave m_link empty, which the closing
        // assertion catches.
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_list; });
        TKD_FAKE_ON(tkd_zaz_ul_setLink, [this](void*, const tkd_zaz_UsersListLink* l) { m_link = *l; });
        TKD_FAKE_ON(tkd_zaz_ul_needUser, [this](void*, uint64_t uid) -> void* { return userFor(uid); });
        auto& state = TKD::Zaz::ZazState::of(ctx());
        state.init(state.client()->handle());
        ASSERT_TRUE(m_link.onUserChanged);
    }
    // Plays the library's part in a change: the record is written first and the callback runs
    // second, because a listener finds the new name in the record once it is told.
    void rename(uint64_t uid, const char* name)
    {
        auto* user = userFor(uid);
        auto& native = *static_cast<TKDFake::User*>(TKDFake::Core::instance().object(user));
        native.info.name = native.view(name);
        m_link.onUserChanged(m_link.refId, user);
        QCoreApplication::processEvents();
        // processEvents() can leave widgets given to deleteLater() alive when no event loop runs
        // above it, so the deferred deletions are sent by hand. Otherwise a QPointer to a replaced
        // widget could still be set and a rebuild would go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The users list reports the user changed with nothing shown of it changed (its presence, say).
    void touch(uint64_t uid)
    {
        m_link.onUserChanged(m_link.refId, userFor(uid));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    size_t userListeners() { return ctx().single<TKD::Zaz::ZazUsersListState>().listeners2.size(); }

    tkd_zaz_UsersListLink m_link{};
    int m_list = 0;
};

// The views about a user under root (the widgets have no meta-object of their own).
std::vector<NMFromUserWidget*> fromUserViews(QWidget& root)
{
    // Views already replaced but still waiting for their deletion would otherwise be counted along
    // with the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto views = Tallik::Widgets::childrenOf<NMFromUserWidget>(root);
    return {views.begin(), views.end()};
}

// A null view, or one without a title, gives an empty string, so the caller's comparison fails and
// prints both values instead of dereferencing null.
QString titleOf(QWidget* view)
{
    auto* t = view ? Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(view, "notificationTitle") : nullptr;
    return t ? t->text() : QString();
}

} // namespace

TEST_F(NotificationEntries, EachMessageKindMakesTheEntryOfItsClass)
{
    const auto context = std::make_shared<NMContext>();
    struct Case {
        ZazMsgType kind;
        const char* entry;
    };
    const Case cases[] = {
        {ZazMsgType::mentionNotify, "NMMention"},       {ZazMsgType::meetingInvite, "NMMeetingInvite"},
        {ZazMsgType::meetingRemove, "NMMeetingRemove"}, {ZazMsgType::hubInvite, "NMGroupInvite"},
        {ZazMsgType::connectRequest, "NMGroupInvite"},  {ZazMsgType::teamInvite, "NMGroupInvite"},
        {ZazMsgType::regular, "NMGroupInvite"},
    };
    for (const Case& c : cases) {
        const auto entry = NotificationMessage::create(ctx(), message(c.kind, 44), context);
        const char* made = dynamic_cast<NMMention*>(entry.get())         ? "NMMention"
                           : dynamic_cast<NMMeetingInvite*>(entry.get()) ? "NMMeetingInvite"
                           : dynamic_cast<NMMeetingRemove*>(entry.get()) ? "NMMeetingRemove"
                           : dynamic_cast<NMGroupInvite*>(entry.get())   ? "NMGroupInvite"
                                                                         : "none";
        EXPECT_STREQ(made, c.entry) << int(c.kind);
        // The list sets flags by an entry's neighbours and day; an entry made by create() alone
        // starts with none.
        EXPECT_EQ(entry->flags(), 0);
        // The entries about a user show through the view that follows the user.
        std::unique_ptr<QWidget> view(entry->buildWidget());
        // Both casts must agree, which rules out a user entry with a plain view as well as a group
        // entry with a following one. The view has no parent, so the unique_ptr deletes it, ahead
        // of the entry declared before it.
        EXPECT_EQ(dynamic_cast<NMFromUserWidget*>(view.get()) != nullptr,
                  dynamic_cast<NMFromUser*>(entry.get()) != nullptr)
            << int(c.kind);
    }
}

TEST_F(NotificationEntries, AnEntryAboutAUserRebuildsAloneWhenItsUserChanges)
{
    linkUsers();
    NotificationList list(ctx(), nullptr);
    // The hubInvite makes a group entry, so three messages give two views about a user; the third
    // shows whether the rest of the list is left alone.
    list.setMessages({message(ZazMsgType::meetingInvite, 44, 1), message(ZazMsgType::mentionNotify, 45, 2),
                      message(ZazMsgType::hubInvite, 46, 3)});
    list.resize(NotificationList::kWidth, 400);
    list.show();
    QCoreApplication::processEvents();
    const auto views = fromUserViews(list);
    ASSERT_EQ(views.size(), 2u);
    NMFromUserWidget* meeting = views[0]->user()->handle() == userFor(44) ? views[0] : views[1];
    NMFromUserWidget* mention = meeting == views[0] ? views[1] : views[0];
    ASSERT_EQ(mention->user()->handle(), userFor(45));
    // A QPointer turns null when its widget is deleted, so this title and the avatar below still
    // being set after the rename proves that neither was rebuilt. Group entries call their avatar
    // notificationAvatar, user entries notificationFromUserAvatar, so the lookup below finds the
    // hub invitation's.
    QPointer<QWidget> mentionTitle = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(mention, "notificationTitle");
    QPointer<QWidget> groupAvatar = list.findChild<QWidget*>("notificationAvatar");
    ASSERT_TRUE(mentionTitle && groupAvatar);
    const QPointer<NMFromUserWidget> meetingView = meeting;

    rename(44, "Ann Lee");
    ASSERT_TRUE(meetingView) << "the entry's own view stays";
    EXPECT_EQ(titleOf(meeting), "Ann Lee");
    EXPECT_TRUE(mentionTitle) << "another user's entry is not rebuilt";
    EXPECT_TRUE(groupAvatar) << "nor is the list";
    EXPECT_NE(titleOf(mention), "Ann Lee");
}

TEST_F(NotificationEntries, AnEntrysViewListensToTheUsersListsUntilItIsDisposed)
{
    linkUsers();
    // Taken after linking, so that listeners which linking itself adds belong to the baseline and
    // the later counts show the list's views alone.
    const size_t before = userListeners();
    auto list = std::make_unique<NotificationList>(ctx(), nullptr);
    list->setMessages({message(ZazMsgType::meetingRemove, 44, 1), message(ZazMsgType::hubInvite, 46, 2)});
    const auto views = fromUserViews(*list);
    ASSERT_EQ(views.size(), 1u);
    NMFromUserWidget* view = views[0];
    const auto& listeners = ctx().single<TKD::Zaz::ZazUsersListState>().listeners2;
    EXPECT_TRUE(listeners.contains(view));
    EXPECT_EQ(userListeners(), before + 1);
    // The views a list makes anew (its messages are others now) leave as they go.
    list->setMessages({message(ZazMsgType::meetingRemove, 44, 3), message(ZazMsgType::hubInvite, 46, 4)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(listeners.contains(view));
    // The old view has left and its successor has joined. A view that stayed registered would make
    // this before + 2.
    EXPECT_EQ(userListeners(), before + 1);
    list.reset();
    // Destroying the list takes its view out at once, with no event processing in between.
    EXPECT_EQ(userListeners(), before);
}

TEST_F(NotificationEntries, AUserChangeThatShowsTheSameKeepsThePressedButton)
{
    linkUsers();
    int sent = 0;
    // Answers are counted here in place of being sent, so sent tells how many clicks got through.
    NMMeetingInvite::answers(ctx()).send = [&](bool, uint64_t, auto, auto) { ++sent; };
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    list.setMessages({message(ZazMsgType::meetingInvite, 44, 1)});
    list.resize(NotificationList::kWidth, 400);
    list.show();
    QCoreApplication::processEvents();
    const QPointer<QWidget> accept = list.findChild<QWidget*>("notification.Accept");
    const QPointer<QWidget> title = list.findChild<QWidget*>("notificationTitle");
    ASSERT_TRUE(accept && title);

    // The press and its release straddle the user's change: the click still lands.
    QTest::mousePress(accept, Qt::LeftButton, {}, accept->rect().center());
    // touch() also sends the deferred deletions: had the entry been rebuilt, accept would be null
    // by now and the release would have no button to go to.
    touch(44);
    ASSERT_TRUE(accept) << "the entry was built again under the press";
    EXPECT_TRUE(title);
    QTest::mouseRelease(accept, Qt::LeftButton, {}, accept->rect().center());
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(NMMeetingInvite::answers(ctx()).pendingMap.count(1));
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(list, "notifications-user-touched");

    // A new name is shown: the entry is built again.
    rename(44, "Ann Lee");
    // The invitation has been answered by now, and the title widget is expected to be replaced. In
    // the next test the rename comes while Accept is still held, and there the button has to
    // survive.
    EXPECT_FALSE(title);
    EXPECT_EQ(titleOf(fromUserViews(list).at(0)), "Ann Lee");
}

// The user's name arriving while the entry shows: the title (and a mention's sentence, once the
// user is resolved) take it in place and the avatar is drawn anew, so a press on Accept that
// straddles it still lands.
TEST_F(NotificationEntries, ANewNameOfTheUserIsWrittenInPlaceUnderAPressedButton)
{
    linkUsers();
    int sent = 0;
    NMMeetingInvite::answers(ctx()).send = [&](bool, uint64_t, auto, auto) { ++sent; };
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    list.setMessages({message(ZazMsgType::meetingInvite, 44, 1), message(ZazMsgType::mentionNotify, 45, 2)});
    list.resize(NotificationList::kWidth, 400);
    list.show();
    QCoreApplication::processEvents();
    const auto views = fromUserViews(list);
    ASSERT_EQ(views.size(), 2u);
    const QPointer<NMFromUserWidget> meeting = views[0]->user()->handle() == userFor(44) ? views[0] : views[1];
    const QPointer<NMFromUserWidget> mention = meeting == views[0] ? views[1] : views[0];
    const QPointer<QWidget> accept = list.findChild<QWidget*>("notification.Accept");
    QPointer<QLabel> sentence = mention->findChild<QLabel*>("notificationText");
    ASSERT_TRUE(accept && sentence);
    // "Someone" is the fromName that message() puts in; it shows although the view already has
    // user 45.
    EXPECT_EQ(titleOf(mention), "Someone") << "the mention's own name until the user is resolved";

    QTest::mousePress(accept, Qt::LeftButton, {}, accept->rect().center());
    rename(44, "Ann Lee");
    ASSERT_TRUE(accept) << "the entry was built again under the press";
    EXPECT_EQ(titleOf(meeting), "Ann Lee");
    QTest::mouseRelease(accept, Qt::LeftButton, {}, accept->rect().center());
    EXPECT_EQ(sent, 1) << "the held Accept answered";

    const QPointer<QWidget> picture = mention->findChild<QWidget*>("notificationFromUserAvatar");
    ASSERT_TRUE(picture);
    auto& native = *static_cast<TKDFake::User*>(TKDFake::Core::instance().object(userFor(45)));
    // The flag is set before rename() fires the callback, so a single change notice brings the
    // view both the flag and the new name.
    native.info.flags |= 2;
    rename(45, "Bo Park");
    ASSERT_TRUE(mention && sentence) << "the mention's entry was built again";
    EXPECT_FALSE(picture) << "the avatar is drawn anew for the changed user";
    EXPECT_TRUE(mention->findChild<QWidget*>("notificationFromUserAvatar"));
    EXPECT_EQ(titleOf(mention), "Bo Park");
    // The sentence is read through its accessible name. The two spaces after the user's name
    // belong to the expected text, and what follows the opening quote is left unchecked.
    EXPECT_TRUE(sentence->accessibleName().startsWith("User Bo Park  mentioned you in '"))
        << sentence->accessibleName().toStdString();
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(list, "notifications-renamed-in-place");
}

TEST_F(NotificationEntries, AKeptMentionGoesOnSeekingItsMessageAtEachListRedraw)
{
    int chat = 0;
    // ref starts at -1 and takes the id that is set on the chat. getRefId and chatWithId both give
    // it back, so a lookup by any chat id, "c1" here, leads to the one chat held by model.
    int32_t ref = -1;
    int loading = 0;
    uint32_t held = 0;
    TKD_FAKE_ON(tkd_zaz_chat_setRefId, [&ref](void*, int32_t id) { ref = id; });
    TKD_FAKE_ON(tkd_zaz_chat_getRefId, [&ref](void*) { return ref; });
    TKD_FAKE_ON(tkd_zaz_chat_historySize, [&held](void*) { return held; });
    TKD_FAKE_ON(tkd_zaz_chat_isHaveLoadHistoryRequest, [&loading](void*) { return loading; });
    const auto model = TKD::Zaz::ZazChat::byImpl(ctx(), TKDFake::Handle{&chat});
    TKD_FAKE_ON(tkd_zaz_chl_chatWithId, [&ref](void*, void*) { return ref; });
    auto mention = message(ZazMsgType::mentionNotify, 45, 2);
    // message() leaves chat and msgId unset, so the meta is copied out, given a message to look
    // for and put back.
    auto meta = std::get<TKD::Zaz::ZazMentionNotify>(mention->meta);
    meta.chat = "c1";
    meta.msgId = 77;
    mention->meta = meta;
    auto asks = [] {
        int n = 0;
        // Counts the recorded requests whose second argument is 250; a request with another value
        // there is left out.
        for (const auto& c : fake().calls()) n += c.name == "tkd_zaz_chat_tryLoadMoreMessages" && c.args.at(1) == "250";
        return n;
    };
    NotificationList list(ctx(), nullptr);
    list.setMessages({mention});
    list.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(asks(), 1) << "the first build asks for older messages";
    QPointer<QWidget> view = Tallik::Widgets::childOf<NMFromUserWidget>(&list);
    // Each redraw of the list asks again while the message is missing, the chat holds fewer than
    // 1000 and loads none; the view stays.
    struct Case {
        int loading;
        uint32_t held;
        int more;
    };
    // With 250 held and nothing loading, one more request is due. The same 250 while a load is
    // running gives none, and neither does 1000, which is no longer below the limit. The calls add
    // up over the cases, so each case is measured by its difference.
    for (const Case& c : {Case{0, 250, 1}, Case{1, 250, 0}, Case{0, 1000, 0}}) {
        loading = c.loading;
        held = c.held;
        const int before = asks();
        list.rebuild();
        EXPECT_EQ(asks() - before, c.more) << c.loading << " " << c.held;
        EXPECT_TRUE(view) << "the mention's view is kept";
    }
}
