#pragma once
// Tallik::Utils::ViewPage: one screen of a page area. The area's ViewController holds it on its
// stack and tells it, in order, when it is activated, deactivated, removed and disposed; a use
// count lets it outlive its removal while a widget still shows it (PageHold). Pages of one class
// are of one kind. Made with std::make_shared.
#include "Tallik/Utils/ViewPageTypes.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>


namespace Tallik::Utils {

class ViewController;

class ViewPage : public std::enable_shared_from_this<ViewPage> {
public:
    static constexpr int kContentWidth = 450;

    explicit ViewPage(bool withPadding = false) : m_withPadding(withPadding) {}
    virtual ~ViewPage() = default;

    // The page kind: the page's class.
    std::type_index className() const { return typeid(*this); }
    bool sameKind(const ViewPage& other) const { return className() == other.className(); }

    // What a page supplies.
    virtual QWidget* createWidget(ViewController& controller, QWidget* parent) = 0;
    virtual QString title() const { return {}; }
    // Brings the widget the last createWidget made up to date in place, so presses, hovers and
    // running animations in it go on; false when it has to be made anew (the default).
    virtual bool refreshWidget() { return false; }
    virtual QWidget* leftButton(QWidget* parent);
    virtual QWidget* rightButton(QWidget*) { return nullptr; }
    virtual ViewPageTitleType fixPageTitleType(ViewPageTitleType asked) const { return asked; }
    virtual bool hideTitleBar() const { return false; }
    virtual void onPageActivated() {}
    virtual void onPageDeactivated() {}
    // Drops the stack's use; the last use disposes the page.
    virtual void onPageRemoved();
    virtual void onPageDispose();
    virtual void onBack();

    // A widget that shows the page holds one use while it lives.
    void onInitState() { ++m_useCount; }
    void onDisposeState();

    // What a page offers its screen code. update() rebuilds the page's widgets: never call it while
    // a field of the page may hold the focus; change those widgets in place and call updateTitle()
    // for the title bar's buttons.
    void update();
    void updateTitle();
    void popPage();
    void popToThisPage();
    void replaceThisPage(std::shared_ptr<ViewPage> page);
    // For a widget of the page to run later: fn with the page's controller, nothing once the page
    // is gone or no controller holds it any more.
    std::function<void()> withController(std::function<void(ViewController&)> fn);
    // For a widget of the page that opens pages: pushes one onto the page's controller, nothing
    // once the page is gone or no controller holds it any more.
    std::function<void(std::shared_ptr<ViewPage>)> pusher();
    // body as the page's scrollable content: 450 wide, centred at the top; its scroll offset is
    // the page's and survives rebuilds.
    QWidget* scrollContent(QWidget* body, QWidget* parent = nullptr);
    // area, a scroll area the page lays out itself, as the page's scroll area: its offset is the
    // page's and survives rebuilds.
    void adoptScrollArea(QScrollArea* area);
    // Two panes side by side, 2 : 5, with a 1-pixel divider.
    static QWidget* horizontalSplitContent(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    // The controller that holds the page, or for a hosted page its host's.
    ViewController* controller() const;
    // A page drawn inside another page (a pager's pages) has no stack of its own: the host's
    // controller opens its pages and the host's update redraws it. An empty host cuts the link.
    void setHost(std::weak_ptr<ViewPage> host) { m_host = std::move(host); }
    int useCount() const { return m_useCount; }
    bool isActive() const { return m_active; }
    bool isDisposed() const { return m_disposed; }
    // update() was called while another page covered this one, since its widget was last made.
    bool changedWhileCovered() const { return m_changedWhileCovered; }
    bool withPadding() const { return m_withPadding; }
    ViewPageTitleType titleType() const { return m_titleType; }
    void setTitleType(ViewPageTitleType t) { m_titleType = t; }
    ViewPageBackButtonType backButtonType() const { return m_backButtonType; }
    void setBackButtonType(ViewPageBackButtonType t) { m_backButtonType = t; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    ViewPageTitleType m_titleType = ViewPageTitleType::full;

private:
    friend class ViewController;

    ViewController* m_controller = nullptr;
    std::weak_ptr<ViewPage> m_host;
    int m_useCount = 1;
    bool m_active = false;
    bool m_disposed = false;
    bool m_changedWhileCovered = false;
    bool m_withPadding;
    ViewPageBackButtonType m_backButtonType = ViewPageBackButtonType::back;
    QPointer<QScrollArea> m_scroll;
    int m_scrollOffset = 0;

    void keepScrollOffset(QScrollArea* area);
};

// Holds a use of a page while a widget shows it.
class PageHold {
public:
    explicit PageHold(std::shared_ptr<ViewPage> page) : m_page(std::move(page))
    {
        if (m_page) m_page->onInitState();
    }
    ~PageHold()
    {
        if (m_page) m_page->onDisposeState();
    }
    PageHold(const PageHold&) = delete;
    PageHold& operator=(const PageHold&) = delete;

private:
    std::shared_ptr<ViewPage> m_page;
};

} // namespace Tallik::Utils
