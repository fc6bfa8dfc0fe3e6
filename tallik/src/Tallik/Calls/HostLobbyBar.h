#pragma once
// Tallik::Calls::HostLobbyBar: the top bar of the host lobby (always index 0): the first waiting
// caller's avatar; while expanded (selected, or the pointer on it) the callers as a title ("<name> (guest) and <n> others") over
// "waiting for you in the Meeting Lobby", with the local party's avatar first when the user has
// personas; while selected a white disc with a chevron that opens the lobby panel (pointing up
// while the panel is open). It redraws on every call added to, changed in or removed from the
// lobby. GUI thread only.
#include "Tallik/Calls/CallBarFlex.h"
#include "Tallik/Calls/TopCallBar.h"

#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
struct TkdCSCListener;
}

namespace Tallik::Calls {

class HostLobbyBar : public TopCallBar {
public:
    HostLobbyBar(TKD::UiContext& ctx, std::function<void()> onOpenLobby, bool lobbyClosed, const CallBarFlex& state,
                 Callbacks callbacks, QWidget* parent = nullptr);
    ~HostLobbyBar() override;

    // The title for a lobby of count calls whose first caller is name.
    static QString title(const QString& name, bool guest, size_t count);

private:
    void build();

    TKD::UiContext& m_ctx;
    std::function<void()> m_onOpenLobby;
    bool m_lobbyClosed;
    const CallBarFlex& m_state;
    std::shared_ptr<TKD::TkdCSCListener> m_listener;
    struct Shows {
        const void* first = nullptr;
        bool expanded = false;
        bool selected = false;
        QString avatar;
        QString title;
        QString avatarTo;
        bool operator==(const Shows&) const = default;
    };
    Shows m_shows;
    bool m_built = false;
};

} // namespace Tallik::Calls
