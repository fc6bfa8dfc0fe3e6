#pragma once
// Tallik::Calls::HostLobbyWidget: the content of the main window's host-lobby panel: the lobby's
// sections in a scrolling list while someone waits, else "Nobody in the lobby" with a close button.
// It rebuilds on every lobby event and when the active call changes, the list keeping its scroll
// position; closing removes the panel's overlay item. GUI thread only.
#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/HostLobbyUI.h"
#include "Tallik/Utils/KeepScrollController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace Tallik::Calls {

class HostLobbyWidget : public QWidget, public TKD::TkdUserSessionListenerMixIn {
public:
    HostLobbyWidget(TKD::UiContext& ctx, int64_t overlayItemId, QWidget* parent = nullptr);
    ~HostLobbyWidget() override;

    HostLobbyUI& builder() { return m_ui; }
    bool isEmptyPage() const { return m_empty; }
    void rebuild();
    void onActiveCallChanged() override { rebuild(); }

private:
    TKD::UiContext& m_ctx;
    int64_t m_itemId;
    HostLobbyUI m_ui;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    // The list's offset across rebuilds; a new one after the empty page.
    std::unique_ptr<Utils::KeepScrollController> m_scroll = std::make_unique<Utils::KeepScrollController>();
    bool m_empty = false;
};

} // namespace Tallik::Calls
