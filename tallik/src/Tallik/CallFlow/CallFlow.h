#pragma once
// Tallik::CallFlow::CallFlow: the preset card of the call-flow chooser: a white rounded card over the
// width holding the preset's item and, at the right end, a radio mark checked when selected. A
// click anywhere on the card hands the preset to onTap.
#include "TKL/Ivr/IvrPreset.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class WidgetIvrItem;

class CallFlow : public QWidget {
public:
    using OnTap = std::function<void(const TKL::Ivr::IvrPreset&)>;
    static constexpr int kRadius = 8;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 10;
    static constexpr int kMarkSize = 20;

    // description (may be null) replaces the preset's default description.
    CallFlow(TKD::UiContext& ctx, TKL::Ivr::IvrPreset preset, OnTap onTap, bool showChevron, bool selected,
             QWidget* description = nullptr, QWidget* parent = nullptr);
    static CallFlow* build(TKD::UiContext& ctx, TKL::Ivr::IvrPreset preset, OnTap onTap, bool showChevron,
                           bool selected, QWidget* description = nullptr, QWidget* parent = nullptr)
    {
        return new CallFlow(ctx, std::move(preset), std::move(onTap), showChevron, selected, description, parent);
    }

    const TKL::Ivr::IvrPreset& preset() const { return m_preset; }
    bool selected() const { return m_selected; }
    WidgetIvrItem* item() const { return m_item; }
    QWidget* mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKL::Ivr::IvrPreset m_preset;
    OnTap m_onTap;
    bool m_selected;
    WidgetIvrItem* m_item;
    QWidget* m_mark;
    Widgets::TapState m_tap;
};

} // namespace Tallik::CallFlow
