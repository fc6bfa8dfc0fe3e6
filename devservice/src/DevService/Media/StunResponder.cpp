#include "DevService/Media/StunResponder.h"

#include "MTE/Wire.h"

#include <boost/asio/ip/udp.hpp>

#include <thread>

namespace DevService::Media {

using boost::asio::ip::udp;
using qv::MTE::getLE32;
using qv::MTE::putLE32;

class StunResponder::Impl {
public:
    Impl(StunResponder& owner, const std::string& host, uint16_t port)
        : owner(owner), socket(io, udp::endpoint(boost::asio::ip::make_address_v4(host), port))
    {
        receive();
        thread = std::thread([this] { io.run(); });
    }
    ~Impl()
    {
        io.stop();
        thread.join();
    }

    void receive()
    {
        socket.async_receive_from(boost::asio::buffer(buffer), sender,
                                  [this](const boost::system::error_code& ec, size_t n) {
                                      if (ec == boost::asio::error::operation_aborted) return;
                                      if (!ec) {
                                          std::string reply =
                                              answer(buffer, n,
                                                     sender.address().is_v4() ? sender.address().to_v4().to_uint() : 0,
                                                     sender.port());
                                          if (reply.empty()) {
                                              owner.m_refused.fetch_add(1);
                                          } else if (owner.m_answering.load()) {
                                              // Counted before it goes: who reads the answer may
                                              // read the count at once.
                                              owner.m_answered.fetch_add(1);
                                              boost::system::error_code ignored;
                                              socket.send_to(boost::asio::buffer(reply), sender, 0, ignored);
                                          }
                                      }
                                      receive();
                                  });
    }

    StunResponder& owner;
    boost::asio::io_context io;
    udp::socket socket;
    udp::endpoint sender;
    uint8_t buffer[512];
    std::thread thread;
};

std::string StunResponder::answer(const uint8_t* request, size_t size, uint32_t address, uint16_t port)
{
    if (size != kRecordSize || getLE32(request) != 0 || getLE32(request + 4) != kType || getLE32(request + 32) != 0)
        return {};
    uint8_t out[kRecordSize] = {};
    putLE32(out + 4, kType);
    putLE32(out + 8, 1);
    putLE32(out + 12, address);
    putLE32(out + 16, port);
    putLE32(out + 20, getLE32(request + 20));
    putLE32(out + 24, getLE32(request + 24));
    putLE32(out + 28, getLE32(request + 28));
    return std::string(reinterpret_cast<const char*>(out), sizeof(out));
}

StunResponder::StunResponder(const std::string& host, uint16_t port) : m_impl(std::make_unique<Impl>(*this, host, port))
{
    m_port = m_impl->socket.local_endpoint().port();
}

StunResponder::~StunResponder() = default;

} // namespace DevService::Media
