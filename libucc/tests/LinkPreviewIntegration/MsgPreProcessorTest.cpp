// Message pre-processing against the fixture page origin over TLS: a message with links waits
// until every page has answered, its app meta gets one preview per link that has a title, known
// previews are not fetched again, and the other app meta members stay. Through the chat's message
// manager: four distinct links or a text over 4096 bytes go out at once without previews, and a
// later message waits behind one whose page has not answered.
#include "ZAZ/UI/Chats/MsgPreProcessor.h"
#include "ClientSupport/ClientHarness.h"
#include "DevService/Pages/Origin.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/AppMetaMgr.h"
#include "ZAZ/UI/Chats/ChatAction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZAZ::UI::AppMetaMgr;
using ZAZ::UI::MsgPreProcessor;

// A chat without a list, on the test's client.
struct WiredChat : ZAZ::UI::AChat {
    // The chat id is left at its default and the client is set directly in the body, in place of a
    // chat list that would supply it.
    explicit WiredChat(ZAZ::UI::NetClient* nc) : AChat(ZAZ::UserChatID{})
    {
        m_netClient = RefObj::Ptr<ZAZ::UI::NetClient>(nc);
    }
};

// One service and one page origin serve the whole suite, while each test has its own client, chat
// and virtual clock. Links go in through setLinks or through the chat's sendMessage. Pages are
// then fetched over real connections, and the previews end up in the message's appMeta. Client
// objects are touched on the UI loop through w.ui.run. Time-outs follow the virtual clock, so a
// test first waits for the real requests and then advances the time.
class PreProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = std::make_unique<TestSupport::TempDir>("tk-ucc-pp");
        ASSERT_FALSE(s_tmp->path.empty());
        s_dir = s_tmp->path;
        s_service = std::make_unique<DevService::Server>(DevService::Server::Options{s_dir});
        s_service->start();
        // The service's certificate comes from its own authority, so the pages can't be fetched
        // over TLS until that is trusted. The result is kept for SetUp to check.
        s_trusted = SSLEngine::instance()->addTrustedCAFile(s_service->certs().caCertPath());
        s_origin = DevService::Pages::install(*s_service);
    }
    static void TearDownTestSuite()
    {
        // Both are stopped before either is released, and the directory goes last because the
        // service was given it to work in.
        s_origin->stop();
        s_service->stop();
        s_origin.reset();
        s_service.reset();
        s_tmp.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_trusted);
        w.ui.run([&] {
            client = std::make_unique<ClientTest::RecordingClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
            chat = makeRef<WiredChat>(client->netClient());
        });
        nc = client->netClient();
        // The chat server shares the page origin: it is the service's own.
        connectTo("wss" + url("/ucp").substr(std::string("https").size()));
        // The origin's request list grows through the whole suite, so each test remembers where
        // its own part starts.
        requestsBefore = s_origin->requests().size();
    }
    // The client's chat server (no chat server answers there); previews trust its origin.
    void connectTo(const std::string& chatURL)
    {
        w.ui.run([&] { client->connect(ClientTest::chatLogin(chatURL, "u", "t"), false); });
        w.settle();
    }
    // The order matters: pre-processors are detached while the chat and client still exist, then
    // the client is shut down, and settling lets work already queued finish before the client is
    // destroyed. The loop stops last.
    void TearDown() override
    {
        w.ui.run([&] {
            for (auto& p : made) p->detach();
            made.clear();
            chat = nullptr;
            client->shutdown();
        });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
    }

    static std::string url(const char* path) { return s_origin->url(path); }
    // A pre-processor for a new message with appMeta, run over links; answers once it completed.
    MsgPreProcessor::Ptr run(const std::vector<std::string>& links, const std::string& appMeta = {})
    {
        MsgPreProcessor::Ptr p;
        w.ui.run([&] {
            auto message = makeRef<ZAZ::UI::AMessage>(uint64_t{0xFFFFFFFF00000001ull});
            message->appMeta = appMeta;
            p = makeRef<MsgPreProcessor>(chat.get(), message.get());
            // Held here so that TearDown can detach it even if the test ends before the pages
            // answer.
            made.push_back(p);
            p->setLinks(links);
        });
        // A null chat() is the sign of completion. EXPECT is used because ASSERT needs a function
        // that returns void.
        EXPECT_TRUE(w.ui.waitFor([&] { return p->chat() == nullptr; })) << "completes";
        // Completion alone does not change the message; apply() writes the previews into its
        // appMeta.
        w.ui.run([&] { p->apply(); });
        return p;
    }
    std::vector<std::string> fetched() const
    {
        // The chat client's connection attempts reach the page origin too; they are not pages.
        auto all = s_origin->requests();
        std::vector<std::string> pages;
        // Skips the requests made before this test and drops those for /ucp, which can arrive at
        // any moment while the client tries to connect.
        for (auto it = all.begin() + static_cast<std::ptrdiff_t>(requestsBefore); it != all.end(); ++it)
            if (it->find("/ucp") == std::string::npos) pages.push_back(*it);
        return pages;
    }

    static std::unique_ptr<TestSupport::TempDir> s_tmp;
    static std::string s_dir;
    static std::unique_ptr<DevService::Server> s_service;
    static std::shared_ptr<DevService::Pages::Origin> s_origin;
    static bool s_trusted;

    // Declared before the client and the chat, so it is destroyed after them: they use its loops
    // and clock.
    ClientTest::World w;
    std::unique_ptr<ClientTest::RecordingClient> client;
    ZAZ::UI::NetClient* nc = nullptr;
    RefObj::Ptr<ZAZ::UI::AChat> chat;
    std::vector<MsgPreProcessor::Ptr> made;
    size_t requestsBefore = 0;
};

std::unique_ptr<TestSupport::TempDir> PreProcess::s_tmp;
std::string PreProcess::s_dir;
std::unique_ptr<DevService::Server> PreProcess::s_service;
std::shared_ptr<DevService::Pages::Origin> PreProcess::s_origin;
bool PreProcess::s_trusted = false;

TEST_F(PreProcess, TwoLinksWaitForBothPagesAndGetTheirPreviews)
{
    auto p = run({url("/og/repeated-image"), url("/og/entities")});
    EXPECT_EQ(fetched().size(), 2u);
    AppMetaMgr meta;
    meta.parse(p->message()->appMeta);
    ASSERT_EQ(meta.previews.size(), 2u) << p->message()->appMeta;
    EXPECT_EQ(meta.kind, AppMetaMgr::LinkPreviews);
    // Previews follow the order of the links, not the order in which the pages answered.
    EXPECT_EQ(meta.previews[0].url, url("/og/repeated-image"));
    // The page's two titles are joined without a blank, while only the first of its images is
    // kept.
    EXPECT_EQ(meta.previews[0].title, "GalleryGallery again");
    EXPECT_EQ(meta.previews[0].img, "https://img.test/first.png");
    EXPECT_EQ(meta.previews[1].title, "Fish & Chips <b> \xE2\x80\x93 ABC");
    EXPECT_EQ(meta.previews[1].img, "https://img.test/e.png?a=1&b=2");
    EXPECT_FALSE(meta.previews[1].description.empty());
}

// Four pages finish by themselves and only /og/long yields a preview; the fifth never answers and
// runs into the time-out of 20000 ms.
TEST_F(PreProcess, PagesWithoutTitleOrAnswerAreLeftOutAndAStalledPageEndsAtTheTimeOut)
{
    TestSupport::LogCapture log;
    MsgPreProcessor::Ptr p;
    w.ui.run([&] {
        auto message = makeRef<ZAZ::UI::AMessage>(uint64_t{0xFFFFFFFF00000003ull});
        p = makeRef<MsgPreProcessor>(chat.get(), message.get());
        made.push_back(p);
        p->setLinks({url("/og/long"), url("/og/image.png"), url("/og/missing"), url("/og/no-title"),
                     url("/og/stalled")});
    });
    auto doneCount = [&] {
        size_t n = 0;
        // done adds one for each finished page. The parsers belong to the UI loop, so this may
        // only be called there.
        for (const auto& [u, parser] : p->parsers()) n += parser->done;
        return n;
    };
    // The four answers arrive in real time. Advancing the clock before they are in could time out
    // those pages as well.
    ASSERT_TRUE(w.ui.waitFor([&] { return doneCount() == 4; }));
    // 500 ms short of the time-out; the second step below completes the 20000.
    w.advance(19500);
    bool waiting = false;
    w.ui.run([&] { waiting = p->chat() != nullptr && doneCount() == 4; });
    EXPECT_TRUE(waiting) << "the stalled page holds the message until its time-out";
    w.advance(500);
    // The time-out ends only the stalled page's wait: the preview already gathered from /og/long
    // is still applied.
    ASSERT_TRUE(w.ui.waitFor([&] { return p->chat() == nullptr; }));
    w.ui.run([&] { p->apply(); });
    AppMetaMgr meta;
    meta.parse(p->message()->appMeta);
    ASSERT_EQ(meta.previews.size(), 1u) << p->message()->appMeta;
    EXPECT_EQ(meta.previews[0].url, url("/og/long"));
    EXPECT_EQ(meta.previews[0].title, "Long page before the cut");
}

TEST_F(PreProcess, PagesOnLoopbackAreNotAskedWhenTheServiceIsElsewhere)
{
    // Replaces the login made in SetUp, which pointed at the page origin itself and so let
    // loopback pages be fetched.
    connectTo("wss://service.test/ucp");
    auto p = run({url("/og/property-first")});
    EXPECT_TRUE(fetched().empty());
    // The message still completes, with its meta left empty rather than given an empty list.
    EXPECT_EQ(p->message()->appMeta, "");
}

TEST_F(PreProcess, KnownPreviewsCompleteWithoutARequestAndKeepOtherMembers)
{
    // The preview in the message's own meta has the same URL as the link, and that match makes a
    // request unnecessary. The title "Known" shows that the stored entry was used and not the
    // page.
    const std::string known = R"({"k":"v","urls":[{"url":")" + url("/og/property-first") +
                              R"(","title":"Known","description":"D","img":"I"}]})";
    auto p = run({url("/og/property-first")}, known);
    EXPECT_TRUE(fetched().empty());
    AppMetaMgr meta;
    meta.parse(p->message()->appMeta);
    ASSERT_EQ(meta.previews.size(), 1u);
    EXPECT_EQ(meta.previews[0].title, "Known");
    EXPECT_NE(p->message()->appMeta.find("\"k\":\"v\""), std::string::npos) << p->message()->appMeta;
}

TEST_F(PreProcess, NoPreviewLeftRemovesUrlsButKeepsTheRest)
{
    auto p = run({url("/og/missing")}, R"({"k":1,"urls":[{"url":"https://old.test/"}]})");
    // The old entry belongs to a link that is no longer in the message, and the new link gives no
    // preview. The member "urls" then goes altogether instead of staying as an empty array.
    EXPECT_EQ(p->message()->appMeta, R"({"k":1})");
}

TEST_F(PreProcess, RepeatedLinkIsFetchedOnceAndGivesTwoPreviews)
{
    // Fetching goes by distinct URL but previews go by link, so one answer fills both entries.
    auto p = run({url("/og/content-first"), url("/og/content-first")});
    EXPECT_EQ(fetched().size(), 1u);
    AppMetaMgr meta;
    meta.parse(p->message()->appMeta);
    ASSERT_EQ(meta.previews.size(), 2u);
    EXPECT_EQ(meta.previews[0], meta.previews[1]);
}

TEST_F(PreProcess, ChangedLinksDropThePreviewsOfOldOnes)
{
    MsgPreProcessor::Ptr p;
    w.ui.run([&] {
        auto message = makeRef<ZAZ::UI::AMessage>(uint64_t{0xFFFFFFFF00000002ull});
        p = makeRef<MsgPreProcessor>(chat.get(), message.get());
        made.push_back(p);
        p->setLinks({url("/og/property-first")});
        // Replaces the links in the same turn of the UI loop, before any answer to the first could
        // be handled. A late answer for the old link must not add a preview.
        p->setLinks({url("/og/content-first")});
    });
    ASSERT_TRUE(w.ui.waitFor([&] { return p->chat() == nullptr; }));
    w.ui.run([&] { p->apply(); });
    AppMetaMgr meta;
    meta.parse(p->message()->appMeta);
    ASSERT_EQ(meta.previews.size(), 1u);
    EXPECT_EQ(meta.previews[0].url, url("/og/content-first"));
}

// A null action means that the message has not gone out yet. The first two messages skip previews
// and get their action inside sendMessage; the third waits for its page, and the fourth, which has
// no link, waits only to keep the order.
TEST_F(PreProcess, ThroughTheManagerTooManyLinksOrBytesSkipPreviewsAndALaterMessageWaitsBehindAPage)
{
    using ZAZ::UI::AMessage;
    AMessage* four = nullptr;
    AMessage* big = nullptr;
    AMessage* waiting = nullptr;
    AMessage* behind = nullptr;
    w.ui.run([&] {
        four =
            chat->sendMessage(url("/og/a") + " " + url("/og/b") + " " + url("/og/c") + " " + url("/og/d"), nullptr, {});
        // It has a single link, so only its size can be the reason for skipping the preview: the
        // 4097 characters alone are over the limit.
        big = chat->sendMessage(url("/og/entities") + " " + std::string(4097, 'x'), nullptr, {});
        waiting = chat->sendMessage("see " + url("/og/stalled"), nullptr, {});
        behind = chat->sendMessage("plain words", nullptr, {});
        ASSERT_TRUE(four && big && waiting && behind);
        EXPECT_NE(four->action, nullptr) << "four distinct links: no previews, no wait";
        EXPECT_NE(big->action, nullptr) << "over 4096 bytes: no previews, no wait";
        EXPECT_EQ(waiting->action, nullptr) << "waits for its page";
        EXPECT_EQ(behind->action, nullptr) << "waits behind the earlier message";
    });
    // The request must have reached the origin before the clock moves, so that the time-out being
    // tested is already running.
    ASSERT_TRUE(w.ui.waitFor([&] { return fetched().size() == 1; })) << "only the waiting message's page";
    w.advance(20000);
    w.ui.run([&] {
        ASSERT_NE(waiting->action, nullptr) << "the time-out ends the wait";
        ASSERT_NE(behind->action, nullptr);
        std::vector<const AMessage*> order;
        // Walks the chat's actions from the first and notes which message each belongs to, so the
        // order compared is that of the queue.
        for (ZAZ::UI::ChatAction* a = chat->firstAction(); a; a = a->next)
            for (const AMessage* m : {four, big, waiting, behind})
                if (m->action == a) order.push_back(m);
        EXPECT_EQ(order, (std::vector<const AMessage*>{four, big, waiting, behind})) << "creation order";
    });
    // Checked again at the end: the messages that skipped previews must not have asked for their
    // pages later either.
    EXPECT_EQ(fetched().size(), 1u);
}

// Pre-processors form a doubly linked list in the order the messages were sent. One may finish and
// leave from the middle, but its message is still held until the earlier ones have gone out.
TEST_F(PreProcess, ThroughTheManagerPreProcessorsAreListedInCreationOrderAndUnlinkedAsTheyComplete)
{
    using ZAZ::UI::AMessage;
    AMessage* first = nullptr;
    AMessage* second = nullptr;
    AMessage* third = nullptr;
    MsgPreProcessor* a = nullptr;
    MsgPreProcessor* b = nullptr;
    MsgPreProcessor* c = nullptr;
    w.ui.run([&] {
        first = chat->sendMessage("see " + url("/og/stalled"), nullptr, {});
        second = chat->sendMessage("see " + url("/og/content-first"), nullptr, {});
        third = chat->sendMessage("see " + url("/og/stalled"), nullptr, {});
        ASSERT_TRUE(first && second && third);
        // Raw pointers, good only while the manager lists the pre-processor; b is not used again
        // once its page has answered.
        a = chat->messages().preProcessorOf(first);
        b = chat->messages().preProcessorOf(second);
        c = chat->messages().preProcessorOf(third);
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(a->prev, nullptr);
        EXPECT_EQ(a->next, b);
        EXPECT_EQ(b->prev, a);
        EXPECT_EQ(b->next, c);
        EXPECT_EQ(c->prev, b);
        EXPECT_EQ(c->next, nullptr);
    });
    // The middle one's page answers first: it leaves the list, its neighbours join up.
    ASSERT_TRUE(w.ui.waitFor([&] { return chat->messages().preProcessorOf(second) == nullptr; }));
    w.ui.run([&] {
        // a and c can still be read because their stalled pages keep them in the list.
        EXPECT_EQ(a->next, c);
        EXPECT_EQ(c->prev, a);
        EXPECT_EQ(second->action, nullptr) << "still waits behind the first message";
    });
    // Three requests, although the first and third messages link the same page: sharing one fetch
    // works within a message, not between messages.
    ASSERT_TRUE(w.ui.waitFor([&] { return fetched().size() == 3; })) << "every page asked, its time-out armed";
    w.advance(20000);
    ASSERT_TRUE(w.ui.waitFor([&] { return chat->messages().preProcessorOf(third) == nullptr; }));
    w.ui.run([&] {
        EXPECT_EQ(chat->messages().preProcessorOf(first), nullptr);
        // The time-out released the first message, and with it the two behind; the last one having
        // its action shows that the queue moved on to its end.
        EXPECT_NE(third->action, nullptr);
    });
}

} // namespace
