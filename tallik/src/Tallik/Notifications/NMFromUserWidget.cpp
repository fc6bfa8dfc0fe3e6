#include "Tallik/Notifications/NMFromUserWidget.h"

#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Notifications/NMFromUser.h"
#include "Tallik/Notifications/NMWindowToken.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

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
    m_shownName = m_entry->shownName(m_user.get());
    m_content = m_entry->buildContent(*this);
    m_box->addWidget(m_entry->buildDefaultLayout(m_user, m_content));
}

void NMFromUserWidget::onUserChanged(tkd_zaz_user* user)
{
    if (!user || !m_user || user != m_user->handle()) return;
    const std::shared_ptr<TKD::Zaz::ZazUser> fresh = m_entry->fromUser();
    if (!fresh || fresh->handle() != user || !m_content) return rebuild();
    m_user = fresh;
    // The picture and the presence: the avatar, which takes no input, is drawn anew in its place.
    if (QWidget* row = m_content->parentWidget()) {
        QWidget* avatar = row->findChild<QWidget*>("notificationFromUserAvatar", Qt::FindDirectChildrenOnly);
        if (avatar && row->layout()) Widgets::replaceInLayout(row->layout(), avatar, m_entry->buildAvatar(fresh));
    }
    // A new name goes into the texts that show it; the buttons, a press on them and the hover stay.
    const QString name = m_entry->shownName(fresh.get());
    if (name == m_shownName) return;
    m_shownName = name;
    m_entry->showName(m_content, name);
}

} // namespace Tallik::Notifications
