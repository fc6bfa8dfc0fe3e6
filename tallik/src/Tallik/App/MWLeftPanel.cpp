/*
 * Lays out the page buttons and repaints them when the selected page or the notification counts
 * change. The constructor subscribes to both sources, which end in the same update, and the
 * destructor unsubscribes from both. The panel passes no state on to the buttons: they read
 * selection and counts themselves while painting, so asking for a repaint is enough.
 */
#include "Tallik/App/MWLeftPanel.h"

#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/App/MWLeftPanelButton.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Badges/UpdateBadge.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::App {

MWLeftPanel::MWLeftPanel(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("mwLeftPanel");
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 22, 1, 0);
    column->setSpacing(0);
    // The string is the picture's base name, not the page's name: the groups page uses "group",
    // which gives "assets/img/group.svg".
    const std::pair<const char*, MWPage> buttons[] = {
        {"home", MWPage::home},    {"phone", MWPage::phone},     {"contacts", MWPage::contacts}, {"chat", MWPage::chat},
        {"group", MWPage::groups}, {"profile", MWPage::profile}, {"settings", MWPage::settings}};
    for (const auto& [name, page] : buttons) {
        auto* b = new MWLeftPanelButton(ctx, name, page, this);
        m_buttons.push_back(b);
        // With the top margin the first button starts at y = 22 + 14 = 36 and the second at 36 +
        // 45 + 14 = 95.
        column->addSpacing(kGap); // before every button, the first one included
        if (page != MWPage::settings) {
            column->addWidget(b, 0, Qt::AlignHCenter);
            continue;
        }
        // The badge goes into the column in the button's place, so it gets its own callback that
        // selects settings.
        auto* badge = new Widgets::UpdateBadge(
            ctx, b, [&ctx] { MWState::setPage(ctx, MWPage::settings); }, this);
        column->addWidget(badge, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    MWState::of(ctx).addListener(static_cast<MWStateListenerMixIn*>(this));
    m_notices = TKD::TkdNotificationCenter::of(ctx).createListener([this] { onCurrentPageChanged(); });
}

int MWLeftPanel::getUnreadChatsCount(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    if (!session || !session->persona()) return 0;
    auto count = static_cast<int>(session->persona()->unreadChats());
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    if (client && client->state() == TKD::Zaz::ZazClient::kStateReady && session->persona()->chatsList()) {
        std::shared_ptr<TKD::Zaz::ZazChat> assistant = session->persona()->chatsList()->assistantChat();
        // One chat comes off however many messages it holds: 5 unread chats, with 3 unread
        // messages in the assistant chat, give 4.
        if (assistant && assistant->unreadCount() > 0) --count;
    }
    return count;
}

MWLeftPanel::~MWLeftPanel()
{
    // Either lookup may give null during teardown, and then there is nothing to unsubscribe from.
    if (MWState* state = m_ctx.findSingle<MWState>()) state->delListener(static_cast<MWStateListenerMixIn*>(this));
    if (auto* centre = m_ctx.findSingle<TKD::TkdNotificationCenter>()) centre->delListener(m_notices);
}

// The page and the notification counts both redraw the buttons.
void MWLeftPanel::onCurrentPageChanged()
{
    for (QWidget* b : m_buttons) b->update();
}

void MWLeftPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The layout's right margin of 1 keeps the buttons off this column of pixels.
    p.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(Widgets::KitColors::lineGrey));
}

} // namespace Tallik::App
