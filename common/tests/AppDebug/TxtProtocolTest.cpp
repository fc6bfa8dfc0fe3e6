/*
 * Feeds hand-cut read fragments to line-based protocols through a TestStream and checks the lines,
 * errors and stream state that result. A table row runs on its own io_context and stream, so
 * nothing carries over to the next row. The recording protocols write into vectors owned by the
 * test, which can therefore be checked after the stream has closed.
 */
#include "Protocols/CmdlProtocol.h"
#include "Protocols/TxtProtocol.h"

#include "TestSupport/AsioTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using TestSupport::TestStream;

// Collects lines; refuses "wait" (kept and offered again) and "drop" (dropped with the stop flag).
class Lines : public Protocols::TxtProtocol {
public:
    Lines(uint32_t size, std::vector<std::string>& out, std::vector<std::string>& errs)
        : TxtProtocol(size), lines(out), errors(errs)
    {}
    bool applyLine(char* line, int length) override
    {
        // The length excludes the line end, and a zero must stand right behind the text: for
        // "a\r\n" the call sees length 1 and a zero at index 1.
        std::string s(line, static_cast<size_t>(length));
        EXPECT_EQ(line[length], '\0');
        // Refusing without the stop flag keeps the text. For "wait\nmore\n" the next offer is
        // "wait\nmore", with the first line end back in place.
        if (s == "wait") return false;
        if (s == "drop") {
            m_stop = true;
            return false;
        }
        lines.push_back(s);
        return true;
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error& e) override { errors.push_back(e.message); }
    std::vector<std::string>& lines;
    std::vector<std::string>& errors;
};

TEST(TxtProtocolTest, ReadsBecomeLines)
{
    struct Case {
        const char* name;
        uint32_t size;
        std::vector<std::string> reads;
        std::vector<std::string> lines;
        const char* error;
    };
    // With size 8, "ab\ncdefg" fills the buffer; taking "ab" and moving "cdefg" to the front makes
    // room for "h\n". "1234567\n" just fits, while "12345678" leaves no room for its line end.
    const Case cases[] = {
        {"CR LF and LF in one read", 64, {"a\r\nb\n"}, {"a", "b"}, nullptr},
        {"LF CR and CR", 64, {"a\n\rb\r"}, {"a", "b"}, nullptr},
        {"CR LF split between reads", 64, {"a\r", "\nb\r\n"}, {"a", "b"}, nullptr},
        {"LF CR split between reads", 64, {"a\n", "\rb\n"}, {"a", "b"}, nullptr},
        {"two CRs are two line ends", 64, {"a\r", "\rb\r"}, {"a", "", "b"}, nullptr},
        {"empty lines", 64, {"\r\n\r\n"}, {"", ""}, nullptr},
        {"a line over three reads", 64, {"ab", "cd", "ef\r\n"}, {"abcdef"}, nullptr},
        {"a partial line moves to the start", 8, {"ab\ncdefg", "h\n"}, {"ab", "cdefgh"}, nullptr},
        {"exactly full then the end",
         8,
         {"1234567\n", "12345678", "\n"},
         {"1234567"},
         "TxtProtocol::onDataReceive() - command to large (max size is: 8 bytes)"},
        {"too long", 8, {"123456789"}, {}, "TxtProtocol::onDataReceive() - command to large (max size is: 8 bytes)"},
        {"a refused line is offered again, extended", 64, {"wait\nmore\n"}, {"wait\nmore"}, nullptr},
        {"with the stop flag the rest of the read is dropped", 64, {"drop\nlost\n", "next\n"}, {"next"}, nullptr},
    };
    for (const Case& k : cases) {
        boost::asio::io_context ctx;
        std::vector<std::string> lines, errors;
        auto stream = TestStream::create(ctx, new Lines(k.size, lines, errors));
        stream->connect();
        ASSERT_TRUE(pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; }));
        EXPECT_EQ(stream->readMode, uint32_t(ASIO::IOStream::ReadSome));
        for (const auto& r : k.reads) {
            stream->feed(r);
            // Draining between feeds lets a fragment be handled as a read of its own, which the
            // split line-end rows depend on.
            TestSupport::drain(ctx);
        }
        EXPECT_EQ(lines, k.lines) << k.name;
        if (k.error) {
            // This has to stop the test on a mismatch, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u) << k.name;
            EXPECT_EQ(errors[0], k.error) << k.name;
            EXPECT_EQ(stream->state(), ASIO::IOStream::Closed) << k.name;
        } else {
            EXPECT_TRUE(errors.empty()) << k.name;
        }
    }
}

// Records every command word it is given; "quit" goes to the base.
class Commands : public Protocols::CmdlProtocol {
public:
    explicit Commands(std::vector<std::string>& out) : CmdlProtocol(64), words(out) {}
    void handleCommand(const Utils::StrSlice& command, const Args& args) override
    {
        // Stored before the base acts, so "quit" is recorded although it closes the stream.
        words.push_back(command.str());
        CmdlProtocol::handleCommand(command, args);
    }
    std::vector<std::string>& words;
};

TEST(CmdlProtocolTest, LinesBehindQuitInTheSameReadStillRun)
{
    boost::asio::io_context ctx;
    std::vector<std::string> words;
    auto stream = TestStream::create(ctx, new Commands(words));
    stream->connect();
    ASSERT_TRUE(pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; }));
    stream->feed("quit\r\nnext\r\n");
    TestSupport::drain(ctx);
    EXPECT_EQ(words, (std::vector<std::string>{"quit", "next"}));
    EXPECT_EQ(stream->state(), ASIO::IOStream::Closed);
    // The prompt, "BYE!" and CR LF make 5 + 4 + 2 = 11 characters; whatever follows them is left
    // unchecked.
    EXPECT_EQ(stream->written.substr(0, 11), "cmd> BYE!\r\n");
}

} // namespace
