#pragma once
// Tallik::Privacy::GroupPreviewPage: "Preview group": the group's page three times, each for the
// group's fresh record with the picture, description and social media removed when the category
// may not see them, and with the limits of the category: the content cards where it may see the
// phone numbers, "Group chat" where it may send messages, the join button on every page when the
// group takes joins ("auto" or "manual"). A fresh record of the group from the roster is shaped
// for each category the same way. A category page that redraws (its cards arrived) redraws the
// pager.
#include "Tallik/Privacy/AclPreviewLimits.h"
#include "Tallik/Privacy/ACLPreviewPage.h"
#include "TKD/Zaz/ZazGroupInfo.h"

#include <cstdint>
#include <vector>

namespace Tallik::Privacy {

class GroupPreviewPage : public ACLPreviewPage {
public:
    // The limits of a category under summary, for a group whose join policy is joinPolicy.
    static AclPreviewLimits limits(const TKL::AccessControl::AccessControlSummary& summary, int category,
                                           const QString& joinPolicy);
    // The group's record as category sees it.
    static TKD::Zaz::ZazGroupInfo previewRecord(TKD::Zaz::ZazGroupInfo group,
                                                const TKL::AccessControl::AccessControlSummary& summary, int category);

    GroupPreviewPage(TKD::UiContext& ctx, TKL::AccessControl::AccessControlSummary summary, int64_t groupId,
                     const QString& joinPolicy);

    QString title() const override { return "Preview group"; }
    void onPageDispose() override;

private:
    void unlisten();

    std::vector<std::pair<std::weak_ptr<Utils::ViewPage>, uint64_t>> m_cardListeners;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Privacy
