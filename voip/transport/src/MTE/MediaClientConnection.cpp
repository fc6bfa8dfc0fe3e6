#include "MTE/MediaClientConnection.h"

#include "Utils/IBuffer.h"

namespace qv::MTE {

MediaClientConnection::MediaClientConnection(TCPStats::Ptr stats, ASIO::EventLoop& loop, Protocols::IProtocol* protocol,
                                             const char* name)
    : ClientConnection(loop, protocol, name), m_stats(std::move(stats))
{}

void MediaClientConnection::sendBuffer(Utils::IBuffer* buffer)
{
    if (m_stats && buffer) m_stats->bytesSent += buffer->size();
    ClientConnection::sendBuffer(buffer);
}

void MediaClientConnection::onReadComplete(uint8_t* data, const boost::system::error_code& ec, uint32_t bytes)
{
    if (m_stats && bytes != 0) m_stats->bytesReceived += bytes;
    ClientConnection::onReadComplete(data, ec, bytes);
}

} // namespace qv::MTE
