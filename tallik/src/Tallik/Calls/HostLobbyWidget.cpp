#include "Tallik/Calls/HostLobbyWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

HostLobbyWidget::HostLobbyWidget(TKD::UiContext& ctx, int64_t overlayItemId, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_itemId(overlayItemId),
      m_ui(ctx, HostLobbyUI::mainVariant(ctx, [c = &ctx, overlayItemId] {
               Widgets::OverlayLayer::removeItem(*c, overlayItemId);
           }))
{
    setObjectName("hostLobbyWidget");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_ui.init([this] { rebuild(); });
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    rebuild();
}

HostLobbyWidget::~HostLobbyWidget()
{
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
    m_ui.dispose();
}

void HostLobbyWidget::rebuild()
{
    // A list that stays a list is brought up to date in place: what still shows the same stays.
    if (m_list && m_ui.hasWaitingCall()) {
        m_ui.updateSlivers(m_list);
        return;
    }
    // The empty page that stays empty stays too, its close button with a press or hover on it.
    const bool empty = !m_ui.hasWaitingCall();
    if (m_body && m_empty && empty) return;
    // A button of the old page may be the one that asked: it goes once its press is over.
    m_list = nullptr;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_empty = empty;
    if (m_empty) {
        m_body = new QWidget(this);
        m_body->setObjectName("hostLobbyEmpty");
        auto* column = new QVBoxLayout(m_body);
        column->addStretch(1);
        auto* none = new QLabel("Nobody in the lobby");
        none->setAlignment(Qt::AlignCenter);
        none->setFont(Widgets::KitFont::semibold(18));
        column->addWidget(none);
        column->addSpacing(12);
        Widgets::ButtonTextOptions o;
        o.style = 1;
        o.height = 32;
        o.width = 86;
        o.styleText = Widgets::KitFont::semibold(14);
        TKD::UiContext* c = &m_ctx;
        const int64_t id = m_itemId;
        QWidget* close = Widgets::Button::withText([c, id] { Widgets::OverlayLayer::removeItem(*c, id); }, "close", o);
        close->setObjectName("hostLobbyClose");
        column->addWidget(close, 0, Qt::AlignHCenter);
        column->addStretch(1);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(true);
        QPalette white = scroll->viewport()->palette();
        white.setColor(QPalette::Window, Qt::white);
        scroll->viewport()->setPalette(white);
        QWidget* list = m_ui.createSlivers();
        list->setAutoFillBackground(true);
        list->setPalette(white);
        scroll->setWidget(list);
        m_body = scroll;
        m_list = list;
    }
    m_column->addWidget(m_body);
    m_body->show();
}

} // namespace Tallik::Calls
