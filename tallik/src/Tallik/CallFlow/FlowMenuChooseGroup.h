#pragma once
// Tallik::CallFlow::FlowMenuChooseGroup: the "Choose group" page: the groups the current persona's
// user owns, read once when the page is made, one card each; a tap hands the group's id to the
// callback and the caller pops the page. Without owned groups it only says so.
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Utils/ViewPage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChooseGroup : public Utils::ViewPage {
public:
    using Chosen = std::function<void(uint64_t groupId)>;

    FlowMenuChooseGroup(TKD::UiContext& ctx, Chosen chosen);

    QString title() const override { return "Choose group"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    const std::vector<TKD::Zaz::ZazGroupInfo>& groups() const { return m_groups; }
    void choose(uint64_t groupId) { m_chosen(groupId); }
    void _fetchGroups();

    // The groups of the current persona's user that the user owns, in the user's order; a group
    // id 0 is skipped. With stopAt, only that group (or none).
    static std::vector<TKD::Zaz::ZazGroupInfo> ownedGroups(TKD::UiContext& ctx,
                                                           std::optional<uint64_t> stopAt = std::nullopt);

private:
    TKD::UiContext& m_ctx;
    Chosen m_chosen;
    std::vector<TKD::Zaz::ZazGroupInfo> m_groups;
};

} // namespace Tallik::CallFlow
