#pragma once
// DP::Packets::SharedPacket<type, flags>: the process-wide body-less packet of one type, made by the
// singleton registry at rank 5 and destroyed at its shutdown (StaticPacket.cpp registers the three
// below); StaticPacket's accessors hand them out.
#include "DP/Packets/StaticPacket.h"
#include "DP/Packets/Types.h"
#include "Utils/IBuffer.h"

#include <cstdint>

namespace DP::Packets {

template <uint32_t TypeCode, uint32_t Flags>
class SharedPacket : public StaticPacket {
public:
    SharedPacket() : StaticPacket(TypeCode, Flags) {}

    // Set between the registry's start and its shutdown.
    static inline SharedPacket* instance = nullptr;
};

using KeepAlive = SharedPacket<Type::KeepAlive, 0>;
using Ready = SharedPacket<Type::Ready, 0>;
// The connection closes once it is written.
using Bye = SharedPacket<Type::Bye, Utils::IBuffer::BUF_CLOSE_AFTER_SEND>;

} // namespace DP::Packets
