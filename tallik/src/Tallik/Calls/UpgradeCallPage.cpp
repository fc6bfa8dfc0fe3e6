#include "Tallik/Calls/UpgradeCallPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

namespace Tallik::Calls {

UpgradeCallPage::UpgradeCallPage(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, uint64_t hostUid,
                                 QString name, uint64_t inviteUid, std::optional<QMargins> padding)
    : m_ctx(ctx),
      m_call(std::move(call)),
      m_hostUid(hostUid),
      m_name(std::move(name)),
      m_inviteUid(inviteUid),
      m_padding(padding)
{
    setTitleType(Utils::ViewPageTitleType::full);
    setBackButtonType(Utils::ViewPageBackButtonType::back);
    if (m_call) {
        m_call->addListener(this);
        m_listening = true;
        m_call->upgradeToGroup();
    }
}

UpgradeCallPage::~UpgradeCallPage()
{
    stopListening();
}

QWidget* UpgradeCallPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    QWidget* wait = Widgets::WaitIndicator::center(m_ctx, 75);
    wait->setParent(parent);
    wait->setObjectName("upgradeCallWait");
    return wait;
}

void UpgradeCallPage::onPageRemoved()
{
    stopListening();
    ViewPage::onPageRemoved();
}

void UpgradeCallPage::stopListening()
{
    if (m_listening && m_call) m_call->delListener(this);
    m_listening = false;
}

void UpgradeCallPage::onSessionStateChanged()
{
    _fixup();
}

void UpgradeCallPage::_fixup()
{
    if (!m_call) return;
    if (m_call->isConference()) {
        if (!controller()) return;
        stopListening();
        controller()->replaceCurrentPage(std::make_shared<Meetings::InviteToMeetingPage>(m_ctx, m_hostUid, m_name,
                                                                                     m_inviteUid, QString(), m_padding,
                                                                                     m_call->phoneCallId()));
        return;
    }
    if (!(m_call->sessionFlags() & TKD::TkdCallSessionImpl::kActiveOnDevice)) popPage();
}

} // namespace Tallik::Calls
