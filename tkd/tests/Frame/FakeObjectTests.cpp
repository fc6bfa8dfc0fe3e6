#include "FakeFixture.h"
#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"

#include <memory>
#include <string>

namespace {

// A model over a native chat whose reference id lives in its twin.
struct ChatModel {
    ChatModel(TKD::UiContext& c, void* h) : ctx(c), handle(h) {}
    int getRefId() const { return ctx.zaz.chat_getRefId(TKDFake::Handle{handle}); }
    void setRefId(int id) { ctx.zaz.chat_setRefId(TKDFake::Handle{handle}, id); }
    TKD::UiContext& ctx;
    void* handle;
};

} // namespace

using FakeObjects = FakeFixture;

TEST_F(FakeObjects, TwinsKeepTheReferenceIdsOfAnInstanceList)
{
    TKD::UiContext ctx(1);
    TKD::FFIInstances<ChatModel> list;
    std::shared_ptr<ChatModel> models[3];
    for (auto& m : models) {
        m = std::make_shared<ChatModel>(ctx, fake().make<TKDFake::Chat>().handle());
        EXPECT_EQ(m->getRefId(), -1) << "a new twin has no index";
        m->setRefId(list.add(m));
    }
    list.remove(*models[0]);
    EXPECT_EQ(models[0]->getRefId(), -1);
    EXPECT_EQ(models[2]->getRefId(), 0);
    EXPECT_EQ(list.tryByRef(0), models[2]);
    EXPECT_EQ(fake().kindOf(models[1]->handle), "chat");
}

TEST_F(FakeObjects, CountReferencesAndKeepLinksPerObject)
{
    TKD::UiContext ctx(1);
    TKDFake::Contact& contact = fake().make<TKDFake::Contact>();
    EXPECT_EQ(ctx.zaz.cnt_addRef(contact.handle()), 2);
    EXPECT_EQ(ctx.zaz.cnt_release(contact.handle()), 1u);
    EXPECT_EQ(contact.refs, 1);

    TKDFake::Other& list = fake().make<TKDFake::Other>();
    tkd_zaz_ChatsListLink link{};
    link.context = 4;
    ctx.zaz.chl_setLink(list.handle(), &link);
    link.context = 5; // the fake keeps its own copy
    ASSERT_NE(list.linkAs<tkd_zaz_ChatsListLink>(), nullptr);
    EXPECT_EQ(list.linkAs<tkd_zaz_ChatsListLink>()->context, 4);
    EXPECT_EQ(list.linkAs<tkd_nic_Link>(), nullptr) << "another record's size";
}

TEST_F(FakeObjects, RecordsComeFromTheTestsFields)
{
    TKD::UiContext ctx(1);
    TKDFake::Message& msg = fake().make<TKDFake::Message>();
    msg.info.ts = (uint64_t(1700000000) << 32) | 3;
    msg.info.text = msg.view("hi you");
    msg.pieces = {{2, 1, 0}, {4, 3, 42}};
    msg.emoji = {{7, 0x1F600, 0}};
    msg.info.reactions = 1;
    const tkd_zaz_MsgInfo withRuns = ctx.zaz.msg_info(msg.handle(), 1);
    EXPECT_EQ(withRuns.ts, msg.info.ts);
    EXPECT_EQ(TKD::Tkd::str(withRuns.text), "hi you");
    ASSERT_EQ(withRuns.piecesCount, 2u);
    EXPECT_EQ(withRuns.pieces[1].value, 42u);
    EXPECT_EQ(ctx.zaz.msg_info(msg.handle(), 0).piecesCount, 0u);
    EXPECT_EQ(ctx.zaz.msg_emoji(msg.handle(), 0).code, 0x1F600u);
    EXPECT_EQ(ctx.zaz.msg_emoji(msg.handle(), 1).code, 0u) << "past the end: zeros";

    TKDFake::Meeting& meeting = fake().make<TKDFake::Meeting>();
    meeting.info.title = meeting.view("Standup");
    meeting.attendees = {{9, 2, 0}};
    EXPECT_EQ(TKD::Tkd::str(ctx.zaz.mo_info(meeting.handle()).title), "Standup");
    EXPECT_EQ(ctx.zaz.mo_attendeesCount(meeting.handle()), 1u);
    EXPECT_EQ(ctx.zaz.mo_attendee(meeting.handle(), 0).userId, 9u);

    TKDFake::User& user = fake().make<TKDFake::User>();
    user.info.name = user.view("Ann");
    EXPECT_EQ(TKD::Tkd::str(ctx.zaz.user_info(user.handle()).name), "Ann");
    EXPECT_EQ(TKD::Tkd::str(ctx.zaz.user_info(msg.handle()).name), "") << "a message is no user";
}

TEST_F(FakeObjects, ScriptsWinAndOtherHandlesKeepTheDefaults)
{
    TKD::UiContext ctx(1);
    TKDFake::Chat& chat = fake().make<TKDFake::Chat>();
    chat.refId = 3;
    int plain = 0;
    EXPECT_EQ(ctx.zaz.chat_getRefId(TKDFake::Handle{&plain}), 0);
    ctx.zaz.chat_setRefId(TKDFake::Handle{&plain}, 8);
    EXPECT_EQ(fake().count("tkd_zaz_chat_setRefId"), 1u);
    EXPECT_EQ(ctx.zaz.chat_getRefId(chat.handle()), 3);
    TKD_FAKE_ON(tkd_zaz_chat_getRefId, [](void*) { return 11; });
    EXPECT_EQ(ctx.zaz.chat_getRefId(chat.handle()), 11);
    tkd_zaz_chat* handle = chat.handle();
    fake().reset();
    EXPECT_EQ(fake().object(handle), nullptr) << "reset forgets the objects";
}
