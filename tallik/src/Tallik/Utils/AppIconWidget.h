#pragma once
// Tallik::Utils::AppIconWidget: one application icon at 24 x 24; an empty box until it arrives.
#include <QImage>
#include <QWidget>

#include <memory>

namespace Tallik::Utils {

class AppIcon;

class AppIconWidget : public QWidget {
public:
    explicit AppIconWidget(std::shared_ptr<AppIcon> icon, QWidget* parent = nullptr);
    ~AppIconWidget() override;

    // Shows another icon.
    void setIcon(std::shared_ptr<AppIcon> icon);
    const std::shared_ptr<AppIcon>& icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<AppIcon> m_icon;
    // The icon's picture filtered down to the box at the last paint's pixel ratio.
    QImage m_scaled;
    qint64 m_scaledFrom = 0;
};

} // namespace Tallik::Utils
