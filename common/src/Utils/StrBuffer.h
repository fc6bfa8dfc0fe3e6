#pragma once
// Utils::StrBuffer: a buffer over a byte string, for texts sent on streams.
#include "Utils/IBuffer.h"

#include <string>

namespace Utils {

class StrBuffer : public IBuffer {
public:
    StrBuffer() = default;
    explicit StrBuffer(std::string t, uint32_t sendFlags = 0) : IBuffer(sendFlags), text(std::move(t)) {}

    const uint8_t* data() const override { return reinterpret_cast<const uint8_t*>(text.data()); }
    uint32_t size() const override { return static_cast<uint32_t>(text.size()); }

    void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string text;
};

} // namespace Utils
