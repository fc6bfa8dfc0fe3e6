// UCP packets read off an in-memory stream: framing, factories and processors together.
#include "UCP/BaseProtocol.h"

#include "TestSupport/AsioTestSupport.h"
#include "../PKT/Hex.h"
#include "UCP/PKT/Ping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace UCP;
using namespace UCP::PKT;
using TestSupport::TestStream;

namespace {

struct Seen {
    std::vector<std::string> errors;
    std::vector<uint64_t> pingTimes;
    std::vector<Ptr<BasePacket>> kept;
};

Seen* g_seen = nullptr;

void onPing(BaseProtocol*, BasePacket* p)
{
    g_seen->pingTimes.push_back(static_cast<Ping*>(p)->serverTime());
    g_seen->kept.emplace_back(p); // a processor keeping the packet takes its own reference
}

class Recording : public BaseProtocol {
public:
    explicit Recording(Seen& s) : seen(s) {}
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& e) override
    {
        seen.errors.push_back(e.message);
        BaseProtocol::onIOError(stream, op, e);
    }
    Seen& seen;
};

struct Fixture {
    boost::asio::io_context ctx;
    Seen seen;
    std::shared_ptr<TestStream> stream;
    BaseProtocol::Processor saved;

    Fixture()
    {
        g_seen = &seen;
        saved = BaseProtocol::processors[Ping::kType];
        BaseProtocol::processors[Ping::kType] = &onPing;
        stream = TestStream::create(ctx, new Recording(seen));
        stream->connect();
        TestSupport::pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; });
    }
    ~Fixture()
    {
        BaseProtocol::processors[Ping::kType] = saved;
        g_seen = nullptr;
    }
    void feed(const UCPTest::Bytes& b, size_t chunk)
    {
        const std::string s(b.begin(), b.end());
        for (size_t i = 0; i < s.size(); i += chunk) {
            stream->feed(s.substr(i, chunk));
            TestSupport::drain(ctx);
        }
    }
};

const char* kPing = "30000000 00000000 03000000 00000000 | 0200000001000000 01000000 00000000 | "
                    "0000000000000000 0000000000000000";

} // namespace

TEST(BaseProtocolStream, PacketsArriveWhateverTheSplit)
{
    for (size_t chunk : {1u, 7u, 16u, 48u, 1000u}) {
        SCOPED_TRACE(chunk);
        Fixture f;
        auto two = UCPTest::hex(kPing);
        auto second = UCPTest::hex(kPing);
        second[16] = 9;
        two.insert(two.end(), second.begin(), second.end());
        f.feed(two, chunk);
        ASSERT_EQ(f.seen.pingTimes.size(), 2u);
        EXPECT_EQ(f.seen.pingTimes[0], 0x0000000100000002ull);
        EXPECT_EQ(f.seen.pingTimes[1], 0x0000000100000009ull);
        EXPECT_TRUE(f.seen.errors.empty());
        EXPECT_EQ(f.seen.kept[0]->refCount(), 1); // the framing layer dropped its own reference
    }
}

TEST(BaseProtocolStream, BadPacketsEndTheConnection)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* error; // contained in the read error's text
    };
    const Case cases[] = {
        {"short Ping", "20000000 00000000 03000000 00000000 | 0000000000000000 0000000000000000",
         "Too small Ping packet(32 bytes)"},
        {"short ClientStatus", "2B000000 00000000 06000000 00000000", "Too small ClientStatus packet (43 bytes)"},
        {"type 46", "10000000 00000000 2E000000 00000000", "unsupported command type 0x00002E (size: 16)"},
        {"Ok without response flag and processor", "10000000 00000000 01000000 00000000",
         "no packet processor for 0x000001 (size: 16)"},
        {"over the size limit", "01000800 00000000 01000000 00000000", "Package too large"},
        {"shorter than the header", "0F000000 00000000 01000000 00000000", "less then packet header size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.feed(UCPTest::hex(c.bytes), 1000);
        TestSupport::pumpUntil(f.ctx, [&] { return f.stream->state() == ASIO::IOStream::Closed; });
        ASSERT_EQ(f.seen.errors.size(), 1u);
        EXPECT_NE(f.seen.errors[0].find(c.error), std::string::npos) << f.seen.errors[0];
        EXPECT_EQ(f.stream->state(), ASIO::IOStream::Closed);
    }
}
