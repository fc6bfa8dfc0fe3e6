#pragma once
// FakeStream: an in-memory stream under a protocol. feed() writes bytes into the area the
// protocol asked for, as a socket read would; everything sent is kept in `sent`. Posted work
// (closes, releases) runs when the test polls `io`.
#include "TestSupport/StubStream.h"
#include "Protocols/IProtocol.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace wstest {

class FakeStream : public TestSupport::StubStream {
public:
    explicit FakeStream(Protocols::IProtocol* protocol) : StubStream("FakeStream", protocol) {}

    static std::shared_ptr<FakeStream> make(Protocols::IProtocol* protocol)
    {
        return std::make_shared<FakeStream>(protocol);
    }

    std::string sentText(size_t i) const { return std::string(sent.at(i).begin(), sent.at(i).end()); }
    void poll()
    {
        io.restart();
        io.poll();
    }

    void sendBuffer(Utils::IBuffer* b) override
    {
        sent.emplace_back(b->data(), b->data() + b->size());
        b->release();
    }

    std::vector<std::vector<uint8_t>> sent;
};

// A frame as the peer would write it (unmasked, or masked with the given key).
inline std::string frameBytes(uint8_t byte0, const std::string& payload, const uint8_t* key = nullptr)
{
    std::string out(1, static_cast<char>(byte0));
    uint8_t m = key ? 0x80 : 0;
    size_t n = payload.size();
    if (n < 126) {
        out += static_cast<char>(m | n);
    } else if (n <= 0xFFFF) {
        out += static_cast<char>(m | 126);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    } else {
        out += static_cast<char>(m | 127);
        for (int i = 7; i >= 0; --i) out += static_cast<char>((static_cast<uint64_t>(n) >> (8 * i)) & 0xFF);
    }
    if (key) {
        out.append(reinterpret_cast<const char*>(key), 4);
        for (size_t i = 0; i < n; ++i) out += static_cast<char>(payload[i] ^ key[i & 3]);
    } else {
        out += payload;
    }
    return out;
}

} // namespace wstest
