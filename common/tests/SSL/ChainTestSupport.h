#pragma once
// Helpers of the transport chain tests: the tear-down of a fixture's stream and a protocol that
// records what it is told. Thread: the test's loop.
#include "TestSupport/MemStream.h"
#include "TestSupport/Pump.h"
#include "Protocols/IProtocol.h"

#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestUtil {

using TestSupport::pumpUntil;

// A fixture's tear-down of its stream: closes it, runs the handlers that made ready and drops it;
// nothing when there is none.
template <class StreamPtr>
void closeAndDrain(boost::asio::io_context& context, StreamPtr& stream)
{
    if (!stream) return;
    stream->close();
    TestSupport::drain(context);
    stream.reset();
}

// The top protocol of a test chain: records what it is told.
class RecordingProtocol : public Protocols::IProtocol {
public:
    struct Log {
        int connected = 0;
        int disconnected = 0;
        std::vector<std::pair<uint32_t, std::string>> errors;
        std::string received;
        int deliveries = 0; // onDataReceived calls
        ASIO::IOStream* stream = nullptr;
        bool released = false;
    };

    explicit RecordingProtocol(std::shared_ptr<Log> log, uint32_t readSize = 1024)
        : m_log(std::move(log)), m_buf(readSize)
    {}
    ~RecordingProtocol() override { m_log->released = true; }

    void onConnected(ASIO::IOStream* stream) override
    {
        Protocols::IProtocol::onConnected(stream);
        m_log->connected++;
        m_log->stream = stream;
        if (onConnect) onConnect(stream);
        if (stream->state() == ASIO::IOStream::Connected) stream->requestData(m_buf.data(), m_buf.size());
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        m_log->received.append(reinterpret_cast<const char*>(data), size);
        ++m_log->deliveries;
        data = m_buf.data();
        size = m_buf.size();
        return true;
    }
    void onIOError(ASIO::IOStream*, uint32_t op, const ASIO::Error& error) override
    {
        m_log->errors.emplace_back(op, error.message);
    }
    void onDisconnected(ASIO::IOStream*) override { m_log->disconnected++; }

    std::function<void(ASIO::IOStream*)> onConnect;

private:
    std::shared_ptr<Log> m_log;
    std::vector<uint8_t> m_buf;
};

} // namespace TestUtil
