/*
 * Builds one group page per category, each from its own shaped copy of the group's record and its
 * own limits. Where a page has content cards, the constructor also listens to them so that their
 * changes update this pager. Those listeners are kept with weak references to their pages and are
 * removed on dispose, before the base class cleans up.
 */
#include "Tallik/Privacy/GroupPreviewPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Privacy/GroupPreviewScreens.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"

namespace Tallik::Privacy {

using TKL::AccessControl::AccessControlSummary;

AclPreviewLimits GroupPreviewPage::limits(const AccessControlSummary& summary, int category,
                                                  const QString& joinPolicy)
{
    AclPreviewLimits l;
    l.phoneNumbers = test(category, summary.phonenumber);
    l.messages = test(category, summary.message);
    // Any other policy, such as "deny", hides the join button. The category plays no part in this
    // limit.
    l.join = joinPolicy == "auto" || joinPolicy == "manual";
    return l;
}

// Takes the record by value, so clearing fields for one category leaves the caller's record and
// the other categories' copies untouched.
TKD::Zaz::ZazGroupInfo GroupPreviewPage::previewRecord(TKD::Zaz::ZazGroupInfo group,
                                                       const AccessControlSummary& summary, int category)
{
    if (!test(category, summary.bioAndIm)) {
        group.info.bio.clear();
        group.info.avatarUrl.clear();
        group.info.socialIds.clear();
    }
    return group;
}

GroupPreviewPage::GroupPreviewPage(TKD::UiContext& ctx, AccessControlSummary summary, int64_t groupId,
                                   const QString& joinPolicy)
    : ACLPreviewPage(ctx, std::move(summary))
{
    for (int i = 0; i < kCategories; ++i) {
        auto* client = TKD::Zaz::ZazClient::single(ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        TKD::Zaz::ZazGroupInfo group;
        // Without a client, persona or users list the record stays empty, and only the id set next
        // tells the page which group it shows.
        if (persona && persona->usersList()) group = persona->usersList()->groupInfo(uint64_t(groupId));
        group.groupId = uint64_t(groupId);
        // A fresh record the roster brings later is shaped for the category too.
        auto page = GroupPreviewScreens::page(
            ctx, previewRecord(std::move(group), m_summary, i), limits(m_summary, i, joinPolicy),
            [summary = m_summary, i](TKD::Zaz::ZazGroupInfo fresh) { return previewRecord(std::move(fresh), summary, i); });
        if (const auto& cards = GroupPreviewScreens::cards(*page)) {
            // The callback holds the flag weakly: once m_alive is reset it no longer touches this
            // page.
            std::weak_ptr<bool> alive = m_alive;
            const uint64_t key = cards->addListener([this, alive] {
                if (!alive.expired()) update();
            });
            // Must come before the page is moved into m_pages, which leaves the local pointer
            // null.
            m_cardListeners.emplace_back(page, key);
        }
        m_pages.push_back(std::move(page));
    }
}

void GroupPreviewPage::unlisten()
{
    // A page that is already gone is skipped.
    for (const auto& [weak, key] : m_cardListeners)
        if (auto page = weak.lock(); page && GroupPreviewScreens::cards(*page))
            GroupPreviewScreens::cards(*page)->removeListener(key);
    m_cardListeners.clear();
}

void GroupPreviewPage::onPageDispose()
{
    // Reset first, so a card callback that still runs during the cleanup does nothing.
    m_alive.reset();
    unlisten();
    ACLPreviewPage::onPageDispose();
}

} // namespace Tallik::Privacy
