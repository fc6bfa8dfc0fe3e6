#pragma once
// ZAZ::UI::MyRegularsContactsSource: the contacts the user deals with most first: keyed by the
// activity score of the client's user priority manager (with which it registers while attached),
// then by what the contact has (service user, favourite, address book, avatar), then by a mix of
// its ids. Holds one manager reference.
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Contacts/LocalContactsSource.h"

namespace ZAZ::UI {

class MyRegularsContactsSource : public LocalContactsSource {
public:
    static constexpr uint64_t kAvatar = 0x10000000;
    static constexpr uint64_t kInAddressBook = 0x20000000;
    static constexpr uint64_t kFavorite = 0x40000000;
    static constexpr uint64_t kServiceUser = 0x80000000;
    static constexpr uint64_t kIdMix = 0x0FFFFFFF;

    MyRegularsContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel,
                             CntUserPriorityManager* manager);

    // Registration with the manager (returns once the loop has it), then the local attach.
    void attach() override;
    // Removal from the manager, then the base detach.
    void detach() override;
    bool accept(AContact* contact) override { return acceptsRegular(contact, m_personaUid); }
    uint64_t keyOf(AContact* contact) override;

    // Not the persona's own contact and not a duplicate.
    static bool acceptsRegular(AContact* contact, uint64_t personaUid);

    CntUserPriorityManager* manager() const noexcept { return m_manager.get(); }

private:
    uint64_t score(AContact* contact) const;

    CntUserPriorityManager::Ptr m_manager;
};

} // namespace ZAZ::UI
