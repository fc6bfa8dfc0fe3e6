/*
 * Shows one participant and follows their changes without being rebuilt. The constructor makes the
 * parts that are always there; update adds the avatar, the muted microphone and the level view
 * when first needed, then hides or shows them. The record from the last update is kept for the
 * menu callback and to notice a changed call id.
 */
#include "Tallik/Calls/CallPopupRow.h"

#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Calls/CallPopup.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {
// A bit of stateFlags, whereas kVerified below is tested against profileFlags.
constexpr uint32_t kSelfMuted = 0x1;
constexpr uint32_t kVerified = 0x2;
// The avatar's index in m_line. The constructor adds none, so the first update inserts it here,
// ahead of the name.
constexpr int kAvatarSlot = 0;
} // namespace

// levels is kept as a plain pointer and must outlive the row.
CallPopupRow::CallPopupRow(TKD::UiContext& ctx, Widgets::AudioActivityState* levels,
                           std::function<void(const TKD::TkdParticipantInfo&, QWidget* anchor)> onMenu,
                           QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_levels(levels), m_onMenu(std::move(onMenu))
{
    setObjectName("callPopupRow");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_divider = new QFrame(this);
    m_divider->setFixedHeight(1);
    m_divider->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::idleLine).name()));
    column->addWidget(m_divider);
    m_line = new QHBoxLayout;
    m_line->setContentsMargins(4, 6, 4, 6);
    m_line->setSpacing(8);
    column->addLayout(m_line);
    m_name = new QLabel(this);
    m_name->setObjectName("callPopupName");
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(Widgets::KitFont::semibold(15));
    m_line->addWidget(m_name);
    m_verified = new Widgets::AssetIcon(ctx, "assets/img/verify.svg", {16, 16}, {}, {}, this);
    m_line->addWidget(m_verified);
    m_line->addStretch(1);
    // Reads m_participant when pressed, so the menu gets the newest record and not the one the row
    // began with.
    m_menu = new Widgets::AssetIcon(
        ctx, "assets/img/dots-vertical.svg", {24, 24}, QColor::fromRgba(Widgets::KitColors::grey),
        [this] {
            if (m_onMenu) m_onMenu(m_participant, m_menu);
        },
        this);
    m_menu->setObjectName("callPopupMenu");
    m_line->addWidget(m_menu);
}

void CallPopupRow::update(const TKD::TkdParticipantInfo& p, uint32_t sessionCallId, bool divider)
{
    m_divider->setVisible(divider);
    const TKD::TkdAvatarInfo avatar = p.avatarInfo();
    if (!m_avatar || !(avatar == m_avatarInfo)) {
        // The avatar tile is built from its description; only a new description makes a new one.
        Widgets::Avatar2::Style style;
        style.border = Widgets::AvatarBorderType::dual;
        QWidget* tile = Widgets::Avatar2::buildWidget(m_ctx, avatar, 40, 40, style);
        if (m_avatar) {
            Widgets::replaceInLayout(m_line, m_avatar, tile);
        } else {
            m_line->insertWidget(kAvatarSlot, tile);
        }
        m_avatar = tile;
        m_avatarInfo = avatar;
    }
    const QString name = CallPopup::rowName(p, sessionCallId);
    if (m_name->text() != name) m_name->setText(name);
    m_verified->setVisible(p.profileFlags & kVerified);
    const bool selfMuted = p.stateFlags & kSelfMuted;
    // Made the first time the participant mutes themselves and only hidden afterwards.
    if (selfMuted && !m_selfMuted) {
        m_selfMuted = new Widgets::AssetIcon(m_ctx, "assets/img/mic-off.svg", {20, 20},
                                             QColor::fromRgba(Widgets::KitColors::red), {}, this);
        m_selfMuted->setObjectName("callPopupSelfMuted");
        // Inserting at the menu button's index puts the icon just before it, whatever else the
        // line already holds.
        m_line->insertWidget(m_line->indexOf(m_menu), m_selfMuted);
    }
    if (m_selfMuted) m_selfMuted->setVisible(selfMuted);
    // The level view is likewise made once, when the participant is first seen not self-muted, and
    // needs the session's levels. Someone who joins self-muted has none until they unmute.
    if (!selfMuted && m_levels && !m_level) {
        m_level = new Widgets::ASLevelWidget(m_ctx, p.callId, *m_levels, this);
        m_line->insertWidget(m_line->indexOf(m_menu), m_level);
    } else if (m_level && p.callId != m_participant.callId) {
        // A participant's call id can be 0 at first and become real later; the existing view is
        // then pointed at the new id so that it follows the right voice.
        m_level->setSource(p.callId, *m_levels);
    }
    if (m_level) m_level->setVisible(!selfMuted);
    // Must stay last: the comparison above needs the previous record's call id, and storing p
    // earlier would make a change invisible.
    m_participant = p;
}

} // namespace Tallik::Calls
