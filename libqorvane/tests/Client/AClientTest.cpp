// The screen-share client's reading of node names and what it logs of a declined join.
#include "Qorvane/AClient.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Client : public Qorvane::AClient {
public:
    explicit Client(ASIO::EventLoop& loop) : AClient(loop, nullptr) {}
    std::vector<uint32_t> senders;

protected:
    void onNodeData(uint32_t fromSession, const uint8_t*, uint32_t) override { senders.push_back(fromSession); }
};

} // namespace

TEST(AClient, AnOutOfBandSenderIsTheNumberItsNameBeginsWith)
{
    struct Case {
        const char* name;
        uint32_t sender;
    };
    const Case cases[] = {
        {"12:host", 12},       {"4294967295:h", 4294967295u}, {"-1:host", 0}, {" 7:host", 0},
        {"+7:host", 0},        {"4294967296:h", 0},           {"host", 0},    {"", 0},
    };
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Client>::adopt(new Client(loop));
    const uint8_t byte = 1;
    for (const Case& c : cases) client->onDCNodeData(c.name, &byte, 1);
    client->onDCNodeData(nullptr, &byte, 1);
    ASSERT_EQ(client->senders.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(client->senders[i], cases[i].sender) << cases[i].name;
    EXPECT_EQ(client->senders.back(), 0u);
}

TEST(AClient, ADeclinedJoinLogsTheConferenceByItsLength)
{
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Client>::adopt(new Client(loop));
    TestSupport::LogCapture log;
    client->onCnfDeclined("VOIP_4711", "full");
    EXPECT_EQ(log.countContaining("Qorvane::AClient::onCnfDeclined(<9 bytes>, full)"), 1u);
    EXPECT_EQ(log.countContaining("VOIP_4711"), 0u);
}
