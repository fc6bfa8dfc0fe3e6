#pragma once
// Tallik::Groups::GroupNotSelectedView: the view of the Groups tab's home page: the placeholder of
// an empty selection, "Group not selected" over "Select group to see more info".
#include <QWidget>

namespace Tallik::Groups {

class GroupNotSelectedView : public QWidget {
public:
    explicit GroupNotSelectedView(QWidget* parent = nullptr);
};

} // namespace Tallik::Groups
