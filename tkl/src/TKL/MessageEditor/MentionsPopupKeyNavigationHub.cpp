#include "TKL/MessageEditor/MentionsPopupKeyNavigationHub.h"

#include "TKL/MessageEditor/MentionsPopup.h"

#include <algorithm>

namespace TKL::MessageEditor {

MentionsPopupKeyNavigationHub::~MentionsPopupKeyNavigationHub()
{
    for (const auto& p : m_observers)
        if (p) p->forgetHub();
}

void MentionsPopupKeyNavigationHub::add(MentionsPopup* popup)
{
    if (std::find(m_observers.begin(), m_observers.end(), popup) == m_observers.end()) m_observers.emplace_back(popup);
}

void MentionsPopupKeyNavigationHub::remove(MentionsPopup* popup)
{
    std::erase_if(m_observers, [popup](const QPointer<MentionsPopup>& p) { return !p || p == popup; });
}

void MentionsPopupKeyNavigationHub::notifyNewData()
{
    std::erase_if(m_observers, [](const QPointer<MentionsPopup>& p) { return !p; });
    const auto live = m_observers;
    for (const auto& p : live)
        if (p) p->onNewData();
}

} // namespace TKL::MessageEditor
