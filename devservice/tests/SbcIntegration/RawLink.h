#pragma once
// A raw WebSocket client of the SBC for the tests that write its frames by hand: a plain link to
// a target from a loopback address of the test's choosing, whole messages read back, and the
// numbers of a frame's attributes.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace sbctest {

using RawLink = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;

inline std::optional<uint32_t> attr(const std::string& text, const std::string& name)
{
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(name + "=\"([0-9]+)\""))) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(m[1].str()));
}

// A WebSocket to the SBC's target from the loopback address from; the read timeout bounds every
// read. Throws when the upgrade is refused.
inline std::unique_ptr<RawLink> open(boost::asio::io_context& io, uint16_t port, const std::string& target,
                                     const std::string& from = "127.0.0.1")
{
    using tcp = boost::asio::ip::tcp;
    auto ws = std::make_unique<RawLink>(io);
    auto& s = boost::beast::get_lowest_layer(*ws);
    s.open(tcp::v4());
    s.bind({boost::asio::ip::make_address(from), 0});
    s.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    timeval limit{30, 0};
    ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ws->handshake("127.0.0.1", target);
    ws->text(true);
    return ws;
}

inline std::string read(RawLink& ws)
{
    boost::beast::flat_buffer b;
    ws.read(b);
    return boost::beast::buffers_to_string(b.data());
}

} // namespace sbctest
