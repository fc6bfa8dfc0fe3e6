/*
 * Builds one synthetic contact and one contact page per category from a single access summary. The
 * constructor turns each price into units, makes the contact with them and stores both contact and
 * page at the category's index, so contact(i) belongs to page i.
 */
#include "Tallik/Privacy/ContactPreviewPage.h"

#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Contacts/ContactInfoPage.h"

#include <cmath>

namespace Tallik::Privacy {

using TKL::AccessControl::AccessControlSummary;

// Zero, negative and NaN prices fail the comparison and give 0.
uint64_t ContactPreviewPage::priceUnits(double price)
{
    // Rounded, not cut: 0.29 is 29000 units, not 28999.
    return price > 0 ? uint64_t(std::llround(price * 100000.0)) : 0;
}

// Units must fit in 32 bits. With audio and message refused and a price of 0.29, bits 0 and 12
// give 0x1001 and 29000 units (0x7148) go above them: 0x0000714800001001.
uint64_t ContactPreviewPage::accessWord(const AccessControlSummary& summary, int category, uint64_t units)
{
    uint64_t word = 0;
    if (!test(category, summary.audio)) word |= 1ull << 0;
    if (!test(category, summary.video)) word |= 1ull << 4;
    if (!test(category, summary.meeting)) word |= 1ull << 8;
    if (!test(category, summary.message)) word |= 1ull << 12;
    return word | (units << 32);
}

ContactPreviewPage::ContactPreviewPage(TKD::UiContext& ctx, AccessControlSummary summary, int64_t subscriptionId,
                                       Prices previewCallPrice)
    : ACLPreviewPage(ctx, std::move(summary)), m_subscriptionId(subscriptionId)
{
    for (int i = 0; i < kCategories; ++i) {
        // A list shorter than the categories, or an empty entry, means price 0.
        const bool priced = size_t(i) < previewCallPrice.size() && previewCallPrice[size_t(i)].has_value();
        auto contact = makePreviewContact(i, priced ? priceUnits(*previewCallPrice[size_t(i)]) : 0);
        m_contacts.push_back(contact);
        auto page = std::make_shared<Contacts::ContactInfoPage>(ctx, contact, test(i, m_summary.phonenumber));
        m_pages.push_back(std::move(page));
    }
}

std::shared_ptr<TKD::Zaz::ZazContact> ContactPreviewPage::makePreviewContact(int category, uint64_t price) const
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    const TKD::TkdSubscription subscription =
        list ? list->find(uint64_t(m_subscriptionId)) : TKD::TkdSubscription::dummy();
    TKD::Zaz::ZazContactInfo info = subscription.makeContactInfo();
    TKD::Zaz::ZazContact::SyntheticFields fields;
    fields.userId = uint64_t(m_subscriptionId);
    fields.displayName = subscription.fullName;
    fields.avatar = subscription.avatar.url;
    // The picture is held in both info and fields, so both copies are cleared.
    if (!test(category, m_summary.bioAndIm)) {
        info.bio.clear();
        info.socialIds.clear();
        info.avatarUrl.clear();
        fields.avatar.clear();
    }
    // Set here too, so that a dummy subscription's info also carries the requested id.
    info.userId = uint64_t(m_subscriptionId);
    fields.userInfo = std::move(info);
    fields.acl1 = accessWord(m_summary, category, price);
    return TKD::Zaz::ZazContact::synthetic(m_ctx, std::move(fields));
}

} // namespace Tallik::Privacy
