#include "Protocols/IProtocol.h"

#include "ASIO/IOStream.h"
#include "Utils/Format.h"

#include <boost/asio/post.hpp>

#include <cstdarg>

namespace Protocols {

IProtocol::~IProtocol()
{
    if (errorListener) errorListener->release();
    errorListener = nullptr;
}

const char* IProtocol::operationName(uint32_t)
{
    return nullptr;
}

ASIO::IOStream* IProtocol::topStream(ASIO::IOStream* stream)
{
    return stream;
}

bool IProtocol::onIOTimer(uint32_t, uint32_t, uint32_t)
{
    return false;
}

void IProtocol::onConnected(ASIO::IOStream* stream)
{
    m_stream = stream;
}

void IProtocol::onAllDataSent(ASIO::IOStream*) {}

void IProtocol::fail(uint32_t op, const ASIO::Error& error)
{
    if (m_stream) m_stream->reportProtocolError(op, error);
}

void IProtocol::onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error)
{
    if (errorListener && errorListener->offer(stream, op, error)) return;
    std::string where = Utils::format("%s[%p]", stream ? stream->name() : "NULL", static_cast<void*>(stream));
    error.print(where.c_str(), stream ? stream->ioOperationName(op) : "UNKNOWN");
}

void IProtocol::onDisconnected(ASIO::IOStream*) {}

void IProtocol::detach(ASIO::IOStream*)
{
    m_stream = nullptr;
}

void IProtocol::release(ASIO::IOStream*)
{
    delete this;
}

void IProtocol::close(ASIO::IOStream* stream)
{
    if (stream) stream->postClose(true);
}

void IProtocol::failf(const char* format, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, format);
    Utils::appendFormatV(text, format, ap);
    va_end(ap);
    fail(ASIO::IOStream::READ, ASIO::Error(std::move(text)));
}

void IProtocol::postRelease(IProtocol* protocol, boost::asio::io_context& context)
{
    if (protocol) boost::asio::post(context, [protocol] { protocol->release(nullptr); });
}

} // namespace Protocols
