/*
 * Holds the selected number's stored record beside working copies of its owner and name, and
 * derives from their difference whether there is something to save. Selecting, editing and a fresh
 * record all recompute that flag. A purchased number waits as normalised digits until a list
 * contains it, and unsaved edits win over it.
 */
#include "Tallik/Numbers/PNMSelection.h"

#include "TKD/Zaz/ZazContactInfo.h"

#include <algorithm>

namespace Tallik::Numbers {

int PNMSelection::freeSlots(int32_t slotsCount, size_t activeServiceNumbers)
{
    if (slotsCount < 0) return 1;
    // Both counts become int before the subtraction, as unsigned arithmetic would wrap: 3 slots
    // with 5 numbers gives -2, shown as 0.
    return std::max(int(slotsCount) - int(activeServiceNumbers), 0);
}

QString PNMSelection::getErrorTitle(uint32_t requestKind)
{
    using M = TKD::Zaz::ZazPhoneNumberManager;
    switch (requestKind) {
    case M::kLoad: return "Fail loading phone numbers configuration";
    case M::kSave: return "Fail save phone numbers configuration";
    case M::kRelease: return "Fail delete phone number";
    case M::kRestore: return "Fail restore phone number";
    default: return {};
    }
}

void PNMSelection::select(const Number& number)
{
    m_selected = number;
    m_name = number.name;
    m_owner = number.owner;
    fixupChanged();
}

bool PNMSelection::fixupChanged()
{
    // Without a selection nothing counts as changed, whatever the fields hold.
    const bool now = m_selected && (m_owner != m_selected->owner || m_name != m_selected->name);
    const bool flipped = now != m_changed;
    m_changed = now;
    return flipped;
}

void PNMSelection::chooseOwner(uint64_t owner)
{
    m_owner = owner;
    fixupChanged();
}

void PNMSelection::setName(const QString& name)
{
    m_name = name;
    fixupChanged();
}

void PNMSelection::afterPurchase(const QString& number)
{
    m_pending = TKD::Zaz::ZazPhoneNumberInfo::makeE164(number);
}

void PNMSelection::applyPending(const std::vector<Number>& numbers)
{
    if (m_pending.isEmpty()) return;
    // Edits end the wait for good; saving them later does not bring the purchased number back.
    if (m_changed) {
        m_pending.clear();
        return;
    }
    for (const Number& n : numbers) {
        if (TKD::Zaz::ZazPhoneNumberInfo::makeE164(n.number) != m_pending) continue;
        m_pending.clear();
        if (n.isActive()) select(n);
        return;
    }
}

void PNMSelection::onListChanged(const std::optional<Number>& fresh)
{
    if (!m_selected) return;
    if (m_changed) {
        // Only the record compared against is replaced. If "B" was typed over "A" and the fresh
        // record says "B" with the same owner, the flag falls.
        if (fresh) m_selected = *fresh;
        fixupChanged();
        return;
    }
    m_owner = fresh ? fresh->owner : 0;
    m_name = fresh ? fresh->name : QString();
    if (fresh) m_selected = *fresh;
    fixupChanged();
}

} // namespace Tallik::Numbers
