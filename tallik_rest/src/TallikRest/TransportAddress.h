#pragma once
// TallikRest::TransportAddress: whether an address a peer chose may be reached: not loopback,
// link-local, private, shared, multicast, reserved or unspecified (IPv4 inside IPv6 judged as IPv4).
#include <QHostAddress>

namespace TallikRest {

class TransportAddress {
public:
    static bool isPublic(const QHostAddress& address);
};

} // namespace TallikRest
