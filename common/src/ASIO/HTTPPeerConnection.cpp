#include "ASIO/HTTPPeerConnection.h"

#include "ASIO/HTTPPeerPolicy.h"
#include "Log/Log.h"

#include <boost/asio/error.hpp>

namespace ASIO {

void HTTPPeerConnection::onResolved(const boost::system::error_code& ec,
                                    const boost::asio::ip::tcp::resolver::results_type& results)
{
    if (!ec) {
        for (const auto& entry : results) {
            const boost::asio::ip::address a = entry.endpoint().address();
            if (HTTPPeerPolicy::isPublicAddress(a)) continue;
            LOG_WRN("HTTPPeerConnection[%p] refused address %s", static_cast<void*>(this), a.to_string().c_str());
            ClientConnection::onResolved(boost::asio::error::access_denied, results);
            return;
        }
    }
    ClientConnection::onResolved(ec, results);
}

} // namespace ASIO
