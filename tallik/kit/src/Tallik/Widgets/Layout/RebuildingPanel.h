#pragma once
// Tallik::Widgets::RebuildingPanel: a panel that replaces its content by build()'s on each redraw.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class RebuildingPanel : public QWidget {
public:
    explicit RebuildingPanel(TKD::UiContext& ctx);

protected:
    virtual QWidget* build() = 0;
    void redraw();
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Widgets
