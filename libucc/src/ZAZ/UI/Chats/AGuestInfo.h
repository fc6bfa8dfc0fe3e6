#pragma once
// ZAZ::UI::AGuestInfo: the network-side info of one guest of a chat (kind 2): resolved once the
// server's record reached it. Copies are applied to the guest's chat on the UI side.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Session/AObjectInfo.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class AGuestInfo : public AObjectInfo {
public:
    using Ptr = RefObj::Ptr<AGuestInfo>;

    AGuestInfo(const ZAZ::UserChatID& chat, uint64_t guestUserId);
    // The copy has no resolver.
    AGuestInfo(const AGuestInfo& o);
    // A guest still waiting on its resolver's unresolved list leaves it.
    ~AGuestInfo() override;

    void checkResolved(Resolver& /*resolver*/) override {}
    // Marks this info's UI copy current, also when the copy goes out inside its chat's copy; the
    // copy keeps the flags.
    AObjectInfo* makeCopy(Resolver& resolver) const override;
    // UI thread: the chat of the guest takes this copy.
    void applyOnUI(NetClient& netClient, uint64_t ownerId) override;
    // Takes the guest record's id text and display name (the info is resolved from then on); true
    // while the UI has no current copy, that is, when one is to be published.
    virtual bool updateFromGuest(const std::string& idText, const std::string& name)
    {
        setResolved(true);
        if (idText != guestId) {
            guestId = idText;
            invalidateUICopy();
        }
        if (name != displayName) {
            displayName = name;
            invalidateUICopy();
        }
        return !hasFlag(UICopyCurrent);
    }

    AGuestInfo* prev = nullptr;
    AGuestInfo* next = nullptr;
    ZAZ::UserChatID chat;
    // The guest's user id: the key of the chat info's guest map.
    uint64_t userId = 0;
    // The id text the guest number is read from.
    std::string guestId;
    std::string displayName;
    Resolver* resolver = nullptr;
};

} // namespace ZAZ::UI
