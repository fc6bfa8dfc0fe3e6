#pragma once
// Tallik::Widgets::TooltipOwner: gives a widget a hover tooltip: shown as soon as the pointer
// enters the widget (replacing any other tooltip of the window), kept while the pointer moves into
// it, closed 250 ms after the pointer has left both. A new value while shown rebuilds the content.
// Lives as a child of its widget and hides its tooltip when it goes. GUI thread only.
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TooltipOwner : public QObject {
public:
    using Direction = TooltipOverlayItem::Direction;
    struct Options {
        std::function<QWidget*()> content;
        QString value;
        Direction direction = Direction::vertical;
        bool forceEnd = false;
        std::function<void()> onTap; // when set, the widget is also clickable
        QColor color = Qt::white;
    };

    static TooltipOwner* attach(TKD::UiContext& ctx, QWidget* child, Options options);
    // A vertical white tooltip holding text.
    static TooltipOwner* withText(TKD::UiContext& ctx, QWidget* child, const QString& text, bool forceEnd = false);

    TooltipOwner(TKD::UiContext& ctx, QWidget* child, Options options);
    ~TooltipOwner() override;

    // The refresh key: a different value while shown rebuilds the tooltip's content.
    void setValue(const QString& value);
    // A text tooltip (as withText makes) says text instead, at once while shown.
    void setText(const QString& text);
    int64_t shownId() const { return m_shownId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryShow();
    void tryHide();
    TooltipOverlayItem* shownItem() const;

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_child;
    Options m_options;
    int64_t m_shownId = -1;
};

} // namespace Tallik::Widgets
