#pragma once
// ZAZ::UI::AMessage: a chat message of the client model. This base keeps the message id and the
// text tokeniser that splits a text into words and links; the message itself is filled in by the
// chats stage. Counted; the UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <cstdint>

namespace ZAZ::UI {

class AMessage : public RefObj {
public:
    using Ptr = RefObj::Ptr<AMessage>;

    // A walk over a text's bytes.
    struct TextScanner {
        Utils::StrSlice text;
        int32_t pos = 0;
    };
    // One token: a run of words (with their separators) or a link.
    struct TextToken {
        Utils::StrSlice text;
        bool isLink = false;
        char last = 0; // the byte before the next token; 0 for an empty token
    };

    explicit AMessage(uint64_t id) noexcept : m_id(id) {}

    // The next token from the scanner's position; false when the text is used up.
    static bool nextTextToken(TextScanner& scanner, TextToken& token);

    uint64_t id() const noexcept { return m_id; }

protected:
    uint64_t m_id;
};

} // namespace ZAZ::UI
