#include "Tallik/Notifications/NMFromUserWidget.h"

#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Notifications/NMFromUser.h"
#include "Tallik/Notifications/NMWindowToken.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"

#include <QVBoxLayout>

namespace Tallik::Notifications {

NMFromUserWidget::NMFromUserWidget(TKD::UiContext& ctx, std::shared_ptr<const NMFromUser> entry, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_entry(std::move(entry)), m_user(TKD::Zaz::ZazUser::dummy(ctx))
{
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    TKD::Zaz::ZazUsersList::addListener(ctx, this);
    // Taken after the listener set is made, so it expires before that set.
    m_window = NMWindowToken::of(ctx);
    rebuild();
}

NMFromUserWidget::~NMFromUserWidget()
{
    if (!m_window.expired()) TKD::Zaz::ZazUsersList::delListener(m_ctx, this);
}

void NMFromUserWidget::rebuild()
{
    Widgets::clearLayout(m_box);
    m_user = m_entry->fromUser();
    m_shownName = m_user ? m_user->name() : QString();
    m_shownResolved = m_user && (m_user->flags() & TKD::Zaz::ZazUser::kResolved) != 0;
    m_box->addWidget(m_entry->buildDefaultLayout(m_user, m_entry->buildContent(*this)));
}

void NMFromUserWidget::onUserChanged(tkd_zaz_user* user)
{
    if (!user || !m_user || user != m_user->handle()) return;
    const std::shared_ptr<TKD::Zaz::ZazUser> fresh = m_entry->fromUser();
    const bool resolved = fresh && (fresh->flags() & TKD::Zaz::ZazUser::kResolved) != 0;
    if (fresh && fresh->handle() == user && fresh->name() == m_shownName && resolved == m_shownResolved) return;
    rebuild();
}

} // namespace Tallik::Notifications
