#pragma once
// Tallik::Chat::ChatSearchItemRow: one message item of the in-chat search drawn as a widget (a row
// of the request popup, the found message of the result's wait view): the item's row laid out at
// the widget's width with space below it, a click anywhere on it calls onTap. It hosts the row's
// elements but routes no hover into them (search items act on nothing). Thread: the UI thread.
#include "Tallik/Chat/Elements/Element.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Tallik::Chat::Messages {
class UIMessage;
}

namespace Tallik::Chat {

class ChatSearchItemRow : public QWidget, public Elements::ElementHost {
public:
    ChatSearchItemRow(std::unique_ptr<Messages::UIMessage> item, double spaceBelow, std::function<void()> onTap,
                      QWidget* parent = nullptr);
    ~ChatSearchItemRow() override;

    Messages::UIMessage& item() const { return *m_item; }
    // The item's row height at width (without the space below).
    double rowHeight(double width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // ElementHost.
    void requestRepaint(const Elements::Element& element) override;
    void requestRelayout(const Elements::Element& element) override;
    QRectF globalRect(const Elements::Element& element) const override;
    bool isInCacheArea(const Elements::Element& element) const override;
    bool isOnScreen(const Elements::Element&) const override { return isShownInWindow(*this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Elements::Element& row() const;

    std::unique_ptr<Messages::UIMessage> m_item;
    double m_spaceBelow;
    std::function<void()> m_onTap;
    bool m_pressed = false;
    mutable double m_laidOutWidth = -1;
};

} // namespace Tallik::Chat
