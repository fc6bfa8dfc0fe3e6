/*
 * Runs a protocol of type P on an in-memory stream and keeps the text of its errors. OnStream
 * wraps P in Recorded, gives it to a TestStream and pumps the io_context until that is connected,
 * so a test can feed at once. Both feed() and the destructor drain the context, so handlers have
 * run before the caller goes on.
 */
#pragma once
// A DP protocol on an in-memory stream that keeps the texts of the errors reported to it.
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/Hex.h"

#include <memory>
#include <string>
#include <vector>

namespace DPTest {

template <class P>
class Recorded : public P {
public:
    template <class... A>
    explicit Recorded(std::vector<std::string>& errors, A&&... args) : P(std::forward<A>(args)...), m_errors(errors)
    {}
    void onIOError(ASIO::IOStream* s, uint32_t op, const ASIO::Error& e) override
    {
        // Stored first, then passed on, so P still reacts to the error in its own way.
        m_errors.push_back(e.message);
        P::onIOError(s, op, e);
    }

private:
    std::vector<std::string>& m_errors;
};

// One protocol of type P on a connected TestStream.
template <class P>
struct OnStream {
    boost::asio::io_context ctx;
    // Declared before stream and so destroyed after it; the protocol holds a reference to this
    // vector.
    std::vector<std::string> errors;
    P* protocol;
    std::shared_ptr<TestSupport::TestStream> stream;

    template <class... A>
    explicit OnStream(A&&... args)
    {
        protocol = new Recorded<P>(errors, std::forward<A>(args)...);
        stream = TestSupport::TestStream::create(ctx, protocol);
        stream->connect();
        TestSupport::pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; });
    }
    ~OnStream()
    {
        stream->close();
        TestSupport::drain(ctx);
    }
    void feed(const char* hexWire)
    {
        auto b = TestSupport::hex(hexWire);
        stream->feed(std::string(b.begin(), b.end()));
        TestSupport::drain(ctx);
    }
    std::string written() const
    {
        return TestSupport::toHex(reinterpret_cast<const uint8_t*>(stream->written.data()), stream->written.size());
    }
    bool closed() const { return stream->state() == ASIO::IOStream::Closed; }
};

inline std::string hexText(const char* hexWire)
{
    return TestSupport::toHex(TestSupport::hex(hexWire));
}

} // namespace DPTest
