#pragma once
// ASIO::HTTPPeerConnection: a client connection that connects only when every address its host
// resolved to is public (HTTPPeerPolicy::isPublicAddress); otherwise it fails as a refused resolve
// before any endpoint is tried. The loader of a peer-chosen URL uses it for untrusted hosts.
// Thread: as ClientConnection.
#include "ASIO/ClientConnection.h"

namespace ASIO {

class HTTPPeerConnection : public ClientConnection {
public:
    using ClientConnection::ClientConnection;

    void onResolved(const boost::system::error_code& ec,
                    const boost::asio::ip::tcp::resolver::results_type& results) override;
};

} // namespace ASIO
