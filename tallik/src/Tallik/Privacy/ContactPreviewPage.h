#pragma once
// Tallik::Privacy::ContactPreviewPage: "Preview contact": the persona's contact card three times,
// each from a contact made for one category: without picture, bio and social ids when the
// category may not see them, with the actions it may not use switched off in the contact's access
// word, the category's call price in its upper half, and the profile cards only where allowed.
#include "Tallik/Privacy/ACLPreviewPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Privacy {

class ContactPreviewPage : public ACLPreviewPage {
public:
    using Prices = std::vector<std::optional<double>>;
    // The price in 1/100000 of the currency unit, to the nearest unit.
    static uint64_t priceUnits(double price);
    // The access word of a category: 1 in each 4-bit field of a refused action, the price above.
    static uint64_t accessWord(const TKL::AccessControl::AccessControlSummary& summary, int category,
                               uint64_t priceUnits);

    // previewCallPrice: the call price of each category in currency units, in the categories' order.
    ContactPreviewPage(TKD::UiContext& ctx, TKL::AccessControl::AccessControlSummary summary, int64_t subscriptionId,
                       Prices previewCallPrice = {});

    QString title() const override { return "Preview contact"; }
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact(int category) const { return m_contacts.at(category); }

private:
    std::shared_ptr<TKD::Zaz::ZazContact> makePreviewContact(int category, uint64_t price) const;

    int64_t m_subscriptionId;
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> m_contacts;
};

} // namespace Tallik::Privacy
