#pragma once
// A UI context on a manual clock over the fake core, whose chats, members and messages are plain
// test objects behind their handles.
#include "../Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazChatsList.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeChat {
    int32_t refId = -1;
    int32_t type = 2;
    uint32_t position = 0;
    uint32_t unread = 0;
    uint64_t me = 1;
    uint64_t peer = 0;
    int32_t muted = 0;
    int32_t sms = 0;
    int32_t readTs = 0; // isTSReaded answer
    std::string cid = "cid";
};

struct FakeMember {
    uint64_t uid = 0;
    std::string name;
    FakeMember* next = nullptr;
    int user = 0;        // its address is the native user
    bool noUser = false; // the member has no native user
};

struct FakeChatMessage {
    uint64_t ts = 0;
    uint64_t from = 0;
    std::string text;
    std::vector<tkd_zaz_TextPiece> pieces;
};

class ChatsFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        auto clock = std::make_unique<TKD::ManualScheduler>();
        scheduler = clock.get();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(clock));
        ctx->start();
        TKD_FAKE_ON(tkd_zaz_chl_setLink, [this](void*, const tkd_zaz_ChatsListLink* l) { link = *l; });
        TKD_FAKE_ON(tkd_zaz_chat_getRefId, [](void* c) { return static_cast<FakeChat*>(c)->refId; });
        TKD_FAKE_ON(tkd_zaz_chat_setRefId, [](void* c, int32_t id) { static_cast<FakeChat*>(c)->refId = id; });
        TKD_FAKE_ON(tkd_zaz_chat_type, [](void* c) { return static_cast<FakeChat*>(c)->type; });
        TKD_FAKE_ON(tkd_zaz_chat_isSMS, [](void* c) { return static_cast<FakeChat*>(c)->sms; });
        TKD_FAKE_ON(tkd_zaz_chat_position, [](void* c) { return static_cast<FakeChat*>(c)->position; });
        TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [](void* c) { return static_cast<FakeChat*>(c)->unread; });
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void* c) { return static_cast<FakeChat*>(c)->me; });
        TKD_FAKE_ON(tkd_zaz_chat_peerUID, [](void* c) { return static_cast<FakeChat*>(c)->peer; });
        TKD_FAKE_ON(tkd_zaz_chat_isMuted, [](void* c) { return static_cast<FakeChat*>(c)->muted; });
        TKD_FAKE_ON(tkd_zaz_chat_isTSReaded, [](void* c, uint64_t) { return static_cast<FakeChat*>(c)->readTs; });
        TKD_FAKE_ON(tkd_zaz_chat_myCID, [](void* c, void*) {
            const std::string& s = static_cast<FakeChat*>(c)->cid;
            return tkd_EString{s.data(), static_cast<int32_t>(s.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_chm_next, [](void* m) -> void* { return static_cast<FakeMember*>(m)->next; });
        TKD_FAKE_ON(tkd_zaz_chm_info, [](void* m) {
            auto* f = static_cast<FakeMember*>(m);
            return tkd_zaz_MemberInfo{f->uid, f->noUser ? TKDFake::Handle{nullptr} : TKDFake::Handle{&f->user}};
        });
        TKD_FAKE_ON(tkd_zaz_user_info, [this](void* u) {
            tkd_zaz_UserInfo info{};
            for (FakeMember& m : members)
                if (&m.user == u) info.name = tkd_EString{m.name.data(), static_cast<int32_t>(m.name.size()), 0};
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_msg_info, [](void* m, int32_t) {
            auto* f = static_cast<FakeChatMessage*>(m);
            tkd_zaz_MsgInfo info{};
            info.ts = f->ts;
            info.party = f->from;
            info.text = tkd_EString{f->text.data(), static_cast<int32_t>(f->text.size()), 0};
            info.pieces = f->pieces.empty() ? nullptr : f->pieces.data();
            info.piecesCount = static_cast<uint32_t>(f->pieces.size());
            return info;
        });
    }
    void TearDown() override
    {
        ctx.reset();
        FakeFixture::TearDown();
    }

    TKD::Zaz::ZazChatHooks& hooks() { return ctx->single<TKD::Zaz::ZazChatHooks>(); }

    // A linked chats list over a local handle.
    std::shared_ptr<TKD::Zaz::ZazChatsList> makeList()
    {
        return TKD::Zaz::ZazChatsList::create(*ctx, TKDFake::Handle{&listHandle});
    }
    // The native list places chat at position, previously at previous (-1: new).
    void place(FakeChat& chat, int32_t position, int32_t previous = -1)
    {
        chat.position = static_cast<uint32_t>(position);
        link.callbacks.onChatPlaced(static_cast<int32_t>(link.context), TKDFake::Handle{&chat}, position, previous);
    }
    // Members of the next chat walked, chained in order.
    void setMembers(std::vector<FakeMember> list)
    {
        members = std::move(list);
        for (size_t i = 0; i + 1 < members.size(); ++i) members[i].next = &members[i + 1];
        FakeMember* first = members.empty() ? nullptr : &members[0];
        TKD_FAKE_ON(tkd_zaz_chat_firstMember, [first](void*) -> void* { return first; });
    }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    TKD::ManualScheduler* scheduler = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;
    tkd_zaz_ChatsListLink link{};
    int listHandle = 0;
    std::vector<FakeMember> members;
};
