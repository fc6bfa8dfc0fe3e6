#pragma once
// Tallik::Widgets::ConfirmedActionButton: runs an action (copying a text) and then shows a green
// check mark for 2 s before it returns to its icon; clicks while confirmed do nothing. Round: a
// filled circle of the given size around the icon; else the bare icon. The looks cross-fade in
// 800 ms.
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include "TKD/Scheduler.h"

#include <QColor>
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

struct ConfirmedActionOptions {
    double size = 36;
    double iconWidth = 20;
    double iconHeight = 20;
    std::function<void()> onClick;
    QColor backgroundColor = QColor::fromRgba(KitColors::lightAccent);
    QColor iconColor = QColor::fromRgba(KitColors::darkText);
    QString icon = QStringLiteral("assets/img/copy.svg");
    QColor confirmedBackgroundColor = QColor::fromRgba(KitColors::greenFill);
    QColor confirmedIconColor = QColor::fromRgba(KitColors::green);
    QString confirmedIcon = QStringLiteral("assets/img/check.svg");
    QString tooltip = QStringLiteral("Copy to clipboard");
    bool round = true;
};

class ConfirmedActionButton : public TappableWidget {
public:
    static constexpr int kConfirmedMs = 2000;
    static constexpr int kFadeMs = 800;

    ConfirmedActionButton(TKD::UiContext& ctx, ConfirmedActionOptions options, QWidget* parent = nullptr);
    ~ConfirmedActionButton() override;

    bool isConfirmed() const { return m_confirmed; }
    // 0: the normal look alone, 1: the confirmed look alone.
    double fade() const { return m_fade.value(); }
    const ConfirmedActionOptions& options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void clicked();
    void paintLook(QPainter& p, bool confirmed, double opacity);

    TKD::UiContext& m_ctx;
    TKD::Scheduler& m_scheduler;
    ConfirmedActionOptions m_options;
    KitAnimation m_fade;
    bool m_confirmed = false;
    TKD::Scheduler::Id m_timer = 0;
};

} // namespace Tallik::Widgets
