#pragma once
// Tallik::ProfileCards::UserGeneratedContentDraggablePlaceholder: what stays in the place of a
// dragged card: a light grey box with rounded corners around an unseen copy of the card, which
// keeps the card's size. Owned by the card layout; UI thread only.
#include <QWidget>

namespace Tallik::ProfileCards {

class UserGeneratedContentDraggablePlaceholder : public QWidget {
public:
    static constexpr int kRadius = 8;

    // card: the copy that keeps the size; it becomes a child and is drawn fully transparent.
    explicit UserGeneratedContentDraggablePlaceholder(QWidget* card, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace Tallik::ProfileCards
