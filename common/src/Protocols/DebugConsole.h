#pragma once
// Protocols::DebugConsole: the debug console's listener. Accepts on the loopback interface only
// and gives every client an AppDebug session with a 4096-byte line buffer. Opened only when the
// environment asks for it (ZN_IS_DEVELOP). Thread: its loop; create and close it there.
#include "ASIO/IConnectionFactory.h"
#include "ASIO/TCPAcceptor.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>

namespace Protocols {

class DebugConsole : public ASIO::IConnectionFactory {
public:
    static constexpr uint32_t kLineBufferSize = 4096;

    explicit DebugConsole(boost::asio::io_context& context);
    ~DebugConsole() override;

    // True when ZN_IS_DEVELOP is set to anything but empty or "0".
    static bool isRequested();
    // A listening console on 127.0.0.1:port (0: any free port) when isRequested(), else null.
    // Failures to listen throw Exception.
    static std::unique_ptr<DebugConsole> openIfRequested(boost::asio::io_context& context, uint16_t port);

    // Listens on 127.0.0.1:port; throws Exception when it cannot. Without reuseAddress the bind
    // fails while another socket holds the address, also one that set the reuse option.
    void open(uint16_t port) { open(port, true); }
    void open(uint16_t port, bool reuseAddress);
    // Stops accepting; open sessions go on until they close.
    void close();
    uint16_t port() const;
    const ASIO::TCPAcceptorPtr& acceptor() const noexcept { return m_acceptor; }

    ASIO::Connection* createConnection(void* context) override;

private:
    boost::asio::io_context& m_context;
    ASIO::TCPAcceptorPtr m_acceptor;
};

} // namespace Protocols
