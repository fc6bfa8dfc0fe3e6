// Masking of outgoing frames and unmasking of incoming ones across the word-wise loop and its
// tail, and the freshness of masking keys across refills of their pool and across fork().
#include "Protocols/WEBSocket.h"

#include "Common/FakeStream.h"
#include "Utils/Buffer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using wstest::FakeStream;

namespace {

class Sink : public Protocols::WEBSocket {
public:
    Sink() : WEBSocket(256, 0x200000) {}
    void onFrameData(uint32_t, const uint8_t* data, uint32_t size) override
    {
        frames.emplace_back(reinterpret_cast<const char*>(data), size);
    }
    std::vector<std::string> frames;
};

std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131 + 7);
    return s;
}

uint32_t headerSize(uint32_t size)
{
    return size < 126 ? 2 : size <= 0xFFFF ? 4 : 10;
}

std::string encodeMasked(const std::string& payload)
{
    Utils::Buffer b;
    Protocols::WEBSocket::encodeFrame(b, true, Protocols::WEBSocket::Binary, true, payload.data(),
                                      static_cast<uint32_t>(payload.size()));
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

uint32_t keyOf(const std::string& frame, uint32_t size)
{
    uint32_t k;
    std::memcpy(&k, frame.data() + headerSize(size), 4);
    return k;
}

} // namespace

// Sizes around the 16-byte steps and the length forms: the wire bytes match a byte-wise mask with
// the frame's key, and a server socket reads the payload back unchanged.
TEST(WEBSocketMask, EncodeAndParseAgreeWithByteWiseMask)
{
    for (uint32_t size : {1u, 3u, 4u, 15u, 16u, 17u, 31u, 33u, 125u, 126u, 1024u, 1027u, 65535u, 65537u}) {
        const std::string payload = pattern(size);
        const std::string wire = encodeMasked(payload);
        const uint32_t hdr = headerSize(size);
        ASSERT_EQ(wire.size(), hdr + 4 + size) << size;
        const auto* key = reinterpret_cast<const uint8_t*>(wire.data()) + hdr;
        bool same = true;
        for (uint32_t i = 0; i < size; ++i)
            same = same && static_cast<uint8_t>(wire[hdr + 4 + i]) == (static_cast<uint8_t>(payload[i]) ^ key[i & 3]);
        EXPECT_TRUE(same) << size;

        auto* ws = new Sink();
        auto stream = FakeStream::make(ws);
        stream->onConnected();
        stream->feed("GET /ws HTTP/1.1\r\nHost: h\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        for (size_t chunk : {size_t(7), SIZE_MAX}) {
            if (chunk == 7 && size > 2000) continue;
            ws->frames.clear();
            stream->feed(wire, chunk);
            ASSERT_EQ(ws->frames.size(), 1u) << size << " chunk " << chunk;
            EXPECT_EQ(ws->frames[0], payload) << size << " chunk " << chunk;
        }
    }
}

// Keys come from a pool: several refills' worth of frames still carry distinct keys.
TEST(WEBSocketMask, KeysStayFreshAcrossPoolRefills)
{
    std::set<uint32_t> keys;
    const int n = 64 * 4 + 3;
    for (int i = 0; i < n; ++i) keys.insert(keyOf(encodeMasked("abc"), 3));
    EXPECT_EQ(keys.size(), static_cast<size_t>(n));
}

// A forked child draws new keys instead of repeating the ones its parent has pooled.
TEST(WEBSocketMask, ForkedChildDoesNotRepeatParentKeys)
{
    keyOf(encodeMasked("abc"), 3); // fills the pool of this thread
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        uint32_t k = keyOf(encodeMasked("abc"), 3);
        _exit(write(fds[1], &k, sizeof k) == static_cast<ssize_t>(sizeof k) ? 0 : 1);
    }
    close(fds[1]);
    uint32_t childKey = 0;
    ssize_t got = read(fds[0], &childKey, sizeof childKey);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof childKey));
    EXPECT_NE(childKey, keyOf(encodeMasked("abc"), 3));
}
