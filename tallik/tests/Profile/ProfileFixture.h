#pragma once
// The scripted-transport window context with a window that hosts the overlay and a page area that
// rebuilds when its stack changes (old widgets go with deleteLater, as in the app). grab() writes a
// PNG into the build folder.
#include "UiSupport/UiFixture.h"
#include "TKDFake/Core.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QDir>
#include <QLabel>
#include <QRect>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace ProfileSupport {

class ProfileFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(760, 1000);
        QPalette white = window->palette();
        white.setColor(QPalette::Window, Qt::white);
        window->setPalette(white);
        window->setAutoFillBackground(true);
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        Tallik::Widgets::OverlayRoot::set(ctx(), window.get());
    }
    void TearDown() override
    {
        if (area) area->dispose();
        area.reset();
        window.reset();
        settle();
        UiFixture::TearDown();
    }

    // The service API base "https://api.test/v4/" for the requests of the pages.
    void useTestApi()
    {
        TKD_FAKE_ON(tkd_apiURL, [] {
            static const std::string api = "https://api.test/v4/";
            return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0};
        });
    }
    // page pushed above a stand-in home page of the area, shown in the window.
    void openAbove(std::shared_ptr<Tallik::Utils::ViewPage> page)
    {
        showPage(std::make_shared<UiSupport::TitledPage>("Subscription"));
        window->show();
        area->pushPage(std::move(page));
        settle();
    }
    // The newest request whose address holds what, or null; how many requests hold it.
    RestSupport::FakeTransport::Sent* sentTo(const QString& what)
    {
        for (auto it = http().sent.rbegin(); it != http().sent.rend(); ++it)
            if ((*it)->request.url.contains(what)) return it->get();
        return nullptr;
    }
    size_t sentCount(const QString& what)
    {
        size_t n = 0;
        for (const auto& s : http().sent) n += s->request.url.contains(what) ? 1 : 0;
        return n;
    }
    // Shows page as the home page of an area in the window.
    void showPage(std::shared_ptr<Tallik::Utils::ViewPage> page)
    {
        area = std::make_unique<Tallik::Utils::ViewController>(ctx(), std::move(page));
        listener = area->createListener([this] { rebuild(); });
        rebuild();
    }
    void rebuild()
    {
        // As the profile tab does: the same top page may bring its widget up to date itself.
        if (refreshFirst && body && area->refreshTop()) return;
        if (body) {
            window->layout()->removeWidget(body);
            body->hide();
            body->deleteLater();
        }
        body = area->createWidgetWithTitle(window.get());
        window->layout()->addWidget(body);
        body->show();
        window->layout()->activate();
    }
    // Runs what waits for the next turn of the loop and lets go of the widgets replaced.
    // The widget of the lowest dialog in the window's overlay, or null.
    QWidget* dialog()
    {
        for (const auto& item : ctx().single<Tallik::Widgets::OverlayLayer>().items())
            if (item->modal()) return item->widget();
        return nullptr;
    }
    size_t overlayItems() { return ctx().single<Tallik::Widgets::OverlayLayer>().items().size(); }
    // Presses and releases Escape in the window.
    void escape() { QTest::keyClick(window.get(), Qt::Key_Escape); }
    // A click at a window point, on what the window's hit testing finds there.
    void clickAt(QPoint p)
    {
        QWidget* w = window->childAt(p);
        if (!w) w = window.get();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(window.get(), p));
    }
    void settle()
    {
        clock().advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T = QWidget>
    T* find(const QString& name) const
    {
        return Tallik::Widgets::childOf<T>(window, name);
    }
    template <class T = QWidget>
    QList<T*> findAll(const QString& name) const
    {
        return Tallik::Widgets::childrenOf<T>(window, name);
    }
    // The window rectangle of the shown context menu that holds the entry text, or an empty one.
    QRect menuRect(const QString& entry) const
    {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(w);
            if (!menu || !menu->isVisible()) continue;
            for (auto* l : menu->findChildren<QLabel*>())
                if (l->text() == entry) return QRect(menu->mapTo(window.get(), QPoint(0, 0)), menu->size());
        }
        return {};
    }
    // The window rectangle of w.
    QRect windowRect(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }
    // Writes w's picture to <build>/grabs/<name>.png and returns the path.
    static std::string grab(QWidget* w, const QString& name) { return UiFixture::grab(*w, name).toStdString(); }

    std::unique_ptr<QWidget> window;
    // Whether rebuild asks the top page to refresh its widget first (ViewController::refreshTop).
    bool refreshFirst = false;
    std::unique_ptr<Tallik::Utils::ViewController> area;
    std::shared_ptr<Tallik::Utils::ViewControllerListener> listener;
    QPointer<QWidget> body;
};

} // namespace ProfileSupport
