#pragma once
// The window context of the request fixture with an 800 x 600 root widget that carries the
// overlay; clicks go to what the window's hit testing finds at a root point.
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QTest>

namespace Kit {

class KitFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_root = new QWidget;
        m_root->setObjectName("root");
        m_root->resize(800, 600);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
    }
    void TearDown() override
    {
        delete m_root;
        UiFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* root() { return m_root; }
    Tallik::Widgets::AppOverlay* overlay() { return ctx().single<Tallik::Widgets::OverlayRoot>().overlay(); }
    Tallik::Widgets::OverlayLayer& layer() { return ctx().single<Tallik::Widgets::OverlayLayer>(); }
    // Runs what waits for the next turn (redraws, disposals).
    void turn() { clock().advance(0); }

    // The widget the window's hit testing finds at a root point.
    QWidget* hit(QPoint p)
    {
        QWidget* w = m_root->childAt(p);
        return w ? w : m_root;
    }
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* w = hit(p);
        QTest::mouseClick(w, button, {}, w->mapFrom(m_root, p));
    }
    void clickOn(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w, button, {}, w->rect().center());
    }
    void key(Qt::Key k, bool press, bool release)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_root;
        if (press) QTest::keyPress(target, k);
        if (release) QTest::keyRelease(target, k);
    }

private:
    QWidget* m_root = nullptr;
};

// A plain widget that asks for w x h.
inline QWidget* box(int w, int h, const char* name = "box")
{
    auto* b = new QWidget;
    b->setObjectName(name);
    b->setMinimumSize(w, h);
    return b;
}

} // namespace Kit
