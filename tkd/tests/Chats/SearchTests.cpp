#include "ChatsFixture.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchRequest.h"
#include "TKD/Zaz/ZazSearchResult.h"

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazSearchRequest;
using TKD::Zaz::ZazSearchResult;

namespace {

struct FakeSearch {
    int32_t refId = -1;
};

} // namespace

class Search : public ChatsFixture {
protected:
    void SetUp() override
    {
        ChatsFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_msr_create, [this](void*) -> void* { return &native; });
        TKD_FAKE_ON(tkd_zaz_msr_setLink, [this](void* r, const tkd_zaz_MessageSearchRequestLink* l) {
            requestLink = *l;
            static_cast<FakeSearch*>(r)->refId = int32_t(l->context); // the native copy of the index
        });
        TKD_FAKE_ON(tkd_zaz_msr_getRefId, [](void* r) { return static_cast<FakeSearch*>(r)->refId; });
        TKD_FAKE_ON(tkd_zaz_msr_setRefId, [](void* r, int32_t id) { static_cast<FakeSearch*>(r)->refId = id; });
        TKD_FAKE_ON(tkd_zaz_sr_getFromResponse, [this](void*, uint64_t) -> void* { return &result; });
        TKD_FAKE_ON(tkd_zaz_sr_setLink, [this](void* r, const tkd_zaz_SearchResultLink* l) {
            resultLink = *l;
            static_cast<FakeSearch*>(r)->refId = int32_t(l->context);
        });
        TKD_FAKE_ON(tkd_zaz_sr_getRefId, [](void* r) { return static_cast<FakeSearch*>(r)->refId; });
        TKD_FAKE_ON(tkd_zaz_sr_setRefId, [](void* r, int32_t id) { static_cast<FakeSearch*>(r)->refId = id; });
        TKD_FAKE_ON(tkd_zaz_sr_foundMessageTS, [](void*) { return uint64_t(77); });
        chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&chatNative});
        request = ZazSearchRequest::create(*ctx, *chat);
    }
    void TearDown() override
    {
        request.reset();
        chat.reset();
        ChatsFixture::TearDown();
    }
    void found(FakeChatMessage& m) { requestLink.onNewMessage(int32_t(requestLink.context), TKDFake::Handle{&m}); }

    FakeChat chatNative;
    FakeSearch native, result;
    tkd_zaz_MessageSearchRequestLink requestLink{};
    tkd_zaz_SearchResultLink resultLink{};
    std::shared_ptr<ZazChat> chat;
    std::shared_ptr<ZazSearchRequest> request;
};

TEST_F(Search, PagesArriveAsModelsAndANewSearchStartsEmpty)
{
    int messages = 0, states = 0;
    auto l = request->createListener([&](const auto&) { ++messages; }, [&] { ++states; });
    request->search("hello");
    EXPECT_EQ(fake().last("tkd_zaz_msr_search")->args[1], "\"hello\"");
    FakeChatMessage a, b;
    found(a);
    found(b);
    requestLink.onStateChanged(int32_t(requestLink.context));
    EXPECT_EQ(request->found().size(), 2u);
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(states, 1);
    request->loadMore();
    EXPECT_EQ(fake().last("tkd_zaz_msr_loadMore")->args[1], "20");
    request->search("again");
    EXPECT_TRUE(request->found().empty());
    request->removeListener(l);
    found(a);
    EXPECT_EQ(messages, 2);
}

TEST_F(Search, MessageOutsideTheFoundListIsOverTheNullHandle)
{
    FakeChatMessage a;
    found(a);
    EXPECT_EQ(static_cast<const void*>(request->message(0)->handle()), static_cast<const void*>(&a));
    EXPECT_EQ(request->message(-1)->handle(), nullptr);
    EXPECT_EQ(request->message(1)->handle(), nullptr);
}

TEST_F(Search, AFoundMessageArrivesLoaded)
{
    FakeChatMessage a;
    a.ts = 42;
    a.text = "found it";
    std::shared_ptr<TKD::Zaz::ZazMessage> told;
    auto l = request->createListener([&](const auto& m) { told = m; }, nullptr);
    found(a);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->ts, 42u);
    EXPECT_EQ(request->message(0)->ts, 42u);
    EXPECT_TRUE(request->message(0)->isHaveText());
}

TEST_F(Search, ResultIndexOfTheFoundMessage)
{
    FakeChatMessage a, b;
    a.ts = 5;
    b.ts = 77;
    found(a);
    auto r = request->openResult(77);
    EXPECT_EQ(request->getResultIdx(*r), -1);
    found(b);
    EXPECT_EQ(request->getResultIdx(*r), 1);
}

TEST_F(Search, OpeningTwiceNeedsTwoClosesToRelease)
{
    auto first = request->openResult(77);
    auto second = request->openResult(77);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->useCount(), 2);
    first->close();
    EXPECT_EQ(fake().count("tkd_zaz_sr_release"), 0u);
    EXPECT_EQ(result.refId, 0);
    second->close();
    EXPECT_EQ(fake().count("tkd_zaz_sr_release"), 1u);
    EXPECT_EQ(result.refId, -1);
    EXPECT_EQ(first->handle(), nullptr);
}

TEST_F(Search, CallbacksNamingNoModelLogAndOthersTellNobody)
{
    auto r = request->openResult(77);
    int states = 0;
    r->createListener([&] { ++states; });
    FakeChatMessage m;
    resultLink.onNewMessage(int32_t(resultLink.context), TKDFake::Handle{&m}); // tells nobody
    resultLink.onStateChanged(int32_t(resultLink.context));
    EXPECT_EQ(states, 1);
    EXPECT_TRUE(panics().empty());
    requestLink.onNewMessage(3, TKDFake::Handle{&m});
    requestLink.onStateChanged(-1);
    resultLink.onStateChanged(1);
    resultLink.onNewMessage(1, TKDFake::Handle{&m});
    EXPECT_EQ(panics(), (std::vector<std::string>{"Bad search request refId 3 (have 1) for new message",
                                                  "Bad search request refId -1 (have 1) for new state",
                                                  "Bad search result refId 1 (have 1) for new state",
                                                  "Bad search result refId 1 (have 1) for new message"}));
}

TEST_F(Search, DestroyedRequestAsksNothing)
{
    request->destroy();
    EXPECT_EQ(fake().count("tkd_zaz_msr_destroy"), 1u);
    request->search("x");
    request->loadMore();
    EXPECT_FALSE(request->isLoading());
    EXPECT_EQ(request->getRefId(), -1);
    EXPECT_EQ(request->openResult(1)->handle(), nullptr);
    EXPECT_EQ(fake().count("tkd_zaz_msr_search"), 0u);
    request->destroy();
    EXPECT_EQ(fake().count("tkd_zaz_msr_destroy"), 1u);
}
