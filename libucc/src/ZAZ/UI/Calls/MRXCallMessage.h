#pragma once
// ZAZ::UI::MRXCallMessage: the reading of a conference-call record message (meta type "MRX").
#include "RefObj.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AMessage;

class MRXCallMessage : public AMetaMessage {
public:
    static constexpr uint32_t MetaType = AMetaMessage::MRX;
    enum Status : uint32_t { Other = 1, Finished = 2, Moved = 3, Live = 4 };

    struct Participant {
        uint64_t id = 0;
        std::string recordingFile;
        std::string recordingPlayer;
    };

    MRXCallMessage();
    ~MRXCallMessage() override;

    // Reads the record of the message; false when its meta is not one.
    bool parse(AMessage* message, const std::string& recordingFileBase, const std::string& recordingPlayerBase);
    // Seconds between the record's edit and sent stamps.
    uint32_t duration() const;

    RefObj::Ptr<AMessage> message;
    uint32_t version = 1;
    uint32_t status = Other;
    uint32_t endReason = 0;
    uint32_t callState = 0;
    std::vector<Participant> participants;
};

} // namespace ZAZ::UI
