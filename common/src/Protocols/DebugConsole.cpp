#include "Protocols/DebugConsole.h"

#include "ASIO/Connection.h"
#include "Protocols/AppDebug.h"

#include <cstdlib>
#include <cstring>

namespace Protocols {

DebugConsole::DebugConsole(boost::asio::io_context& context) : m_context(context) {}

DebugConsole::~DebugConsole()
{
    close();
}

bool DebugConsole::isRequested()
{
    const char* v = std::getenv("ZN_IS_DEVELOP");
    return v && *v && std::strcmp(v, "0") != 0;
}

std::unique_ptr<DebugConsole> DebugConsole::openIfRequested(boost::asio::io_context& context, uint16_t port)
{
    if (!isRequested()) return nullptr;
    auto console = std::make_unique<DebugConsole>(context);
    console->open(port);
    return console;
}

void DebugConsole::open(uint16_t port, bool reuseAddress)
{
    close();
    m_acceptor = std::make_shared<ASIO::TCPAcceptor>(this, m_context);
    // NOTE: loopback only; the console has no authentication.
    m_acceptor->setEndpoint("127.0.0.1", port);
    m_acceptor->open(reuseAddress);
    m_acceptor->startAccept();
}

void DebugConsole::close()
{
    if (m_acceptor) {
        m_acceptor->close();
        m_acceptor.reset();
    }
}

uint16_t DebugConsole::port() const
{
    return m_acceptor ? m_acceptor->localPort() : 0;
}

ASIO::Connection* DebugConsole::createConnection(void*)
{
    return new ASIO::Connection(m_context, new AppDebug(kLineBufferSize), "Connection");
}

} // namespace Protocols
