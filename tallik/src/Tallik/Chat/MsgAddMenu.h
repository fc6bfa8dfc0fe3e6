#pragma once
// Tallik::Chat::MsgAddMenu: the menu of the message editor's add button: entries that
// add attachments to the strip or send an invoice, shown above the button in the overlay's popup
// slot. At most one is shown per window. "Invoice" follows the main persona's payout-account
// status while the menu is up. Thread: the UI thread.
#include "Tallik/Utils/StripeStatusChangeListenerMixin.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class AttachmentsList;

class MsgAddMenu : public QWidget, public Utils::StripeStatusChangeListenerMixin {
public:
    static constexpr int kPadding = 16;
    static constexpr int kIcon = 20;
    static constexpr int kGap = 16;
    static constexpr int kRowHeight = 40; // 8 above and below a line of 16 points

    struct Entry {
        QString label;
        QString icon;
        std::function<void()> action;
    };
    MsgAddMenu(TKD::UiContext& ctx, AttachmentsList& list, std::shared_ptr<TKD::Zaz::ZazChat> chat,
            QWidget* parent = nullptr);
    ~MsgAddMenu() override;

    static void show(TKD::UiContext& ctx, QWidget* anchor, AttachmentsList& list,
                     std::shared_ptr<TKD::Zaz::ZazChat> chat);
    static void hide(TKD::UiContext& ctx);
    static MsgAddMenu* shown(TKD::UiContext& ctx);

    void onStripeStatusUpdated(int64_t subscriptionId) override;
    const std::vector<Entry>& entries() const { return m_entries; }
    bool isInvoiceEnabled() const { return m_isInvoiceEnabled; }
    // What "Invoice" runs: the send-invoice dialog, then a send of the invoice past the draft.
    void _sendInvoice();
    // Runs the entry with label as a tap does; false when there is none.
    bool tap(const QString& label);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The window's shown menu, if any (a static of each window).
    static QPointer<MsgAddMenu>& _shownMenu(TKD::UiContext& ctx);
    bool invoiceStatus() const;
    void rebuild();
    // An entry: its tap closes the menu first, then runs action.
    Entry _action(const QString& icon, std::function<void()> action, const QString& label);

    TKD::UiContext& m_ctx;
    AttachmentsList& m_list;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    bool m_isInvoiceEnabled = false;
    std::vector<Entry> m_entries;
};

} // namespace Tallik::Chat
