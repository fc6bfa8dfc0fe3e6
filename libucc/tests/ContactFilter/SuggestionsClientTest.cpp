// The suggestions request on a client that is not connected: the real timer fires after the
// pause on the virtual clock and the session refuses the request. The refusal does not reach the
// filter: it stays pending (no failure, no second timer) until it hears of the disconnect, and the
// next ready asks for the text at once.
#include "FilterFixture.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using namespace FilterTest;

namespace {

class ClientFilter : public AContactsFilter {
public:
    ClientFilter(ZAZ::UI::NetClient* nc, RecordingList* list) : AContactsFilter(nc, 0, kPersona), m_list(list) {}
    ZAZ::UI::AContactsList* contactsList() const override { return m_list; }
    void onSuggestionsUpdated() override { ++updates; }
    int updates = 0;

protected:
    bool isClientReady() const override { return true; }

private:
    RecordingList* m_list;
};

class SuggestionsOnAClient : public ClientFixture {};

} // namespace

TEST_F(SuggestionsOnAClient, RefusedRequestStaysPendingUntilTheDisconnect)
{
    TestSupport::LogCapture log;
    RefObj::Ptr<RecordingList> list;
    RefObj::Ptr<ClientFilter> filter;
    w.ui.run([&] {
        list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
        filter = makeRef<ClientFilter>(nc, list.get());
        filter->init(1, "ann");
    });
    ASSERT_TRUE(w.clock->waitArmed(500, 1));
    w.advance(500);
    w.ui.run([&] {
        EXPECT_FALSE(filter->isSuggestionsReady());
        EXPECT_EQ(filter->updates, 1); // fetching
        EXPECT_EQ(log.countContaining("fail process suggestions request"), 0u);
        EXPECT_EQ(log.countContaining("start suggestion timer"), 1u);
        filter->clientDisconnected();
        EXPECT_TRUE(filter->isSuggestionsReady());
        EXPECT_EQ(filter->updates, 2);
        filter->clientReady();
        EXPECT_FALSE(filter->isSuggestionsReady());
        EXPECT_EQ(log.countContaining("send suggestions request"), 2u);
    });
    w.settle();
    w.ui.run([&] {
        EXPECT_FALSE(filter->isSuggestionsReady());
        EXPECT_EQ(log.countContaining("start suggestion timer"), 1u);
        filter->close();
        filter = nullptr;
        list = nullptr;
    });
    w.settle();
}

// A number typed into the dialler's search reaches the log, at every level, only masked: neither
// its digits nor the text as typed; a name typed there is logged by its size alone.
TEST_F(SuggestionsOnAClient, TypedNumbersAndNamesStayOutOfTheLog)
{
    struct Case {
        const char* typed;
        const char* secret;
    };
    const Case cases[] = {{"+1 202 555 0177", "2025550177"}, {"2025550177", "2025550177"}, {"annabel", "ANNABEL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSupport::LogCapture log;
        RefObj::Ptr<RecordingList> list;
        RefObj::Ptr<ClientFilter> filter;
        w.ui.run([&] {
            list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
            filter = makeRef<ClientFilter>(nc, list.get());
            filter->init(1, c.typed);
        });
        ASSERT_TRUE(w.clock->waitArmed(500, 1));
        w.advance(500);
        w.ui.run([&] {
            filter->close();
            filter = nullptr;
            list = nullptr;
        });
        w.settle();
        EXPECT_EQ(log.countContaining("set filter mode"), 1u);
        EXPECT_EQ(log.countContaining("send suggestions request"), 1u);
        const std::string all = log.lines();
        EXPECT_EQ(all.find(c.secret), std::string::npos) << all;
        EXPECT_EQ(all.find(c.typed), std::string::npos) << all;
    }
}
