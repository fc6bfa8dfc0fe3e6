#pragma once
// ZAZ::UI::AContact: one entry of a persona's contact list. Joins the address-book record and the
// record taken from the user it stands for (with that user's object when there is one) and derives
// the shown name, the sort key, flags, the connection status and the number lookups. Changes run as
// contact actions queued on the contact, one at a time. Counted; the UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace ZAZ::UI {

class AContactAction;
class AContactsList;
class AUser;
class NetClient;

class AContact : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContact>;

    enum Flag : uint32_t {
        Unidentified = 0x1,
        Verified = 0x2,
        Favorite = 0x4,
        AddedByAction = 0x8,
        Deleting = 0x10,
        UserSource2 = 0x20,
        Duplicate = 0x40,
    };
    // Bits of a call hint's flags.
    enum HintFlag : uint32_t { HintMatchNumber = 0x4, HintExact = 0x8 };
    struct CallHint {
        uint32_t flags = 0;
        std::string number;
    };

    explicit AContact(uint64_t ownerUid);
    ~AContact() override;

    virtual bool setUser(AUser* user);
    virtual bool setUserInfo(const ContactInfo& record);
    virtual bool setUserInfoFromNet(const AUserInfo& record);
    virtual bool setABInfo(ContactInfo& record);

    uint64_t userId() const noexcept;
    uint32_t connectionStatus() const noexcept;
    bool isResolved() const noexcept;
    bool isInGroup(uint64_t groupId) const noexcept;
    bool inAddressBook() const noexcept { return abInfo.id != 0 || hasFlag(AddedByAction); }
    // userInfo when its userId is set, else abInfo; a contact outside the address book made from a
    // record of numbers without a user (a number the service suggested) shows that record.
    const ContactInfo& activeRecord() const noexcept
    {
        return userInfo.userId != 0 || holdsNumberOnly() ? userInfo : abInfo;
    }
    // No user, address-book entry or group, and the user record holds numbers.
    bool holdsNumberOnly() const noexcept
    {
        return !m_user && !inAddressBook() && abInfo.userId == 0 && userInfo.id == 0 && userInfo.userId == 0 &&
               userInfo.groupId == 0 && !userInfo.phoneNumbers.empty();
    }

    bool hasNumber(Utils::StrSlice text, bool exact) const noexcept;
    int32_t findNumber(Utils::StrSlice digits, bool exact) const noexcept;
    int32_t findNumberText(Utils::StrSlice text) const;
    int32_t callNumberIndex(const CallHint* hint) const noexcept;

    bool updateName();
    void updateFlags();

    void addAction(AContactAction* action, bool clientReady);
    void runNextAction(AContactAction* completed, bool clientReady);
    void runFirstActionOnReady();
    void cancelActions();
    AContactAction* firstAction() const noexcept { return m_actions; }

    bool hasFlag(uint32_t f) const noexcept { return (flags & f) != 0; }
    void setFlag(uint32_t f, bool on) noexcept { flags = on ? (flags | f) : (flags & ~f); }
    AUser* user() const noexcept { return m_user; }
    void setNetClient(NetClient* client, uint32_t channel) noexcept
    {
        m_client = client;
        m_channel = channel;
    }

    const uint32_t serial;
    uint32_t flags = 0;
    const uint64_t ownerUid;
    std::string displayName;
    std::string sortKey;
    std::string altNames;
    ContactInfo userInfo;
    ContactInfo abInfo;
    // For a temporary contact: the list whose temporary map holds it (no reference).
    AContactsList* owner = nullptr;
    uint32_t duplicates = 0;

    static uint32_t liveCount() noexcept;

private:
    void start(AContactAction* action);

    AUser* m_user = nullptr;
    AContactAction* m_actions = nullptr;
    NetClient* m_client = nullptr;
    uint32_t m_channel = 0;
};

} // namespace ZAZ::UI
