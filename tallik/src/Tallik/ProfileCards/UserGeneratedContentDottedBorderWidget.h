#pragma once
// Tallik::ProfileCards::UserGeneratedContentDottedBorderWidget: a dotted border around its
// children: dashes of 3 with gaps of 3 in light grey (#D7D8DB), corners of 8, set in by 0.5 on
// every side. Its size hint is a square of the given side.
#include <QWidget>

namespace Tallik::ProfileCards {

class UserGeneratedContentDottedBorderWidget : public QWidget {
public:
    static constexpr QRgb kColor = 0xFFD7D8DB;

    explicit UserGeneratedContentDottedBorderWidget(int side, QWidget* parent = nullptr)
        : QWidget(parent), m_side(side)
    {}
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_side;
};

} // namespace Tallik::ProfileCards
