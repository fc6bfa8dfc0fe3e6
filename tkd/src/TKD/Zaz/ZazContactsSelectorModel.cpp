/*
 * Keeps an ordered list of chosen contacts and numbers and tells listeners about changes to it.
 * Lookups by contact go through findContact, and those for a single number through findNumber on
 * top of it, so both follow the equality rule of sameContact. Adding checks for a duplicate first,
 * then appends an entry with a fresh id.
 */
#include "TKD/Zaz/ZazContactsSelectorModel.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"

#include <algorithm>

namespace TKD::Zaz {

namespace {

// The first identity that c has decides: address-book id, then user id, then default number. The
// order of the arguments matters. If c has abId 0 and user 42, an e with abId 7 and user 42
// matches; swapped, abId 7 is compared with 0 and they differ.
bool sameContact(const ZazContact& c, const ZazContact& e)
{
    if (c.abId() != 0) return e.abId() == c.abId();
    if (c.userId() != 0) return e.userId() == c.userId();
    return e.defaultNumber() == c.defaultNumber();
}

} // namespace

QString ZazSelectedContact::dialNumber() const
{
    if (number) return number->chatNumber();
    return contact ? contact->callNumber() : QString();
}

QString ZazSelectedContact::displayNumber() const
{
    if (number) return number->display;
    return contact ? contact->defaultNumber() : QString();
}

QString ZazSelectedContact::reachNumber() const
{
    // Differs from dialNumber only for a whole contact, where the contact's own reachNumber is
    // asked.
    if (number) return number->chatNumber();
    return contact ? contact->reachNumber() : QString();
}

uint64_t ZazContactsSelectorModel::addListener(std::function<void()> fn)
{
    m_listeners.emplace_back(m_nextKey, std::move(fn));
    return m_nextKey++;
}

void ZazContactsSelectorModel::removeListener(uint64_t key)
{
    std::erase_if(m_listeners, [key](const auto& l) { return l.first == key; });
}

void ZazContactsSelectorModel::notify(int kind)
{
    m_changeKind = kind;
    // The loop runs over a copy, so a listener may add or remove listeners meanwhile. One removed
    // during the round can still be called in it.
    const auto listeners = m_listeners;
    for (const auto& l : listeners) l.second();
    m_changeKind = kAtRest;
}

int ZazContactsSelectorModel::findContact(const ZazContact& contact, int from) const
{
    for (int i = from + 1; i < int(m_selection.size()); ++i)
        if (m_selection[size_t(i)].contact && sameContact(contact, *m_selection[size_t(i)].contact)) return i;
    return -1;
}

int ZazContactsSelectorModel::findNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number) const
{
    // A contact can have several entries, so the search goes on past those with no number or
    // another one. With the whole contact, number A and number B at 0, 1 and 2, looking for B
    // visits all three and returns 2.
    for (int i = findContact(contact, -1); i != -1; i = findContact(contact, i)) {
        const auto& chosen = m_selection[size_t(i)].number;
        if (chosen && chosen->display == number.display) return i;
    }
    return -1;
}

void ZazContactsSelectorModel::append(const std::shared_ptr<ZazContact>& contact, uint64_t userId,
                                      std::optional<ZazPhoneNumberInfo> number)
{
    // Raised before use, so the first id is 1.
    const int64_t id = ++m_ctx.single<ZazSelectorState>().lastId;
    m_selection.push_back({id, contact, userId, std::move(number)});
}

bool ZazContactsSelectorModel::testContact(const ZazContact& contact) const
{
    return findContact(contact, -1) != -1;
}

void ZazContactsSelectorModel::addContact(const std::shared_ptr<ZazContact>& contact, uint64_t userId)
{
    // A number entry of the same contact also counts as present, so the whole contact is then not
    // added.
    if (!contact || testContact(*contact)) return;
    append(contact, userId, std::nullopt);
    notify(kAdded);
}

void ZazContactsSelectorModel::delContact(const ZazContact& contact)
{
    const int i = findContact(contact, -1);
    if (i == -1) return;
    // Only the first match goes; further entries of the contact stay.
    m_selection.erase(m_selection.begin() + i);
    notify(kRemoved);
}

void ZazContactsSelectorModel::delItemId(int64_t id)
{
    auto it = std::find_if(m_selection.begin(), m_selection.end(), [id](const auto& e) { return e.id == id; });
    if (it == m_selection.end()) return;
    m_selection.erase(it);
    notify(kRemoved);
}

bool ZazContactsSelectorModel::testPhoneNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number) const
{
    return findNumber(contact, number) != -1;
}

void ZazContactsSelectorModel::addPhoneNumber(const std::shared_ptr<ZazContact>& contact,
                                              const ZazPhoneNumberInfo& number, uint64_t userId)
{
    if (!contact || testPhoneNumber(*contact, number)) return;
    append(contact, userId, number);
}

void ZazContactsSelectorModel::delPhoneNumber(const ZazContact& contact, const ZazPhoneNumberInfo& number)
{
    const int i = findNumber(contact, number);
    if (i != -1) m_selection.erase(m_selection.begin() + i);
}

void ZazContactsSelectorModel::clear()
{
    if (m_selection.empty()) return;
    m_selection.clear();
    // Listeners see kAtRest here, neither kAdded nor kRemoved. Clearing an empty selection tells
    // nobody.
    notify(kAtRest);
}

std::vector<uint64_t> ZazContactsSelectorModel::selectedUIDs() const
{
    std::vector<uint64_t> out;
    // One id per entry, in selection order and with repeats: two numbers chosen for user 42 give
    // 42 twice.
    for (const auto& e : m_selection) out.push_back(e.userId);
    return out;
}

bool ZazContactsSelectorModel::canSelectNumbers(const ZazContact& contact)
{
    return !contact.isTallik() && contact.totalNumbers() > 1;
}

} // namespace TKD::Zaz
