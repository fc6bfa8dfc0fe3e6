#pragma once
// Tallik::Utils::Escapable: wraps a child so that the Escape key closes it: a focus scope that
// takes the keyboard focus when shown (unless the focus is inside already), keeps Escape sent to it
// or to anything inside it from going further (the nearest Escapable around the receiver acts; a
// focused field with the property AppOverlay::kTakesEscape keeps the key) and calls the callback
// with itself as the context when Escape is released. Other keys pass on. Thread: the GUI thread.
#include <QWidget>

#include <functional>

namespace Tallik::Utils {

class Escapable : public QWidget {
public:
    using OnEscape = std::function<void(QWidget* context)>;

    Escapable(QWidget* child, OnEscape onEscape, QWidget* parent = nullptr);

    // child wrapped so that Escape pops the nearest navigator.
    static Escapable* navigator(QWidget* child, QWidget* parent = nullptr);
    // Pops the nearest navigator above context, when there is one.
    static void onEscapeNavigator(QWidget* context);

    QWidget* child() const { return m_child; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_child;
    OnEscape m_onEscape;
};

} // namespace Tallik::Utils
