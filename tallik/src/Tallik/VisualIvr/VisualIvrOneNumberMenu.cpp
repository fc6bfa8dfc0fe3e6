/*
 * Shows one of two forms, an ordinary main menu or a column of extension rows, as hasExtensions()
 * decides for the response. m_menu is set in the first form and m_rowsColumn in the second, and
 * build() resets the pointers of the form it leaves. A pressed row either sends a command through
 * m_slot or, for a chat with a key, leaves the key in m_pendingChatKey. That key is resolved by
 * sendMessageAndHangup(), called at once with the client's present entry and again from
 * onNLEntryUpdate() when the entry changes.
 */
#include "Tallik/VisualIvr/VisualIvrOneNumberMenu.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKL/Ivr/TSRVisualIvrCommand.h"
#include "Tallik/VisualIvr/IvrCircle.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/VisualIvrMainMenu.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrExtensionItem;
using TKL::Ivr::IvrResponse;

VisualIvrOneNumberMenu::Row VisualIvrOneNumberMenu::rowOf(const QString& kind)
{
    if (kind == "dial") return {"assets/img/phone.svg", "Call anyway"};
    if (kind == "voicemail") return {"assets/img/voicemail.svg", "Leave a voice mail"};
    if (kind == "conference") return {"assets/img/join.svg", "Connect to meeting room"};
    if (kind == "chat") return {"assets/img/mail.svg", "Hang up and leave a message"};
    return {};
}

VisualIvrOneNumberMenu::VisualIvrOneNumberMenu(TKD::UiContext& ctx, const IvrResponse& response, QWidget* parent)
    : IvrStepView(parent), m_ctx(ctx), m_response(response)
{
    setObjectName("ivr.oneNumber");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (const auto& client = TKD::Zaz::ZazState::of(ctx).client()) {
        // The pointer is kept because the destructor has to unregister from the very client this
        // page registered with, not from the one the state holds by then.
        m_listening = client.get();
        m_listening->addListener(this);
    }
    build();
}

VisualIvrOneNumberMenu::~VisualIvrOneNumberMenu()
{
    if (m_listening) m_listening->delListener(this);
}

bool VisualIvrOneNumberMenu::hasExtensions(const IvrResponse& r) const
{
    // All three conditions count: a response that lists extensions but is not a persona's still
    // gets the main menu. A true result also allows build() to dereference extensionItems.
    return r.isPersona && r.extensionItems && !r.extensionItems->empty();
}

void VisualIvrOneNumberMenu::setResponse(const IvrResponse& response)
{
    // Without extensions both times, the main menu shown updates itself in place.
    if (m_menu && !hasExtensions(response)) {
        // build() would put a new menu in place of this one, and the commands running on its
        // buttons would not carry over.
        m_response = response;
        m_menu->setResponse(response);
        return;
    }
    const bool same = hasExtensions(response) == hasExtensions(m_response) &&
                      response.extensionItems == m_response.extensionItems && response.welcome == m_response.welcome;
    // Stored even when nothing is rebuilt: pressExtension() reads the serial from here at the
    // moment of the press, so a row kept from an earlier response sends the newest serial.
    m_response = response;
    if (m_menu) m_menu->setResponse(response);
    if (!same) build();
}

void VisualIvrOneNumberMenu::build()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    if (!hasExtensions(m_response)) {
        // Reached from the constructor or when the rows give way to the menu. The pointers into
        // the cleared column are reset together, so that a later response with extensions sets up
        // the rows' form from the start.
        clearLayout(v);
        m_welcome = nullptr;
        m_rowsColumn = nullptr;
        m_rows.forget();
        m_menu = new VisualIvrMainMenu(m_ctx, m_response);
        v->addWidget(m_menu);
        return;
    }
    // A null m_rowsColumn means the rows' form is not standing. Otherwise the label and column are
    // reused and only their contents change.
    if (!m_rowsColumn) {
        clearLayout(v);
        m_menu = nullptr;
        m_rows.forget();
        m_welcome = KitLabel::make(QString(), KitFont::regular(16), QColor::fromRgba(KitColors::grey));
        m_welcome->setObjectName("ivr.welcome");
        m_welcome->setWordWrap(true);
        m_welcome->setContentsMargins(0, 0, 0, 20);
        v->addWidget(m_welcome);
        // Each row 10 below what stands over it.
        m_rowsColumn = new QVBoxLayout;
        // Below a shown welcome the first row starts 30 lower, from the label's bottom margin of
        // 20 and this 10. A hidden welcome takes no room in the layout, which leaves the 10.
        m_rowsColumn->setContentsMargins(0, 10, 0, 0);
        m_rowsColumn->setSpacing(10);
        v->addLayout(m_rowsColumn);
        v->addStretch(1);
    }
    // The welcome changes in place, and rows still wanted stay with a press or animation on them.
    const bool written = IvrContext::isWrittenPrompt(m_response.welcome);
    m_welcome->setText(written ? IvrContext::promptText(m_response.welcome) : QString());
    m_welcome->setVisible(written);
    std::vector<Widgets::KeptRows<IvrExtensionItem>::Wanted> rows;
    for (const IvrExtensionItem& item : *m_response.extensionItems)
        rows.push_back({item, [this, item] { return extensionRow(item); }});
    m_rows.place(m_rowsColumn, std::move(rows));
}

QWidget* VisualIvrOneNumberMenu::extensionRow(const IvrExtensionItem& item)
{
    const Row look = rowOf(item.type);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    h->addWidget(IvrCircle::withIcon(m_ctx, look.icon, QColor::fromRgba(KitColors::accent), Qt::white));
    QLabel* text = KitLabel::make(look.text, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
    text->setObjectName("ivr.extension.text");
    h->addWidget(text, 1);
    // The callback holds its own copy of the item, since m_response may be replaced while the row
    // stays on the page.
    auto* button = new ScaleAnimationButton(m_ctx, row, [this, item] { pressExtension(item); });
    button->setObjectName("ivr.extension");
    return button;
}

void VisualIvrOneNumberMenu::pressExtension(const IvrExtensionItem& item)
{
    // A chat row without a key falls through to the ordinary command below.
    if (item.type == "chat" && item.chatKey && !item.chatKey->isEmpty()) {
        // Set before the lookup: when the entry is not usable yet, the key stays and
        // onNLEntryUpdate() can finish the job. Pressing another chat row replaces it, so the last
        // one pressed counts.
        m_pendingChatKey = *item.chatKey;
        if (m_listening) sendMessageAndHangup(m_listening->nlcEntry(m_pendingChatKey));
        return;
    }
    m_slot.send(std::make_shared<TKL::Ivr::TSRVisualIvrCommand>(
        m_ctx, IvrContext::tokens(m_ctx), TKL::Ivr::IvrActionItem{m_response.serial, item.key, {}, {}},
        IvrContext::baseAddress(m_ctx), IvrContext::callId(m_ctx)));
}

void VisualIvrOneNumberMenu::onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry)
{
    // The empty test matters on its own: with nothing pending, an entry whose number is empty
    // would otherwise match.
    if (m_pendingChatKey.isEmpty() || entry.number != m_pendingChatKey) return;
    sendMessageAndHangup(entry);
}

void VisualIvrOneNumberMenu::sendMessageAndHangup(const TKD::Zaz::ZazNLCEntry& entry)
{
    // Returning here leaves the pending key in place, so a later update of the same number tries
    // again.
    if (!entry.loaded || entry.userId == 0) return;
    // Cleared before the call is hung up and the chat opened, so a further update for this number
    // does not do both a second time.
    m_pendingChatKey.clear();
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx))
        if (const auto call = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall())) call->hungup();
    auto& state = TKD::Zaz::ZazState::of(m_ctx);
    const auto& client = state.client();
    const auto persona = client ? client->mainPersona() : nullptr;
    if (!persona || !persona->chatsList()) return;
    if (auto chat = persona->chatsList()->startPrivateChat(entry.userId)) state.selectChat(chat);
}

} // namespace Tallik::VisualIvr
