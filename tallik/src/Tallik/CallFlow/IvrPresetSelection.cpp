#include "Tallik/CallFlow/IvrPresetSelection.h"

namespace Tallik::CallFlow {

using TKL::Ivr::IvrPreset;

std::vector<IvrPresetSelection::Row> IvrPresetSelection::rows(bool groupMode)
{
    if (groupMode)
        return {{"distributed"}, {"one_by_one", true}, {"ring_simultaneous"}, {"company_directory"}, {"custom", true}};
    return {{"one_number"}, {"ring_tallik"}, {"ring_cell"}, {"forward", true}};
}

void IvrPresetSelection::choose(const QString& kind)
{
    IvrPreset p;
    p.id = kind;
    m_working = p;
}

void IvrPresetSelection::customChosen(std::optional<int64_t> flowId)
{
    if (!flowId) return;
    m_working.id = "custom";
    m_working.subscriptionId = *flowId;
}

void IvrPresetSelection::forwardStarted()
{
    m_working.number.reset();
    m_working.subscriptionId.reset();
}

void IvrPresetSelection::forwardChosen(bool serviceUser, uint64_t userId, const QString& number)
{
    m_working.id = "forward";
    if (serviceUser)
        m_working.subscriptionId = int64_t(userId);
    else
        m_working.number = number;
}

} // namespace Tallik::CallFlow
