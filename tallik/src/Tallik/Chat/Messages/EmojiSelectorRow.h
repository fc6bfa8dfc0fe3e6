#pragma once
// Tallik::Chat::Messages::EmojiSelectorRow: the reaction selector's content: six cells, each the
// 20 px picture with 2 px around it and, under the current reaction, a 4 by 4 px dark mark with
// 2 px rounded corners. A click on a cell calls back with its index.
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

class EmojiSelectorRow : public QWidget {
public:
    static constexpr int kCell = 24, kMark = 4;
    EmojiSelectorRow(TKD::UiContext& ctx, int current, std::function<void(int)> onChosen);

    int current() const { return m_current; }
    // The cell under a point, -1 outside the cells.
    int cellAt(QPoint pos) const;
    QSize sizeHint() const override { return {6 * kCell, kCell + kMark}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKD::UiContext& m_ctx;
    int m_current;
    std::function<void(int)> m_onChosen;
};

} // namespace Tallik::Chat::Messages
