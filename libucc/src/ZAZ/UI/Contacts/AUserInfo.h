#pragma once
// ZAZ::UI::AUserInfo: the record of one user: names, e-mail, phone, profile text, the persona's
// roster groups that hold the user, and the combined presence. The resolver keeps the network-side
// form (ANetUserInfo); the UI side receives copies and applies them to the persona's users list.
// Thread: one thread at a time (network side, or the UI thread that owns a copy).
#include "ZAZ/ContactStatus.h"
#include "ZAZ/UI/Session/AObjectInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

class ContactInfo;

class AUserInfo : public AObjectInfo {
public:
    using Ptr = RefObj::Ptr<AUserInfo>;
    // Values of source.
    enum Source : uint32_t { FromRoster = 1 };

    explicit AUserInfo(uint64_t uid);
    // Copies every field and shares the status.
    AUserInfo(const AUserInfo& other);
    ~AUserInfo() override;

    bool hasGroup(uint64_t groupId) const noexcept;
    // Names from a contact record; the display name joins them; the profile is the record's JSON.
    void setNames(const ContactInfo& contact);
    // False when equal to the current status; otherwise takes it and marks the UI copy stale.
    bool setStatus(ContactStatus* status);
    const ContactStatus& status() const noexcept { return *m_status; }
    ContactStatus* statusPtr() const noexcept { return m_status.get(); }
    void dump(std::string& out) const;

    // Slots of the info objects.
    void checkResolved(Resolver& resolver) override;
    AObjectInfo* makeCopy(Resolver& resolver) const override;
    // Applies this copy to the users list of the main client's persona ownerId.
    void applyOnUI(NetClient& netClient, uint64_t ownerId) override;
    // Posts a clone to the second client's persona ownerId when the second client exists.
    void update(Resolver& resolver) override;

    // A new record copied from this one.
    virtual AUserInfo* clone() const;

    // Same presence: priority, type, extra value, name and text.
    static bool sameStatus(const ContactStatus& a, const ContactStatus& b) noexcept;

    uint64_t userId;
    std::vector<uint64_t> groupIds;
    std::string displayName; // 3
    std::string firstName;   // 8
    std::string lastName;    // 9
    std::string email;       // 10
    std::string phone;       // 72
    std::string profile;     // 67
    uint64_t visibility = 0; // 117
    uint32_t source = 0;     // 129
    uint32_t mcStatus = 0;   // 130
    uint64_t groupId = 0;    // 76
    uint32_t groupAttr = 0;  // 110

protected:
    RefObj::Ptr<ContactStatus> m_status;
};

} // namespace ZAZ::UI
