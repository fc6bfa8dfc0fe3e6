#pragma once
// TKD::Zaz::ZazContactsSelectorModel: the selection a contact picker fills: whole contacts or
// single numbers of a contact, each entry with a running id unique in the window's UI, and the
// change kind of the change being told. A change notifier: listeners are called without
// arguments. Owned by its screen or flow. Thread: its UI thread only.
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazContact;
class ZazContactsFilter;

struct ZazSelectedContact {
    int64_t id = 0;
    std::shared_ptr<ZazContact> contact;
    uint64_t userId = 0;
    std::optional<ZazPhoneNumberInfo> number; // none: the whole contact

    // The chosen number's chat number, else the contact's call number.
    QString dialNumber() const;
    // The chosen number's display form, else the contact's default number.
    QString displayNumber() const;
    // The dial number, else the number the contact's info holds (ZazContact::reachNumber).
    QString reachNumber() const;
};

class ZazContactsSelectorModel {
public:
    enum ChangeKind : int { kAtRest = 0, kAdded = 1, kRemoved = 2 };

    explicit ZazContactsSelectorModel(UiContext& ctx) : m_ctx(ctx) {}

    // The notifier: addListener answers a key for removeListener.
    uint64_t addListener(std::function<void()> fn);
    void removeListener(uint64_t key);

    bool isEmpty() const { return m_selection.empty(); }
    bool isNotEmpty() const { return !m_selection.empty(); }
    bool testContact(const ZazContact& contact) const;
    void addContact(const std::shared_ptr<ZazContact>& contact, uint64_t userId);
    void delContact(const ZazContact& contact);
    void delItemId(int64_t id);
    bool testPhoneNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number) const;
    // Number entries change without notifying; the caller redraws.
    void addPhoneNumber(const std::shared_ptr<ZazContact>& contact, const ZazPhoneNumberInfo& number, uint64_t userId);
    void delPhoneNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number);
    void clear();
    std::vector<uint64_t> selectedUIDs() const;

    // A contact that is no service user and has more than one number.
    static bool canSelectNumbers(const ZazContact& contact);

    const std::vector<ZazSelectedContact>& selection() const { return m_selection; }
    int changeKind() const { return m_changeKind; }

    QString searchText;
    double scrollOffset = 0;
    std::shared_ptr<ZazContactsFilter> filter;

private:
    // The first entry after position from whose contact is the same as contact, or -1.
    int findContact(const ZazContact& contact, int from) const;
    int findNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number) const;
    void append(const std::shared_ptr<ZazContact>& contact, uint64_t userId, std::optional<ZazPhoneNumberInfo> number);
    void notify(int kind);

    UiContext& m_ctx;
    std::vector<ZazSelectedContact> m_selection;
    std::vector<std::pair<uint64_t, std::function<void()>>> m_listeners;
    uint64_t m_nextKey = 1;
    int m_changeKind = kAtRest;
};

// The running ids of the window's selection models.
struct ZazSelectorState {
    explicit ZazSelectorState(UiContext&) {}
    int64_t lastId = 0;
};

} // namespace TKD::Zaz
