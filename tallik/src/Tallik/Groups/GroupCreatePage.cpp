#include "Tallik/Groups/GroupCreatePage.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupTap.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/KitLineEdit.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Groups {

using namespace Widgets;

namespace {

QLineEdit* field(QWidget* parent, const QString& hint, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setFont(KitFont::regular(15));
    e->setMinimumHeight(40);
    return e;
}

} // namespace

void GroupCreatePage::create(const QString& name, const QString& bio)
{
    if (!isValidName(name)) return;
    GroupInviteController::of(m_ctx).createGroup(name.trimmed(), std::nullopt, bio.trimmed(), {});
}

QWidget* GroupCreatePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName("groupCreateView");
    view->setMaximumWidth(450);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    column->addWidget(KitLabel::make("Group name", KitFont::semibold(13), QColor::fromRgba(KitColors::grey)));
    QLineEdit* name = field(view, "Name", "groupCreateName");
    column->addWidget(name);
    column->addWidget(KitLabel::make("Description", KitFont::semibold(13), QColor::fromRgba(KitColors::grey)));
    QLineEdit* bio = field(view, "Description", "groupCreateBio");
    column->addWidget(bio);
    QPointer<QLineEdit> n(name), b(bio);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    column->addWidget(GroupTap::primary("Create group", true, [this, weak, n, b] {
        if (weak.lock() && n && b) create(n->text(), b->text());
    }));
    column->addStretch();
    return view;
}

} // namespace Tallik::Groups
