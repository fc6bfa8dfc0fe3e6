#pragma once
// Tallik::Conf::InviteTab: the conference invite page's tab (0 "Link", 1 "Contacts", 2
// "Recents"; any other value shows the recents with no tab marked), remembered across runs in the
// configuration's ui section. Only a change of tab is written (and the section flushed).
#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class InviteTab {
public:
    enum : uint32_t { kLink = 0, kContacts = 1, kRecents = 2 };

    explicit InviteTab(TKD::UiContext& ctx);

    uint32_t current() const { return m_tab; }
    // The tab marked in the row of tabs: none (-1) for a stored value out of range.
    int marked() const { return m_tab <= kRecents ? int(m_tab) : -1; }
    bool showsRecents() const { return m_tab != kLink && m_tab != kContacts; }
    // Makes tab current and stores it when it differs; true when stored.
    bool set(uint32_t tab);

private:
    TKD::UiContext& m_ctx;
    uint32_t m_tab;
};

} // namespace Tallik::Conf
