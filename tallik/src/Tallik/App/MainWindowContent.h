#pragma once
// Tallik::App::MainWindowContent: what window 1 shows, chosen again on each refresh: without a user
// session the sign-in screen; a blocked account its notice (fraud: suspended, upgrade_required:
// upgrade, any other reason nothing); a flagged one ("warning", "restricted") the warning until
// it is acknowledged; else the signed-in layout: the left panel and, filling the rest, the page
// area, with the connection bar over their top edge once the client exists. A refresh keeps
// what is shown when its kind did not change (after a page or page-stack change the signed-in
// layout makes its page area again, once for a stack's pop and the page notice that follows it;
// its left panel stays, and so do the call bars over pushed pages while pages stay pushed). Refreshes on the session's block notice and start, the client's
// connection changes, the flag notice, the selected page and the page stack. Each change of the
// account banner shown (the signed-in layout's is the empty one) is one usage event: "profile",
// "error", the banner's title; the run's first report is always sent. Any pointer move or wheel
// over it counts as user activity of the session.
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazChatsListListenerMixin.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Mw/ConnectionStatusBar.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChatsList;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::App {

class MainWindowContent : public QWidget,
                          MWStateListenerMixIn,
                          TKD::TkdUserSessionListenerMixIn,
                          TKD::Zaz::ZazStateListenerMixIn,
                          TKD::Zaz::ZazClientListenerMixin,
                          TKD::Zaz::ZazChatsListListenerMixin {
public:
    enum class Kind { none, signIn, suspended, upgrade, blockedOther, warning, signedIn };

    explicit MainWindowContent(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~MainWindowContent() override;

    static MainWindowContent* of(TKD::UiContext& ctx);
    // The account flag last reported (request code 5): kept, given to the session, shown.
    static void setFraudStatus(TKD::UiContext& ctx, const QString& status);
    static std::optional<QString> fraudStatus(TKD::UiContext& ctx);
    static std::optional<QString> lastBanner(TKD::UiContext& ctx);

    // Chooses and shows the content again (QWidget::update only repaints).
    void _update();
    Kind kind() const { return m_kind; }
    bool signedIn() const { return m_kind == Kind::signedIn; }
    QWidget* shown() const { return m_shown; }
    Mw::ConnectionStatusBar* statusBar() const { return m_bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Selected page.
    void onCurrentPageChanged() override;
    // Session.
    void onBlocked() override;
    void onActiveCallChanged() override;
    void onPersonaChanged(const TKD::PersonaPtr& previous, const TKD::PersonaPtr& current) override;
    // Chat area.
    void onSelectedOtherChat() override;
    // Client.
    void onConnectionStateChanged() override;

    void followSession();
    void onShowBanner(const QString& title);
    QWidget* buildSignedIn();
    // The page area of the signed-in layout made again for the page stack's top page.
    void replacePageArea();
    void listenToChats(const std::shared_ptr<TKD::Zaz::ZazChatsList>& list);

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_stackListener;
    TKD::TkdUserSession* m_session = nullptr;
    TKD::Zaz::ZazClient* m_client = nullptr;
    std::weak_ptr<TKD::Zaz::ZazChatsList> m_chats;
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_pageArea;
    QPointer<Mw::ConnectionStatusBar> m_bar;
    Kind m_kind = Kind::none;
    QString m_shownFlag;
    bool m_pageChanged = false;
    bool m_stackChanged = false; // the main window's page stack reported, not the tab
    // What the page area was made for: the selected page and the page stack's top and depth.
    struct AreaFor {
        MWPage page = MWPage::home;
        const void* top = nullptr;
        size_t depth = 0;
        bool operator==(const AreaFor&) const = default;
    };
    AreaFor areaForNow() const;
    AreaFor m_areaFor;
};

} // namespace Tallik::App
