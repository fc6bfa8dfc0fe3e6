#pragma once
// Tallik::App::MainWindowContent: what window 1 shows, chosen again on each refresh: without a user
// session the sign-in screen, else the signed-in
// layout: the left panel and, filling the rest, the page area. Refreshes when the selected page or
// the page stack changes, and when told (a session started). Each change of the account banner
// shown (the signed-in layout's is the empty one) is one usage event: "profile", "error", the
// banner's title; the run's first report is always sent.
#include "Tallik/App/MWState.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::App {

class MainWindowContent : public QWidget {
public:
    explicit MainWindowContent(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~MainWindowContent() override;

    static MainWindowContent* of(TKD::UiContext& ctx);
    void refresh();
    bool signedIn() const { return m_signedIn; }
    QWidget* shown() const { return m_shown; }

private:
    void showBanner(const QString& title);

    TKD::UiContext& m_ctx;
    MWState::ListenerId m_pageListener = 0;
    std::shared_ptr<Utils::ViewControllerListener> m_stackListener;
    QPointer<QWidget> m_shown;
    bool m_signedIn = false;
};

} // namespace Tallik::App
