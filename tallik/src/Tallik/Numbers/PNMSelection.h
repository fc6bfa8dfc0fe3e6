#pragma once
// Tallik::Numbers::PNMSelection: what the numbers page remembers between builds: the selected
// number, the owner chosen for it, the name being typed, whether that differs from the stored
// number (changed), and the digits of a just purchased number still to be selected.
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QString>

#include <optional>
#include <vector>

namespace Tallik::Numbers {

class PNMSelection {
public:
    using Number = TKD::Zaz::ZazPNMNumber;

    // The free purchase slots: one for an unlimited count (negative), else what the count leaves.
    static int freeSlots(int32_t slotsCount, size_t activeServiceNumbers);
    // The error dialog's title of a failed request kind; empty for the kinds the page keeps quiet.
    static QString getErrorTitle(uint32_t requestKind);

    const std::optional<Number>& selected() const { return m_selected; }
    uint64_t chosenOwner() const { return m_owner; }
    const QString& name() const { return m_name; }
    bool changed() const { return m_changed; }
    const QString& pendingDigits() const { return m_pending; }

    void select(const Number& number);
    void drop() { m_selected.reset(); }
    // Recomputes changed; true when it flipped.
    bool fixupChanged();
    void chooseOwner(uint64_t owner);
    void setName(const QString& name);
    // After a purchase: the number's digits to select once listed.
    void afterPurchase(const QString& number);
    // Selects the pending number when listed (and active); unsaved changes drop it. The first
    // number of the list with the pending digits ends the wait.
    void applyPending(const std::vector<Number>& numbers);
    // The manager reported a change: fresh is the selected number's record now (none: gone).
    void onListChanged(const std::optional<Number>& fresh);

private:
    std::optional<Number> m_selected;
    uint64_t m_owner = 0;
    QString m_name;
    bool m_changed = false;
    QString m_pending;
};

} // namespace Tallik::Numbers
