#pragma once
// Tallik::Chat::AddMenu: the menu of the message editor's add button (the MsgAddMenu): entries that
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

class EditorAttachmentsList;

class AddMenu : public QWidget, public Utils::StripeStatusChangeListenerMixin {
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
    // The window's shown menu.
    struct Shown {
        explicit Shown(TKD::UiContext&) {}
        QPointer<AddMenu> menu;
    };

    AddMenu(TKD::UiContext& ctx, EditorAttachmentsList& list, std::shared_ptr<TKD::Zaz::ZazChat> chat,
            QWidget* parent = nullptr);
    ~AddMenu() override;

    static void show(TKD::UiContext& ctx, QWidget* anchor, EditorAttachmentsList& list,
                     std::shared_ptr<TKD::Zaz::ZazChat> chat);
    static void hide(TKD::UiContext& ctx);
    static AddMenu* shown(TKD::UiContext& ctx);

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
    bool invoiceStatus() const;
    void rebuild();
    void run(std::function<void()> action);

    TKD::UiContext& m_ctx;
    EditorAttachmentsList& m_list;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    bool m_isInvoiceEnabled = false;
    std::vector<Entry> m_entries;
};

using MsgAddMenu = AddMenu;

} // namespace Tallik::Chat
