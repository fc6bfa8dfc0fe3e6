#include "TallikRest/TransportAddress.h"

#include <cstdint>

namespace TallikRest {

namespace {

bool inV4(quint32 a, quint32 net, int bits)
{
    return (a >> (32 - bits)) == (net >> (32 - bits));
}

bool isPublicV4(quint32 a)
{
    struct Net {
        quint32 net;
        int bits;
    };
    static const Net kClosed[] = {
        {0x00000000, 8},  // this network
        {0x0A000000, 8},  // private
        {0x64400000, 10}, // shared (carrier NAT)
        {0x7F000000, 8},  // loopback
        {0xA9FE0000, 16}, // link-local
        {0xAC100000, 12}, // private
        {0xC0000000, 24}, // protocol assignments
        {0xC0000200, 24}, // documentation
        {0xC0A80000, 16}, // private
        {0xC6120000, 15}, // benchmarking
        {0xC6336400, 24}, // documentation
        {0xCB007100, 24}, // documentation
        {0xE0000000, 4},  // multicast
        {0xF0000000, 4},  // reserved, broadcast
    };
    for (const Net& n : kClosed)
        if (inV4(a, n.net, n.bits)) return false;
    return true;
}

quint32 v4At(const Q_IPV6ADDR& b, int at)
{
    return (quint32(b[at]) << 24) | (quint32(b[at + 1]) << 16) | (quint32(b[at + 2]) << 8) | quint32(b[at + 3]);
}

bool zeros(const Q_IPV6ADDR& b, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}

} // namespace

bool TransportAddress::isPublic(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return isPublicV4(address.toIPv4Address());
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
    const Q_IPV6ADDR b = address.toIPv6Address();
    if (zeros(b, 0, 10) && b[10] == 0xFF && b[11] == 0xFF) return isPublicV4(v4At(b, 12)); // mapped
    if (zeros(b, 0, 12)) return false; // unspecified, loopback, IPv4-compatible
    if (b[0] == 0x00 && b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B && zeros(b, 4, 12))
        return isPublicV4(v4At(b, 12));                                             // NAT64
    if (b[0] == 0x20 && b[1] == 0x02) return isPublicV4(v4At(b, 2));                // 6to4
    if (b[0] == 0xFF) return false;                                                 // multicast
    if ((b[0] & 0xFE) == 0xFC) return false;                                        // unique local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false;                        // link-local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return false;                        // site-local
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8) return false; // documentation
    if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x00 && b[3] == 0x00) return false; // Teredo
    return true;
}

} // namespace TallikRest
