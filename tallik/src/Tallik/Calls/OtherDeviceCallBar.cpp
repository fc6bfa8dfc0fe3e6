/*
 * Builds a call's bar once from the flex state it is given and hands it to the base class through
 * setBody. The state is read here and not kept, so showCallInPlace has to be told whether the bar
 * is expanded. The Connect button's handlers work on copies of the call pointer and the context's
 * address, not on the bar itself, so a menu choice does not need the bar to be there still.
 */
#include "Tallik/Calls/OtherDeviceCallBar.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <optional>

namespace Tallik::Calls {

namespace {

// A white pill 140 × 40 reading "Connect" in the accent colour, with a chevron-down after it.
QWidget* connectButton(TKD::UiContext& ctx, std::function<void()> onTap)
{
    const QColor accent = QColor::fromRgba(Widgets::KitColors::accent);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(Widgets::KitLabel::make("Connect", Widgets::KitFont::semibold(15), accent));
    auto* chevron = new Widgets::AssetIcon(ctx, "assets/img/chevron-down.svg", {20, 20}, accent);
    chevron->setObjectName("topBarConnectChevron");
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    return new Widgets::OvalLink(140, 40, Qt::white, content, std::move(onTap));
}

} // namespace

OtherDeviceCallBar::OtherDeviceCallBar(
    TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, int index, const CallBarFlex& state,
    Callbacks callbacks, std::function<void(QWidget*, const std::shared_ptr<TKD::TkdCallSessionImpl>&)> onMenu,
    QWidget* parent)
    : TopCallBar(index, std::move(callbacks), parent), m_ctx(ctx), m_call(std::move(call))
{
    std::optional<QString> title, subtitle;
    if (state.isExpanded(index)) {
        title = m_call->displayName();
        subtitle = "You're in a call on other device";
    }
    QWidget* control = nullptr;
    if (index == state.selected()) {
        TKD::UiContext* c = &ctx;
        const std::shared_ptr<TKD::TkdCallSessionImpl> shown = m_call;
        // The handler needs the button as its anchor, but the button exists only once
        // connectButton returns. Both share this holder, which is filled below; as a QPointer it
        // reads null if the button has been destroyed.
        auto anchor = std::make_shared<QPointer<QWidget>>();
        control = connectButton(ctx, [c, shown, anchor, onMenu] {
            std::vector<Widgets::CMItem> items;
            items.emplace_back("Add this device", [c, shown] {
                // Audio is turned off before the call is accepted; the flag of accept() is false
                // for joining beside the other device and true for a transfer.
                shown->turnAudio(false);
                shown->accept(false);
                // The session is looked up when the item is chosen, not when the menu opens; with
                // none, the call is accepted but no active call is set.
                if (TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c)) s->setActiveCall(shown, false);
            });
            items.emplace_back("Transfer call to this device", [c, shown] {
                shown->accept(true);
                if (TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c)) s->setActiveCall(shown, false);
            });
            auto* menu = new Widgets::ContextMenu(*c, std::move(items));
            Widgets::OverlayLayer::showUnderRight(*c, Widgets::OverlayAnchor(anchor->data()), menu,
                                                  kConnectMenuShift);
            if (onMenu) onMenu(menu, shown);
        });
        *anchor = control;
        control->setObjectName("topBarConnect");
    }
    QWidget* avatar = Widgets::CallAvatar::build(ctx, Widgets::CallAvatar::sessionOf(m_call), 50, 50);
    avatar->setObjectName("topBarAvatar");
    setBody(CallBarWidget::buildBar(ctx, avatar, control, title, subtitle));
}

bool OtherDeviceCallBar::showCallInPlace(bool expanded)
{
    QWidget* avatar = findChild<QWidget*>("topBarAvatar");
    auto* title = findChild<QLabel*>("topBarTitle");
    // The checks come before the first change, so a false return leaves the bar as it was. A
    // missing title matters just when expanded; a collapsed bar has its avatar replaced and still
    // returns true.
    if (!avatar || !avatar->parentWidget() || !avatar->parentWidget()->layout() || (expanded && !title)) return false;
    if (title) title->setText(m_call->displayName());
    QWidget* fresh = Widgets::CallAvatar::build(m_ctx, Widgets::CallAvatar::sessionOf(m_call), 50, 50);
    fresh->setObjectName("topBarAvatar");
    Widgets::replaceInLayout(avatar->parentWidget()->layout(), avatar, fresh);
    return true;
}

} // namespace Tallik::Calls
