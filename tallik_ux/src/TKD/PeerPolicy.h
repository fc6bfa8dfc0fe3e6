#pragma once
// TKD::peerPolicy: the rules of the native loads of URLs that other users chose (pictures, files,
// contact cards): https only, and public addresses only unless the host is the service's own (the
// host of the settings' web origin; for a web origin on loopback, the loopback names). Any thread.
#include "ASIO/HTTPPeerPolicy.h"

#include <string>

namespace TKD {

ASIO::HTTPPeerPolicy peerPolicy();
// The host of a "host", "host:port", "[v6]" or "[v6]:port" text (without brackets).
std::string hostOfAuthority(const std::string& authority);

} // namespace TKD
