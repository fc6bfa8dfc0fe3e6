#pragma once
// Tallik::CallFlow::WidgetIvrItem: one call-flow preset as a two-line item: its icon (16 by 16), its
// caption and, when asked, a chevron; below, indented by 26, the preset's description in grey or a
// given view instead. Stateless: it shows what it is made with.
#include "TKL/Ivr/IvrPreset.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class WidgetIvrItem : public QWidget {
public:
    static constexpr int kIconSize = 16;
    static constexpr int kIndent = 26;

    // description (may be null) is taken over as the item's child.
    WidgetIvrItem(TKD::UiContext& ctx, std::optional<TKL::Ivr::IvrPreset> preset, bool showChevron,
                  QWidget* description = nullptr, QWidget* parent = nullptr);

    // "Default" for no preset or an unknown kind.
    static QString getCaption(const std::optional<TKL::Ivr::IvrPreset>& preset);
    // The kind's description; empty for an unknown kind.
    static QString defaultDescription(const std::optional<TKL::Ivr::IvrPreset>& preset);
    // The description shown: a custom preset with its flow names the flow as the current
    // persona's users list knows it ("Redirect to flow \"<name>\"").
    static QString shownDescription(TKD::UiContext& ctx, const std::optional<TKL::Ivr::IvrPreset>& preset);
    // The kind's icon ("assets/img/<name>.svg"); empty for an unknown kind.
    static QString iconName(const std::optional<TKL::Ivr::IvrPreset>& preset);

    QLabel* caption() const { return m_caption; }
    QWidget* icon() const { return m_icon; }
    QWidget* chevron() const { return m_chevron; }
    QWidget* description() const { return m_description; }

private:
    QLabel* m_caption;
    QWidget* m_icon;
    QWidget* m_chevron = nullptr;
    QWidget* m_description;
};

} // namespace Tallik::CallFlow
