#pragma once
// Tallik::Chat::GifPickerGrid: the cells of the GIF picker: square cells in columns of at least
// kMinCell px with kGap px between them, each an animated image cropped to fill. It hosts their
// elements; a cell animates while it lies within kCacheArea px of the shown part of the grid.
// A click on a cell reports its record. Its window's UI thread only.
#include "Tallik/Chat/Elements/Element.h"

#include "TKL/Giphy/GiphyRecord.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace Tallik::Chat::Messages {
class GiphyWidget;
}

namespace Tallik::Chat {

class GifPickerGrid : public QWidget, public Elements::ElementHost {
public:
    static constexpr int kMinCell = 120;
    static constexpr int kGap = 4;
    static constexpr int kCacheArea = 250;

    // visible: the shown part of the grid, in its coordinates.
    GifPickerGrid(TKD::UiContext& ctx, std::function<QRect()> visible,
                  std::function<void(const TKL::Giphy::GiphyRecord&)> chosen, QWidget* parent = nullptr);
    ~GifPickerGrid() override;

    void clear();
    void append(const std::vector<TKL::Giphy::GiphyRecord>& records);
    size_t count() const { return m_cells.size(); }
    Messages::GiphyWidget& cell(size_t i) const { return *m_cells[i]; }
    int columns() const;
    QRectF cellRect(size_t i) const;
    // Lays the cells out at the grid's width; the height follows.
    void relayoutCells();

    void requestRepaint(const Elements::Element& element) override;
    void requestRelayout(const Elements::Element&) override {}
    QRectF globalRect(const Elements::Element& element) const override;
    bool isInCacheArea(const Elements::Element& element) const override;
    // The cell meets the shown part of the grid, in a shown window.
    bool isOnScreen(const Elements::Element& element) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    const Elements::Element* rootOf(const Elements::Element& e) const;
    int indexOf(const Elements::Element& root) const;

    TKD::UiContext& m_ctx;
    std::function<QRect()> m_visible;
    std::function<void(const TKL::Giphy::GiphyRecord&)> m_chosen;
    std::vector<std::unique_ptr<Messages::GiphyWidget>> m_cells;
};

} // namespace Tallik::Chat
