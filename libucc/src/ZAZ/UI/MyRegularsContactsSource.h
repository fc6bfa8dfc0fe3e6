#pragma once
// ZAZ::UI::MyRegularsContactsSource: the contacts the user deals with most, keyed by the client's
// user priority manager, with which it registers while attached. Holds one manager reference.
#include "ZAZ/UI/CntUserPriorityManager.h"
#include "ZAZ/UI/LocalContactsSource.h"

namespace ZAZ::UI {

class MyRegularsContactsSource : public LocalContactsSource {
public:
    MyRegularsContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel,
                             CntUserPriorityManager* manager);

    // The base attach, then registration with the manager (waits until the loop has it).
    void attach() override;
    // Removal from the manager, then the base detach.
    void detach() override;
    // Not the persona's own contact and not a duplicate.
    bool accept(AContact* contact) override;
    // The user's priority score.
    uint64_t keyOf(AContact* contact) override;

    CntUserPriorityManager* manager() const noexcept { return m_manager.get(); }

private:
    CntUserPriorityManager::Ptr m_manager;
};

} // namespace ZAZ::UI
