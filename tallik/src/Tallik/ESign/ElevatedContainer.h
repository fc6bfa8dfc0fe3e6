#pragma once
// Tallik::ESign::ElevatedContainer: a raised white card around one child: corner radius 8, inner
// margin 16 left and right and 10 top and bottom, a light two-layer shadow.
#include <QWidget>

namespace Tallik::ESign {

class ElevatedContainer : public QWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kShadow = 3; // room kept around the card for its shadow

    static ElevatedContainer* build(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    explicit ElevatedContainer(QWidget* parent) : QWidget(parent) {}
};

} // namespace Tallik::ESign
