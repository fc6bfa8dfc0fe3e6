// Arbitrary texts through the readers of chat notifications and message user data, and arbitrary
// values through their writers: what a writer produces must read back as it went in. The first
// byte picks the reader (0 notification, 1 call-state user data, 2 number change, 3 round trips).
#include "FuzzLog.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Chats/MessageUserDataText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ZAZ::UI::ChatNotificationText;
using ZAZ::UI::MessageUserDataText;

// Aborts instead of using assert, so a broken rule also stops the run in builds with NDEBUG.
void require(bool ok)
{
    if (!ok) std::abort();
}

// Takes up to 8 leading bytes as the number and the rest as the text: 11 bytes give an 8-byte
// number and 3 bytes of text, while 5 bytes give a number from those 5 and an empty text.
void roundTrips(const uint8_t* data, size_t size)
{
    // Starts at zero because a short input overwrites only its first n bytes.
    uint64_t value = 0;
    const size_t n = size < 8 ? size : 8;
    std::memcpy(&value, data, n);
    const Utils::StrSlice text(data + n, static_cast<int32_t>(size - n));
    // The low 32 bits of value, so the two numbers in a check are not independent.
    const uint32_t small = static_cast<uint32_t>(value);

    require(ChatNotificationText::read(ChatNotificationText::typing(small), 0).timeout == small);
    const ChatNotificationText emoji = ChatNotificationText::read(ChatNotificationText::msgEmoji(value, small), 0);
    require(emoji.messageTs == value && emoji.code == small);
    const ChatNotificationText call = ChatNotificationText::read(ChatNotificationText::callState(value, small % 6), 0);
    // The remainder runs from 0 to 5, but only 1 to 4 read back as themselves. With small = 11 the
    // writer gets 5 and the reader must give 0; with small = 9 it gets 3 and 3 must come back.
    require(call.callId == value && call.state == (small % 6 >= 1 && small % 6 <= 4 ? small % 6 : 0));
    // Texts the JSON reader refuses (bytes that are not UTF-8) give None; any other reads back.
    const ChatNotificationText transfer =
        ChatNotificationText::read(ChatNotificationText::transferCall(value, text), 0);
    if (transfer.kind != ChatNotificationText::Kind::None)
        require(transfer.callId == value && transfer.target == text.str());
    const ChatNotificationText upload = ChatNotificationText::read(ChatNotificationText::upload(text, small & 1), 0);
    if (upload.kind != ChatNotificationText::Kind::None)
        require(upload.uuid == text.str() && upload.status == ((small & 1) ? ChatNotificationText::UploadCompleted
                                                                           : ChatNotificationText::UploadFailed));
    MessageUserDataText::Number number;
    require(MessageUserDataText::readNumberChanged(MessageUserDataText::numberChanged(std::nullopt,
                                                                                      {value, bool(small & 1)}),
                                                   number, nullptr) == MessageUserDataText::Result::Ok);
    require(number.number == value && number.ott == bool(small & 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // Must come before data[0] is read and size - 1 is taken, which would wrap at zero.
    if (size == 0) return 0;
    const Utils::StrSlice text(data + 1, static_cast<int32_t>(size - 1));
    switch (data[0] & 3) {
    case 0: {
        const ChatNotificationText n = ChatNotificationText::read(text, 42);
        if (n.kind == ChatNotificationText::Kind::None) require(n.timeout == 0 && n.callId == 0 && n.uuid.empty());
        break;
    }
    case 1: {
        uint32_t state = 0;
        (void)MessageUserDataText::readCallState(text, state);
        // Holds for refused texts too: state starts at 0 and the result is ignored.
        require(state <= 4);
        break;
    }
    case 2: {
        MessageUserDataText::Number number;
        // Here the reader gets a place for its error text; roundTrips passes null instead, so both
        // ways of calling run.
        std::string error;
        (void)MessageUserDataText::readNumberChanged(text, number, &error);
        break;
    }
    // Only 3 is left after the mask, so a first byte of 7 lands here too.
    default: roundTrips(data + 1, size - 1);
    }
    return 0;
}
