#pragma once
// Tallik::Utils::Navigator: the view of a navigator nested in a page area. The nested page stack
// (a ViewController whose home page is the empty initial screen "/") belongs to the navigator
// page and outlives rebuilds; this widget shows its top page with its title bar and keeps keyboard
// focus traversal inside itself. A covered screen keeps its widget (typed text, scroll offset,
// focus) and shows it again when the screens above it are popped; a screen's widget goes when the
// screen leaves the stack, and is made anew when the screen asks for an update while shown or
// while covered.
#include "Tallik/Utils/ViewPageTypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QStackedLayout;

namespace Tallik::Utils {

class ViewController;
class ViewControllerListener;
class ViewPage;

class Navigator : public QWidget {
public:
    static inline const QString kInitialRoute = QStringLiteral("/");

    Navigator(std::shared_ptr<ViewController> pages, ViewPageTitleType titleType, QWidget* parent = nullptr);
    ~Navigator() override;

    // The stack's home: the initial screen, an empty box.
    static std::shared_ptr<ViewPage> makeInitialPage();

    // Closes the top page; the initial screen stays.
    void pop();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    // The widget made for a screen of the stack.
    struct Kept {
        std::weak_ptr<ViewPage> page;
        QPointer<QWidget> widget;
    };

    void rebuild();
    static void drop(QWidget* widget);

    std::shared_ptr<ViewController> m_pages;
    std::shared_ptr<ViewControllerListener> m_listener;
    ViewPageTitleType m_titleType;
    QStackedLayout* m_layout;
    std::vector<Kept> m_kept;
    std::weak_ptr<ViewPage> m_shownPage;
};

} // namespace Tallik::Utils
