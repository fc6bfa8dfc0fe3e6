#pragma once
// Tallik::Meetings::DialChevron: the bold down chevron of "Or Dial by phone ", turned half a turn
// while the dial section is expanded; a change of state turns it over 250 ms.
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace Tallik::Meetings {

class DialChevron : public QWidget {
public:
    static constexpr int kTurnMs = 250;

    // The chevron starts turned as fromExpanded says and turns to expanded once shown.
    DialChevron(const QPixmap& chevron, bool fromExpanded, bool expanded, QWidget* parent = nullptr);

    // Turns to expanded from where it stands (at once while not shown).
    void setExpanded(bool expanded);
    // The current turn in degrees (0 down, 180 up).
    qreal angle() const { return m_angle; }
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap m_chevron;
    qreal m_angle;
    qreal m_target;
    QVariantAnimation m_turn;
};

} // namespace Tallik::Meetings
