#pragma once
// Tallik::VisualIvr::VisualIvrOneNumberMenu: the menu of a person's one-number flow: the written
// welcome prompt and one row per extension (call anyway, voice mail, meeting room, message).
// Pressing a row sends its key, except a chat row with a chat key: that hangs up and opens the
// private chat with the user the number lookup finds for the key (waiting for the lookup's update
// when it is not found yet). Without extensions it is the ordinary main menu. A new response of
// the step changes the welcome in place and keeps the rows of extensions still there, with a
// press or an animation on them.
#include "TKD/Zaz/ZazClient.h"
#include "Tallik/VisualIvr/IvrRequestSlot.h"
#include "TKL/Ivr/IvrExtensionItem.h"
#include "Tallik/VisualIvr/IvrStepView.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class VisualIvrMainMenu;

class VisualIvrOneNumberMenu : public IvrStepView, public TKD::Zaz::ZazClientListenerMixin {
public:
    struct Row {
        QString icon;
        QString text;
    };
    // By the entry's kind; an unknown kind gives no icon and no text.
    static Row rowOf(const QString& kind);

    VisualIvrOneNumberMenu(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, QWidget* parent = nullptr);
    ~VisualIvrOneNumberMenu() override;

    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    void pressExtension(const TKL::Ivr::IvrExtensionItem& item);
    const QString& pendingChatKey() const { return m_pendingChatKey; }
    VisualIvrMainMenu* mainMenu() const { return m_menu; }

    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;

private:
    bool hasExtensions(const TKL::Ivr::IvrResponse& r) const;
    void build();
    QWidget* extensionRow(const TKL::Ivr::IvrExtensionItem& item);
    void sendMessageAndHangup(const TKD::Zaz::ZazNLCEntry& entry);

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
    IvrRequestSlot m_slot;
    QString m_pendingChatKey;
    VisualIvrMainMenu* m_menu = nullptr;
    // The extensions' form: the welcome above the rows, one per extension.
    QLabel* m_welcome = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    Widgets::KeptRows<TKL::Ivr::IvrExtensionItem> m_rows;
    TKD::Zaz::ZazClient* m_listening = nullptr;
};

} // namespace Tallik::VisualIvr
