#include "Tallik/ESign/DBSSelectTemplateSignersScreen.h"

#include "Tallik/ESign/ElevatedContainer.h"
#include "Tallik/ESign/SelectChatMemberScreen.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::ESign {

using namespace Widgets;

void DBSSelectTemplateSignersScreen::select(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                                            Callback callback, const QStringList& roleNames,
                                            std::optional<Roles> preAssignedRoles)
{
    select(ctx, chat ? chat->members() : SignDialog::Members{}, std::move(callback), roleNames,
           std::move(preAssignedRoles));
}

void DBSSelectTemplateSignersScreen::select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback,
                                            const QStringList& roleNames, std::optional<Roles> preAssignedRoles)
{
    if (current(ctx)) return;
    auto* screen = new DBSSelectTemplateSignersScreen(ctx, std::move(members), std::move(callback), roleNames,
                                                      std::move(preAssignedRoles));
    DialogWidgetOptions o;
    o.customTitle = new QWidget;
    o.customTitle->setFixedHeight(0);
    SignDialog::show(ctx, screen, QString(), o);
}

DBSSelectTemplateSignersScreen* DBSSelectTemplateSignersScreen::current(TKD::UiContext& ctx)
{
    return SignDialog::current<DBSSelectTemplateSignersScreen>(ctx);
}

void DBSSelectTemplateSignersScreen::close(TKD::UiContext& ctx)
{
    SignDialog::close<DBSSelectTemplateSignersScreen>(ctx);
}

DBSSelectTemplateSignersScreen::DBSSelectTemplateSignersScreen(TKD::UiContext& ctx, SignDialog::Members members,
                                                               Callback callback, QStringList roleNames,
                                                               std::optional<Roles> preAssignedRoles)
    : m_ctx(ctx), m_members(std::move(members)), m_callback(std::move(callback)), m_roleNames(std::move(roleNames))
{
    setObjectName("dbsTemplateSigners");
    if (preAssignedRoles) {
        m_roles = std::move(*preAssignedRoles);
    } else {
        for (const QString& r : m_roleNames)
            if (std::none_of(m_roles.begin(), m_roles.end(), [&](const auto& e) { return e.first == r; }))
                m_roles.emplace_back(r, std::nullopt);
    }
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 0, 16, 12);
    m_column->setSpacing(10);
    build();
}

TemplateRoles DBSSelectTemplateSignersScreen::assigned() const
{
    std::vector<QString> names;
    for (const auto& e : m_roles) names.push_back(e.first);
    TemplateRoles roles(std::move(names));
    for (const auto& [role, member] : m_roles)
        if (member) roles.assign(role, member->uid);
    return roles;
}

bool DBSSelectTemplateSignersScreen::complete() const
{
    return assigned().complete();
}

void DBSSelectTemplateSignersScreen::clearRole(const QString& role)
{
    for (auto& e : m_roles)
        if (e.first == role) e.second.reset();
    fillBox(role);
    refreshTitle();
}

void DBSSelectTemplateSignersScreen::pickFor(const QString& role)
{
    TKD::UiContext& ctx = m_ctx;
    const SignDialog::Members members = m_members;
    const Callback callback = m_callback;
    const QStringList roleNames = m_roleNames;
    const Roles roles = m_roles;
    // The picker's dialog takes this one's place; its answer brings this screen back.
    SelectChatMemberScreen::select(
        ctx, members,
        [&ctx, members, callback, roleNames, roles, role](const std::optional<TKD::Zaz::ZazChatUser>& member) {
            Roles updated = roles;
            for (auto& e : updated)
                if (e.first == role) e.second = member;
            select(ctx, members, callback, roleNames, updated);
        },
        role);
}

void DBSSelectTemplateSignersScreen::returnResult()
{
    const SignersSelection::Signers result = assigned().result();
    if (result.empty()) return;
    Callback callback = m_callback;
    SignDialog::close(m_ctx, this);
    if (callback) callback(result);
}

void DBSSelectTemplateSignersScreen::refreshTitle()
{
    QPointer<DBSSelectTemplateSignersScreen> self(this);
    SignDialog::setApply(
        m_ctx, m_title, complete(),
        [self] {
            if (self) self->returnResult();
        },
        "dbsTemplateSignersApply");
}

void DBSSelectTemplateSignersScreen::fillBox(const QString& role)
{
    auto box = m_boxes.find(role);
    if (box == m_boxes.end()) return;
    QHBoxLayout* bh = box->second;
    clearLayout(bh);
    const auto entry = std::find_if(m_roles.begin(), m_roles.end(), [&](const auto& e) { return e.first == role; });
    if (entry == m_roles.end() || !entry->second) {
        bh->addWidget(KitLabel::make("Click to select who will sign as '" + role + "'", KitFont::regular(13),
                                     QColor::fromRgba(KitColors::grey)),
                      1);
        return;
    }
    const TKD::Zaz::ZazChatUser& member = *entry->second;
    bh->addWidget(Avatar::fill(m_ctx, 20, AvatarType::Tallik, QString(), 20, 10, member.name));
    bh->addWidget(KitLabel::make(member.name, KitFont::regular(14), QColor::fromRgba(KitColors::darkText)), 1);
    QPointer<DBSSelectTemplateSignersScreen> self(this);
    auto* clear = new Widgets::TapBox(new AssetIcon(m_ctx, "assets/img/close.svg", {16, 16}), [self, role] {
        if (self) self->clearRole(role);
    });
    clear->setObjectName("dbsRoleClear");
    bh->addWidget(clear);
}

void DBSSelectTemplateSignersScreen::build()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DBSSelectTemplateSignersScreen> self(this);
    m_title = SignDialog::applyTitle(ctx, "Select signers", [&ctx, self] {
        if (self) SignDialog::close(ctx, self.data());
    });
    m_column->addWidget(m_title.row);
    refreshTitle();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* cards = new QWidget;
    auto* v = new QVBoxLayout(cards);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    for (const auto& [role, member] : m_roles) {
        auto* body = new QWidget;
        auto* bv = new QVBoxLayout(body);
        bv->setContentsMargins(0, 0, 0, 0);
        bv->setSpacing(8);
        auto* head = new QHBoxLayout;
        head->addWidget(KitLabel::make(role, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)), 1);
        head->addWidget(new AssetIcon(ctx, "assets/img/chevron-right.svg", {20, 20}));
        bv->addLayout(head);
        auto* box = new QWidget;
        box->setObjectName("dbsRoleBox");
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::lightGreyFill));
        box->setPalette(pal);
        auto* bh = new QHBoxLayout(box);
        bh->setContentsMargins(10, 8, 10, 8);
        bh->setSpacing(8);
        m_boxes[role] = bh;
        fillBox(role);
        bv->addWidget(box);
        const QString r = role;
        auto* tap = new Widgets::TapBox(ElevatedContainer::build(body), [self, r] {
            if (self) self->pickFor(r);
        });
        tap->setObjectName("dbsRole");
        v->addWidget(tap);
    }
    v->addStretch();
    scroll->setWidget(cards);
    cards->setAutoFillBackground(false); // setWidget turned it on
    m_column->addWidget(scroll, 1);
}

} // namespace Tallik::ESign
