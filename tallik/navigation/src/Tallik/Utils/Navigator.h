#pragma once
// Tallik::Utils::Navigator: the view of a navigator nested in a page area. The nested page stack
// (a ViewController whose home page is the empty initial screen "/") belongs to the navigator
// page and outlives rebuilds; this widget shows its top page with its title bar, rebuilds when the
// stack changes, and keeps keyboard focus traversal inside itself.
#include "Tallik/Utils/ViewPageTypes.h"

#include <QPointer>
#include <QWidget>

#include <memory>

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
    void rebuild();

    std::shared_ptr<ViewController> m_pages;
    std::shared_ptr<ViewControllerListener> m_listener;
    ViewPageTitleType m_titleType;
    QPointer<QWidget> m_shown;
};

} // namespace Tallik::Utils
