#pragma once
// ZAZ::Error: the error a session reports through the listener's error event: its source (code),
// the reason within it, a text for the user and the technical cause. Immutable once handed over.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class Error : public RefObj {
public:
    static constexpr uint32_t kNoDetail = 0x10000;

    explicit Error(uint32_t code) noexcept : code(code) {}

    // Stores the reason and takes over the text (text is left empty).
    void set(uint32_t reason, std::string& text);

    uint32_t code;
    uint32_t reason = 0;
    std::string text;
    uint32_t detailCode = kNoDetail;
    std::string detailText;
};

} // namespace ZAZ
