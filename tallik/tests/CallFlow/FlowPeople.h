#pragma once
// A signed-in persona (user id 1) over the fake core for the editor's destination pages: people
// (service users and address-book contacts with a call number) that the contacts filter lists
// (mode 3: service users only) and the contacts list finds by user id or number, and the roster
// groups of the persona's user with their owners. A number looks up to its entry of serviceUsers.
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace CallFlowSupport {

struct FlowPerson {
    uint64_t uid = 0; // 0: an address-book contact
    std::string name;
    std::string number;
    std::vector<std::string> phones{}; // the address-book numbers, for a contact with several
};

struct FlowGroup {
    uint64_t id = 0;
    std::string name;
    uint64_t owner = 0;
};

class FlowPeople {
public:
    static constexpr uint64_t kMe = 1;

    void install(TKD::UiContext& ctx)
    {
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return kMe; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return &m_contacts; });
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_users; });
        TKD_FAKE_ON(tkd_zaz_per_user, [this](void*) -> void* { return &m_user; });
        TKD_FAKE_ON(tkd_zaz_user_groupsCount, [this](void*) { return uint32_t(groups.size()); });
        TKD_FAKE_ON(tkd_zaz_user_groupId, [this](void*, uint32_t i) { return i < groups.size() ? groups[i].id : 0; });
        TKD_FAKE_ON(tkd_zaz_ul_groupInfo, [this](void*, uint64_t id) -> void* {
            for (FlowGroup& g : groups)
                if (g.id == id && id) return &g;
            return nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_ul_groupOwner, [this](void*, uint64_t id) -> uint64_t {
            for (FlowGroup& g : groups)
                if (g.id == id) return g.owner;
            return 0;
        });
        TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [this](void* contact, void*) {
            tkd_zaz_ContactInfo info{};
            for (FlowGroup& g : groups)
                if (&g == contact) info.firstName = view(g.name);
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t kind) -> void* {
            filterKinds.push_back(kind);
            auto& f = fake().make<TKDFake::Other>();
            f.kind = "cnf";
            return f.handle();
        });
        TKD_FAKE_ON(tkd_zaz_cnf_init, [this](void*, uint32_t mode, void*) { filterMode = mode; });
        TKD_FAKE_ON(tkd_zaz_cnf_setFilter, [this](void*, uint32_t mode, void*, int32_t) { filterMode = mode; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return uint32_t(listed().size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [this](void*, uint32_t i) -> void* {
            auto list = listed();
            return i < list.size() ? contactFor(*list[i]) : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* {
            for (const FlowPerson& p : people)
                if (p.uid == uid && uid) return contactFor(p);
            return nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_findForPhoneNumber, [this](void*, void* text) -> void* {
            const std::string wanted = fake().text(text) ? *fake().text(text) : std::string();
            for (const FlowPerson& p : people)
                if (!wanted.empty() && digits(p.number) == digits(wanted)) return contactFor(p);
            return nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_cnt_abInfo, [this](void* contact) {
            tkd_zaz_ContactInfo info{};
            auto it = m_phones.find(contact);
            if (it == m_phones.end()) return info;
            info.firstName = view(it->second.name);
            info.numbersCount = static_cast<uint32_t>(it->second.phones.size());
            info.source = static_cast<tkd_zaz_cni*>(contact);
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_cni_number, [this](void* contact, uint32_t i) {
            tkd_zaz_PhoneNumberInfo n{};
            auto it = m_phones.find(contact);
            if (it == m_phones.end() || i >= it->second.phones.size()) return n;
            n.type = 1;
            n.country = view("us");
            n.display = view(it->second.phones[i]);
            n.e164 = view(digits(it->second.phones[i]));
            return n;
        });
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [this](void*, void* text) {
            const std::string wanted = fake().text(text) ? *fake().text(text) : std::string();
            tkd_zaz_NLCEntry e{};
            e.number = view(wanted);
            e.answered = 1;
            auto it = serviceUsers.find(digits(wanted));
            if (it != serviceUsers.end()) e.result = it->second;
            return e;
        });
        TKD::Zaz::ZazState::of(ctx).init(TKDFake::Handle{&m_client});
        TKD::Zaz::ZazClient::__onStateChanged(ctx, 0, TKD::Zaz::ZazClient::kStateReady);
    }

    std::vector<const FlowPerson*> listed() const
    {
        std::vector<const FlowPerson*> out;
        for (const FlowPerson& p : people)
            if (filterMode != 3 || p.uid != 0) out.push_back(&p);
        return out;
    }
    static std::string digits(const std::string& s)
    {
        std::string out;
        for (char c : s)
            if (c >= '0' && c <= '9') out += c;
        return out;
    }

    std::vector<FlowPerson> people;
    std::vector<FlowGroup> groups;
    // The service user a number (in digits) looks up to; every other number has none.
    std::map<std::string, uint64_t> serviceUsers;
    uint32_t filterMode = 0;
    std::vector<int32_t> filterKinds;

private:
    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    tkd_EString view(const std::string& s) { return fake().make<TKDFake::Other>().view(s); }
    void* contactFor(const FlowPerson& p)
    {
        const std::string key = std::to_string(p.uid) + ":" + p.name;
        auto it = m_made.find(key);
        if (it != m_made.end()) return it->second;
        auto& c = fake().make<TKDFake::Contact>();
        c.info.userId = p.uid;
        c.info.name = c.view(p.name);
        c.info.callNumber = c.view(p.number);
        c.info.display = c.view(p.number);
        m_made[key] = c.handle();
        if (!p.phones.empty()) m_phones[c.handle()] = p;
        return c.handle();
    }

    int m_client = 0, m_persona = 0, m_contacts = 0, m_users = 0, m_user = 0;
    std::map<std::string, void*> m_made;
    std::map<void*, FlowPerson> m_phones;
};

// The first visible widget of type T under root (for classes without their own meta-object).
template <class T>
T* shownWidget(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Taps the picker's row of the contact named name, as a click on it does; false when none is listed.
inline bool tapPickerRow(Tallik::Contacts::ContactsPickerWidget& picker, const std::string& name)
{
    const auto& filter = picker.filter();
    for (uint32_t i = 0; filter && i < filter->size(); ++i) {
        auto contact = filter->localObjAt(i);
        if (!contact) continue;
        contact->loadShortInfo(filter.get());
        if (contact->displayName().toStdString() != name) continue;
        picker.tapRow(i);
        return true;
    }
    std::string seen;
    for (uint32_t i = 0; filter && i < filter->size(); ++i)
        if (auto contact = filter->localObjAt(i)) seen += " [" + contact->displayName().toStdString() + "]";
    ADD_FAILURE() << "no row " << name << " among" << (filter ? seen : std::string(" no filter"));
    return false;
}

} // namespace CallFlowSupport
