#include "Channel/Value.h"
#include "FakeFixture.h"
#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using TKD::UiContext;

namespace {

// A model of the tests whose native twin calls back with (index, value).
struct Counter {
    std::vector<int64_t> seen;
    int refId = -1;
    int getRefId() const { return refId; }
    void setRefId(int id) { refId = id; }
};

std::map<UiContext*, TKD::FFIInstances<Counter>>& counters()
{
    static std::map<UiContext*, TKD::FFIInstances<Counter>> lists;
    return lists;
}

void __onCount(UiContext& ctx, int32_t index, int64_t value)
{
    auto& list = counters()[&ctx];
    std::shared_ptr<Counter> c = list.tryByRef(index);
    if (!c) {
        ctx.log.panic(list.notFound("Counter", index));
        return;
    }
    c->seen.push_back(value);
    if (value % 1000 == 0) ctx.log.event("counted");
}

class Windows : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        one = std::make_unique<UiContext>(1);
        two = std::make_unique<UiContext>(2);
        one->start();
        two->start();
        // The host: "wakeUpQueue" on a window's channel, as the module entry delivers it.
        fake().setHost([this](uint32_t id) {
            UiContext& ctx = id == 1 ? *one : *two;
            ctx.enter();
            ctx.channel.onMethod("wakeUpQueue", Channel::Value());
        });
    }
    void TearDown() override
    {
        counters().clear();
        FakeFixture::TearDown();
    }
    TKDFake::Window& window(uint32_t id) { return *fake().window(id); }
    size_t panics(const std::string& text)
    {
        size_t n = 0;
        for (const std::string& t : fake().logTexts("panic")) n += t == text;
        return n;
    }

    std::unique_ptr<UiContext> one, two;
};

} // namespace

TEST_F(Windows, CallbacksReachTheirOwnContextInOrder)
{
    std::map<UiContext*, std::shared_ptr<Counter>> models;
    for (UiContext* ctx : {one.get(), two.get()}) {
        auto c = std::make_shared<Counter>();
        c->setRefId(counters()[ctx].add(c));
        models[ctx] = c;
    }
    auto* fn1 = one->callables.get<&__onCount>();
    auto* fn2 = two->callables.get<&__onCount>();
    ASSERT_NE(reinterpret_cast<void*>(fn1), reinterpret_cast<void*>(fn2));
    EXPECT_EQ(one->callables.get<&__onCount>(), fn1); // made once
    for (int64_t i = 0; i < 1000; ++i) {
        fake().post(1, [fn1, i] { fn1(0, i); });
        fake().post(2, [fn2, i] { fn2(0, 1000 + i); });
    }
    fake().deliverWakes();
    std::vector<int64_t> want1(1000), want2(1000);
    for (int64_t i = 0; i < 1000; ++i) {
        want1[size_t(i)] = i;
        want2[size_t(i)] = 1000 + i;
    }
    EXPECT_EQ(models[one.get()]->seen, want1);
    EXPECT_EQ(models[two.get()]->seen, want2);
    // One wake-up per busy period, two drains in all (one per window).
    EXPECT_EQ(fake().count("tkd_runAll"), 2u + 2u); // the two start drains and these
    std::vector<std::string> threads;
    for (const TKDFake::LogLine& l : fake().logs())
        if (l.text == "counted") threads.push_back(l.thread);
    EXPECT_EQ(threads, (std::vector<std::string>{"UX", "DW 2"}));
    fn2(5, 1);
    EXPECT_EQ(panics("Counter 5 not found, have 1 instances"), 1u);
}

TEST_F(Windows, RequestRoundTrip)
{
    two->channel.setRequestHandler([](int32_t code, const QString& text) -> std::optional<QString> {
        return QString("%1:%2").arg(code).arg(text);
    });
    QString answer;
    one->channel.doIPC(12, "ping", 2, [&](const QString& t) { answer = t; });
    EXPECT_EQ(fake().last("tkd_wnd_sendRequest")->args, (std::vector<std::string>{"1", "12", "1", "2", "\"ping\""}));
    fake().deliverWakes();
    EXPECT_EQ(answer, "12:ping");
    EXPECT_EQ(one->channel.pendingRequests(), 0u);
}

TEST_F(Windows, RequestWithoutHandlerGetsNoAnswer)
{
    int asked = 0;
    two->channel.setRequestHandler([&](int32_t, const QString&) -> std::optional<QString> {
        ++asked;
        return QString("ignored");
    });
    one->channel.doIPC(3, "x", 2);
    EXPECT_EQ(fake().last("tkd_wnd_sendRequest")->args[2], "0");
    fake().deliverWakes();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fake().count("tkd_wnd_sendResponse"), 0u);
}

TEST_F(Windows, ResponsesOutOfOrderAndRepeated)
{
    std::vector<QString> got;
    one->channel.doIPC(1, "a", 7, [&](const QString& t) { got.push_back("1=" + t); });
    one->channel.doIPC(1, "b", 7, [&](const QString& t) { got.push_back("2=" + t); });
    const tkd_wnd_Link link = window(1).link;
    for (auto [id, text] : {std::pair<uint32_t, std::string>{2, "B"}, {1, "A"}, {2, "again"}})
        fake().post(1, [link, id, text] { link.onResponse(id, text.data(), int32_t(text.size())); });
    fake().deliverWakes();
    EXPECT_EQ(got, (std::vector<QString>{"2=B", "1=A"}));
    EXPECT_EQ(panics("Request 2 not found"), 1u);
}

TEST_F(Windows, AppErrorReachesHandler)
{
    static const char title[] = "Title", message[] = "Message";
    TKD_FAKE_ON(tkd_err_title, [](void*) { return tkd_EString{title, 5, 0}; });
    TKD_FAKE_ON(tkd_err_message, [](void*) { return tkd_EString{message, 7, 0}; });
    QString seen;
    one->channel.setAppErrorHandler([&](uint32_t type, int32_t code, const QString& t, const QString& m) {
        seen = QString("%1/%2/%3/%4").arg(type).arg(code).arg(t, m);
    });
    const tkd_wnd_Link link = window(1).link;
    fake().post(1, [link] { link.onError(3, -4, TKDFake::Handle{reinterpret_cast<void*>(0x10)}); });
    fake().deliverWakes();
    EXPECT_EQ(seen, "3/-4/Title/Message");
}

TEST_F(Windows, DrainNeverNests)
{
    int depth = 0, deepest = 0, ran = 0;
    auto task = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ++ran;
        --depth;
    };
    // A task that posts more work and delivers its wake-up at once, inside the drain.
    fake().post(1, [&] {
        ++depth;
        fake().post(1, task);
        fake().deliverWakes();
        --depth;
    });
    fake().deliverWakes();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(deepest, 1);
}

TEST_F(Windows, CloseWithoutHandlerTearsDown)
{
    two->channel.onMethod("onCloseWindow", Channel::Value());
    EXPECT_EQ(fake().count("tkd_wnd_resetLink"), 1u);
    EXPECT_EQ(fake().count("tkd_destroyWindown"), 1u);
    EXPECT_EQ(two->channel.queue(), nullptr);
    EXPECT_FALSE(window(2).linked);
    const size_t drains = fake().count("tkd_runAll");
    two->channel.onMethod("wakeUpQueue", Channel::Value());
    EXPECT_EQ(fake().count("tkd_runAll"), drains);
    bool closed = false;
    one->channel.setCloseHandler([&] { closed = true; });
    one->channel.onMethod("onCloseWindow", Channel::Value());
    EXPECT_TRUE(closed);
    EXPECT_NE(one->channel.queue(), nullptr);
}

TEST_F(Windows, DropFileAndUnknownMethod)
{
    one->channel.onMethod("onDropFile", Channel::Value("/tmp/a b.txt"));
    EXPECT_EQ(fake().logTexts("debug").back(), "On user drop file [<12 bytes>]");
    QString dropped;
    one->channel.setDropFileHandler([&](const QString& p) { dropped = p; });
    one->channel.onMethod("onDropFile", Channel::Value("/tmp/c"));
    EXPECT_EQ(dropped, "/tmp/c");
    one->channel.onMethod("bogus", Channel::Value());
    EXPECT_EQ(panics("Unknown method call [bogus]"), 1u);
}

TEST_F(Windows, InitDrainsOnceAndLinksTheWindow)
{
    EXPECT_TRUE(window(1).linked);
    EXPECT_TRUE(window(2).linked);
    bool ran = false;
    UiContext three(3);
    fake().post(3, [&] { ran = true; });
    three.start();
    EXPECT_TRUE(ran);
    EXPECT_NE(fake().logTexts("info").front().find("WindowChannel for #1 ("), std::string::npos);
}

TEST_F(Windows, HideWindowGoesToTheHost)
{
    std::vector<std::string> sent;
    one->setHostSender([&](const std::string& m) { sent.push_back(m); });
    one->channel.hideWindow();
    EXPECT_EQ(sent, (std::vector<std::string>{"hideWindow"}));
}
