#pragma once
// Tallik::Calls::HostLobbyWidget: the content of the main window's host-lobby panel: the lobby's
// sections in a scrolling list while someone waits, else "Nobody in the lobby" with a close button.
// It rebuilds on every lobby event and when the active call changes: a list that stays a list is
// brought up to date in place (its scroll position, and the parts that still show the same, with
// a press or hover on them, stay), and the empty page that stays empty is left as it is; closing
// removes the panel's overlay item. GUI thread only.
#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/HostLobbyUI.h"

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
    // The sections' list while the body is one.
    QPointer<QWidget> m_list;
    bool m_empty = false;
};

} // namespace Tallik::Calls
