#pragma once
// Tallik::Widgets::Link: makes a widget clickable: a tap (primary press and release inside it), a
// right click with the pointer's global position, enter and exit, and the cursor (pointing hand,
// arrow when disabled). A disabled link withholds only the tap. The innermost enabled link takes
// the tap. With a pointer state the mouse listener does the pointer work. Lives as a child of its
// widget; GUI thread only.
#include "Tallik/Widgets/Controls/PointerState.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>


namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class Link : public QObject {
public:
    struct Options {
        std::function<void()> onTap;
        std::function<void(QPointF globalPos)> onContextMenu;
        bool disabled = false;
        std::function<void()> onEnter;
        std::function<void()> onExit;
    };

    static Link* attach(QWidget* target, Options options);
    // A clickable run of text: plain text in that font and colour, the click cursor, the tap.
    static QWidget* span(std::function<void()> onTap, const QFont& font, QColor color, const QString& text);
    // Pointer work through the mouse listener with the control's own state.
    static Link* attach(TKD::UiContext& ctx, QWidget* target, Options options, std::shared_ptr<PointerState> state);

    Link(QWidget* target, Options options);
    bool disabled() const { return m_options.disabled; }
    // A left press on the target is under way (its release will be the tap).
    bool isPressed() const { return m_pressed; }
    QWidget* target() const { return m_target; }
    void setDisabled(bool disabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_target;
    Options m_options;
    bool m_viaListener = false;
    bool m_pressed = false;
};

} // namespace Tallik::Widgets
