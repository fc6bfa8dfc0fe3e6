#include "Protocols/BufferedStream.h"

#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using TestSupport::TestStream;

// A parser driven by the test: `consume` decides how much of each call it takes.
class Parser : public Protocols::BufferedStream {
public:
    Parser(uint32_t initial, uint32_t max) : BufferedStream(initial, max) {}
    uint32_t processData(const uint8_t* data, uint32_t size) override
    {
        calls.emplace_back(reinterpret_cast<const char*>(data), size);
        return consume ? consume(size) : size;
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error& e) override { errors.push_back(e.message); }
    uint32_t capacity() const { return m_buffer.getCapacity(); }
    const uint8_t* bufferData() const { return m_buffer.data(); }

    std::function<uint32_t(uint32_t)> consume;
    std::vector<std::string> calls;
    std::vector<std::string> errors;
};

struct Fixture {
    boost::asio::io_context ctx;
    Parser* parser;
    std::shared_ptr<TestStream> stream;
    Fixture(uint32_t initial, uint32_t max)
    {
        parser = new Parser(initial, max);
        stream = TestStream::create(ctx, parser);
    }
    void connect()
    {
        stream->connect();
        pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; });
    }
    void feed(const std::string& s)
    {
        stream->feed(s);
        TestSupport::drain(ctx);
    }
};

TEST(BufferedStreamTest, TheParserIsCalledOnceItsWantedBytesAreThere)
{
    Fixture f(64, 1024);
    f.parser->wanted = 10;
    f.parser->consume = [&](uint32_t n) {
        f.parser->wanted = 0;
        return n;
    };
    f.connect();
    f.feed("abcd");
    EXPECT_TRUE(f.parser->calls.empty());
    f.feed("efghij");
    EXPECT_EQ(f.parser->calls, std::vector<std::string>{"abcdefghij"});
}

TEST(BufferedStreamTest, UnconsumedBytesStayAtTheFrontForTheNextCall)
{
    Fixture f(64, 1024);
    f.parser->consume = [](uint32_t n) { return n >= 3 ? 3u : 0u; };
    f.connect();
    f.feed("abcdefgh");
    f.feed("ij");
    // 3 + 3, then "gh" waits; with "ij" the parser sees "ghij".
    ASSERT_GE(f.parser->calls.size(), 4u);
    EXPECT_EQ(f.parser->calls[0], "abcdefgh");
    EXPECT_EQ(f.parser->calls[1], "defgh");
    EXPECT_EQ(f.parser->calls[2], "gh");
    EXPECT_EQ(f.parser->calls[3], "ghij");
}

TEST(BufferedStreamTest, GrowthAndItsLimits)
{
    struct Case {
        const char* name;
        uint32_t initial;
        uint32_t max;
        uint32_t wanted;
        size_t feed;
        uint32_t capacityAfter; // 0: the read failed
        const char* error;
    };
    const Case cases[] = {
        {"full buffer grows by a quarter", 1000, 5000, 0, 1000, 1250, nullptr},
        {"full buffer at the maximum", 1000, 1000, 0, 1000, 0,
         "BSProtocol::onDataReceived() - read buffer is full (1000 bytes) (wait for 0 bytes)"},
        {"wanted beyond capacity grows to it", 1000, 5000, 3000, 10, 3000, nullptr},
        {"wanted beyond the maximum", 1000, 2000, 3000, 10, 0,
         "BufferedStream::onDataReceived() - waiting for 3000 bytes, but max allowed buffer is 2000"},
    };
    for (const Case& k : cases) {
        Fixture f(k.initial, k.max);
        f.parser->wanted = k.wanted;
        f.parser->consume = [](uint32_t) { return 0u; };
        f.connect();
        f.feed(std::string(k.feed, 'x'));
        if (k.error) {
            ASSERT_EQ(f.parser->errors.size(), 1u) << k.name;
            EXPECT_EQ(f.parser->errors[0], k.error) << k.name;
            EXPECT_EQ(f.stream->state(), ASIO::IOStream::Closed) << k.name;
        } else {
            EXPECT_TRUE(f.parser->errors.empty()) << k.name;
            EXPECT_EQ(f.parser->capacity(), k.capacityAfter) << k.name;
        }
    }
}

TEST(BufferedStreamTest, DetachLeavesTheUnparsedBytesWithTheStream)
{
    Fixture f(256, 1024);
    bool first = true;
    f.parser->consume = [&](uint32_t) {
        uint32_t r = first ? 60u : 0u;
        first = false;
        return r;
    };
    f.connect();
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += static_cast<char>('A' + i % 26);
    f.feed(bytes);
    f.parser->detach(f.stream.get());
    EXPECT_EQ(f.parser->stream(), nullptr);
    ASSERT_EQ(f.stream->returnedDataSize(), 40u);
    uint8_t out[64];
    uint32_t n = f.stream->takeReturnedData(out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), bytes.substr(60));
}

TEST(BufferedStreamTest, DetachLogsBothBuffersItSwaps)
{
    Fixture f(256, 1024);
    f.parser->consume = [](uint32_t) { return 0u; };
    f.connect();
    f.feed("abcdef");
    f.stream->returnData(reinterpret_cast<const uint8_t*>("xyz"), 3);
    TestSupport::LogCapture log;
    f.parser->detach(f.stream.get());
    ASSERT_EQ(log.records().size(), 1u);
    const std::string line = log.records()[0].text;
    // The stream's bytes (now the parser's) are named by their own address and count.
    const std::string tail = Utils::format("%p 3)", static_cast<const void*>(f.parser->bufferData()));
    EXPECT_EQ(line.rfind(Utils::format("BufferedStream[%p] swap buffer with stream %p (",
                                       static_cast<void*>(static_cast<Protocols::BufferedStream*>(f.parser)),
                                       static_cast<void*>(static_cast<ASIO::IOStream*>(f.stream.get()))),
                         0),
              0u)
        << line;
    EXPECT_NE(line.find(" 6 vs "), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    EXPECT_EQ(f.stream->returnedDataSize(), 6u);
}

TEST(BufferedStreamTest, StopReadingEndsTheReads)
{
    Fixture f(64, 1024);
    f.parser->consume = [&](uint32_t n) {
        f.parser->wanted = Protocols::BufferedStream::kStopReading;
        return n > 2 ? 2u : n;
    };
    f.connect();
    uint32_t readsBefore = f.stream->reads;
    f.feed("abcdef");
    EXPECT_EQ(f.parser->calls.size(), 1u);
    EXPECT_EQ(f.stream->reads, readsBefore); // no further read was requested
    EXPECT_TRUE(f.parser->errors.empty());
}

} // namespace
