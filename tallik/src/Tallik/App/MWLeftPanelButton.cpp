/*
 * Paints one page button and turns a tap into a page change. Selection and alert count are not
 * cached: each paint asks the shared state again, so the tap handler only sets the page, and the
 * left panel's listener requests the redraw.
 */
#include "Tallik/App/MWLeftPanelButton.h"

#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/App/MWLeftPanel.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::App {

using namespace Widgets;

MWLeftPanelButton::MWLeftPanelButton(TKD::UiContext& ctx, const QString& name, MWPage page, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_name(name), m_page(page)
{
    setObjectName("mwButton." + nameOf(page));
    setFixedSize(kSize, kSize);
    Link::Options tap;
    tap.onTap = [this] { MWState::setPage(m_ctx, m_page); };
    Link::attach(this, std::move(tap));
}

bool MWLeftPanelButton::selected() const
{
    return MWState::page(m_ctx) == m_page;
}

QString MWLeftPanelButton::pictureName() const
{
    // Settings keeps its plain picture when selected, so "group" can become
    // "assets/img/group-on.svg" while "settings" stays "assets/img/settings.svg".
    const bool on = selected() && m_page != MWPage::settings;
    return "assets/img/" + m_name + (on ? "-on" : "") + ".svg";
}

int MWLeftPanelButton::alerts() const
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    // Without a session or persona the notification centre is asked for uid 0; the chat count does
    // its own check and gives 0.
    const uint64_t uid = session && session->persona() ? session->persona()->uid() : 0;
    switch (m_page) {
    case MWPage::home: return static_cast<int>(TKD::TkdNotificationCenter::of(m_ctx).alertedMeetingsFor(uid));
    case MWPage::phone: return static_cast<int>(TKD::TkdNotificationCenter::of(m_ctx).phoneHistoryAlersFor(uid));
    case MWPage::chat: return MWLeftPanel::getUnreadChatsCount(m_ctx);
    default: return 0;
    }
}

void MWLeftPanelButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool isSelected = selected();
    if (isSelected) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(box, QColor::fromRgba(KitColors::lightAccent));
    }
    // Left empty for a selected page other than settings, so that its "-on" picture is painted
    // without a tint.
    std::optional<QColor> tint;
    if (!isSelected)
        tint = QColor::fromRgba(KitColors::grey);
    else if (m_page == MWPage::settings)
        tint = QColor::fromRgba(KitColors::accent);
    // (45 - 30) / 2 is 7.5; dividing by 2.0 keeps the half pixel that centres the picture.
    const qreal at = (kSize - kPicture) / 2.0;
    Style::AssetStore::of(m_ctx).paint(p, QRectF(at, at, kPicture, kPicture), pictureName(), tint);
    // The right edge is fixed and a wider badge grows to the left: one 18 pixels wide starts at x
    // = 45 - 5 - 18 = 22. Counts below 1 draw nothing.
    if (const int count = alerts(); count >= 1)
        UnreadBadge::paint(p, QPointF(kSize - 5 - UnreadBadge::sizeOf(count).width(), 7), count);
}

} // namespace Tallik::App
