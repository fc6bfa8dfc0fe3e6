#pragma once
// UCP::PKT::Error (type 2): failure reply of a request: entry 1 U32 code, entry 2 string text.
#include "UCP/PKT/KVPacket.h"

#include <string>

namespace UCP::PKT {

class Error : public KVPacket {
public:
    static constexpr uint32_t kType = 2;
    static constexpr uint32_t kFixedSize = 0;
    static constexpr uint32_t kMinLength = 16;

    explicit Error(uint32_t extraCapacity = 0);
    Error(uint32_t code, Utils::StrSlice text);
    // Received: the header of a packet whose length is at least kMinLength.
    Error(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    struct Info {
        uint32_t code = 0;
        std::string text;
    };
    // Code (entry 1) and text (entry 2); other ids are logged and skipped.
    [[nodiscard]] Info read() const;
};

} // namespace UCP::PKT
