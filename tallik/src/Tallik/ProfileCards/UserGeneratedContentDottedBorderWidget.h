#pragma once
// Tallik::ProfileCards::UserGeneratedContentDottedBorderWidget: a dotted border around a child:
// dashes 3 px long with gaps of 3, light grey, corners of 8, set in by half a pixel. The new-card
// placeholder's view is a "+" in one. UI thread only.
#include <QRgb>
#include <QWidget>

namespace Tallik::ProfileCards {

class UserGeneratedContentDottedBorderWidget : public QWidget {
public:
    static constexpr int kDash = 3;
    static constexpr int kGap = 3;
    static constexpr int kRadius = 8;
    static constexpr double kInset = 0.5;
    static constexpr QRgb kColor = 0xFFD7D8DB;

    // child: laid out inside the border (may be none), filling it unless an alignment is given.
    explicit UserGeneratedContentDottedBorderWidget(QWidget* child, Qt::Alignment alignment = {},
                                                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace Tallik::ProfileCards
