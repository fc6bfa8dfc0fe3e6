#pragma once
// ZAZ::UI::AMetaMessage: the base of a message's meta part; knows the meta types and their "type"
// texts, reads the type of a meta text and writes it. Meta texts come from other users: the reader
// never throws. A plain value; any thread.
#include "Utils/StrSlice.h"

#include <cstdint>

namespace JSON {
class ObjectBuilder;
}

namespace ZAZ::UI {

class AMetaMessage {
public:
    enum MetaType : int32_t {
        None = 0,
        MRX = 1,          // conference-call record
        Attachment = 2,   // attachments
        Quote = 3,        // a quoted message
        SPCRecording = 4, // a call recording
        ConfRecording = 5 // a conference recording
    };

    explicit AMetaMessage(int32_t metaType) noexcept : metaType(metaType) {}
    virtual ~AMetaMessage();

    // The code of the text's "type" member, compared whole and with case; 0 for an empty text.
    // An unknown or missing type logs "ZAZ::UI unknown meta type [%s]", a text that is not a JSON
    // object logs its parse failure; both give 0.
    static int32_t typeOf(Utils::StrSlice meta) noexcept;
    // The "type" text of a code; null for a code without one.
    static const char* typeName(int32_t metaType) noexcept;
    // The member "type": the quoted text for codes 1-3, the bare decimal number for others.
    static void writeType(int32_t metaType, JSON::ObjectBuilder& object);

    int32_t metaType;
};

} // namespace ZAZ::UI
