#pragma once
// Protocols::HTTP::Response: parser of a response head: the status code and reason phrase.
// Header fields are not kept; derive and override onHeader to see them.
#include "Protocols/HTTP/Header.h"

#include <cstdint>

namespace Protocols::HTTP {

class Response : public Header {
public:
    // Throws Exception "Bad first line '...' in HTTP response" for fewer than two parts and
    // "Bad status code '...' in HTTP response" for a code past 32 bits.
    void onFirstLine(Utils::StrSlice line) override;

    uint32_t status = 0;
    Utils::StrSlice reason;
};

} // namespace Protocols::HTTP
