#pragma once
// Tallik::Utils::ViewController: the page stack of one area of a window: element 0 is the home
// page, the last the page on show. Screens push, pop and replace pages; the widget of the area
// listens and rebuilds, asking createWidget for the top page, which is when pages learn that they
// became active or inactive. Thread: its UI thread.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFrame;

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class ViewControllerListener {
public:
    explicit ViewControllerListener(std::function<void()> cb) : callback(std::move(cb)) {}
    std::function<void()> callback;
};

class ViewController {
public:
    static constexpr int kTitleButtonSlot = 36;
    static constexpr int kFullTitleHeight = 108;

    ViewController(TKD::UiContext& ctx, std::shared_ptr<ViewPage> homePage);
    // Pages still on the stack forget the controller; they are not retired.
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::shared_ptr<ViewPage>& homePage() const { return m_pages.front(); }
    const std::shared_ptr<ViewPage>& currentPage() const { return m_pages.back(); }
    const std::vector<std::shared_ptr<ViewPage>>& pages() const { return m_pages; }

    void pushPage(std::shared_ptr<ViewPage> page, bool force = false);
    void popPage(const ViewPage* page = nullptr);
    void popToHome();
    void _popToHome();
    void popToPage(const ViewPage* page);
    void backToPage(const ViewPage* page);
    void replaceCurrentPage(std::shared_ptr<ViewPage> page);
    void replaceCurrentSamePage(std::shared_ptr<ViewPage> page);
    void replacePage(const ViewPage* oldPage, std::shared_ptr<ViewPage> newPage);
    void setSecondPage(std::shared_ptr<ViewPage> page, bool force = false);

    std::shared_ptr<ViewControllerListener> createListener(std::function<void()> callback);
    void delListener(const std::shared_ptr<ViewControllerListener>& listener);
    void onPageChanged(const ViewPage* page);
    // The shown page's title-bar buttons are made again in place; its body stays.
    void onPageTitleChanged(const ViewPage* page);
    void _onPageChanged();
    void _doRemovePage(ViewPage& page);

    void activate();
    virtual void onActivated() {}
    virtual void deactivate();
    bool isActive() const { return m_active; }
    // The window the area belongs to.
    TKD::UiContext& uiContext() const { return m_ctx; }

    QWidget* createWidget(QWidget* context);
    // Shows again a widget that createWidgetWithTitle made for the page now on top (a navigator
    // keeps the widgets of covered screens): the activation pass runs, and the title bar in it is
    // the one that the page's title updates change.
    void reshow(QWidget* context, QWidget* shown);
    QWidget* createWidgetWithTitle(QWidget* context, ViewPageTitleType type = ViewPageTitleType::full);
    // Brings the top page's widget up to date in place (ViewPage::refreshWidget) when the last
    // createWidget made it for that page at this depth of the stack; false when the host is to
    // make it anew.
    bool refreshTop();
    QWidget* buildTitle(ViewPageTitleType type, QWidget* parent);
    // A title bar of the kind: left, the title centred (none: no title), right; "titleRow" holds them.
    static QFrame* titleBar(ViewPageTitleType type, QWidget* left, QWidget* title, QWidget* right,
                            QWidget* parent = nullptr);
    // An empty slot as wide as a title-bar button where there is none.
    static QWidget* titleSlot(QWidget* button);
    // body with the page padding under a title bar of the kind.
    static QWidget* padded(QWidget* body, ViewPageTitleType type, QWidget* parent = nullptr);
    void dispose();
    QWidget* context() const { return m_context; }
    // Expires when the controller goes.
    std::weak_ptr<char> aliveToken() const { return m_alive; }

private:
    void retireTop();
    void deactivatePages();
    // Activates the controller and, when it is not yet, the top page (the others deactivated first).
    void activateTop(QWidget* context);

    std::vector<std::shared_ptr<ViewPage>> m_pages;
    std::vector<std::shared_ptr<ViewControllerListener>> m_listeners;
    // Expires with the controller: a listener may destroy it while it tells the others.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    QPointer<QWidget> m_context;
    TKD::UiContext& m_ctx;
    bool m_active = false;
    // The page the last createWidget made a widget for, and the stack's depth then.
    std::weak_ptr<ViewPage> m_madeFor;
    size_t m_madeDepth = 0;
    // The title bar last built, the page it was built for and its button slots.
    const ViewPage* m_titlePage = nullptr;
    QPointer<QWidget> m_titleBar;
    QPointer<QWidget> m_titleLeft;
    QPointer<QWidget> m_titleRight;
};

} // namespace Tallik::Utils
