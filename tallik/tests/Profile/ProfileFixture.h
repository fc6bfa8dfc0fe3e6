#pragma once
// The scripted-transport window context with a window that hosts the overlay and a page area that
// rebuilds when its stack changes (old widgets go with deleteLater, as in the app). grab() writes a
// PNG into the build folder.
#include "RestSupport/RestFixture.h"
#include "Tallik/Utils/OverlayAdapter.h"
#include "Tallik/Utils/ViewController.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace ProfileSupport {

class ProfileFixture : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(760, 1000);
        QPalette white = window->palette();
        white.setColor(QPalette::Window, Qt::white);
        window->setPalette(white);
        window->setAutoFillBackground(true);
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        Tallik::Utils::OverlayAdapter::setHost(ctx(), window.get());
    }
    void TearDown() override
    {
        if (area) area->dispose();
        area.reset();
        window.reset();
        settle();
        RestFixture::TearDown();
    }

    // Shows page as the home page of an area in the window.
    void showPage(std::shared_ptr<Tallik::Utils::ViewPage> page)
    {
        area = std::make_unique<Tallik::Utils::ViewController>(std::move(page));
        listener = area->createListener([this] { rebuild(); });
        rebuild();
    }
    void rebuild()
    {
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
    void settle()
    {
        clock().advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T = QWidget>
    T* find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    template <class T = QWidget>
    QList<T*> findAll(const QString& name) const
    {
        return window->findChildren<T*>(name);
    }
    // Writes w's picture to <build>/grabs/<name>.png and returns the path.
    static std::string grab(QWidget* w, const QString& name)
    {
        const QString dir = QString(TK_BINARY_DIR) + "/grabs";
        QDir().mkpath(dir);
        const QString path = dir + "/" + name + ".png";
        w->grab().save(path);
        return path.toStdString();
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<Tallik::Utils::ViewController> area;
    std::shared_ptr<Tallik::Utils::ViewControllerListener> listener;
    QPointer<QWidget> body;
};

} // namespace ProfileSupport
