#include "Tallik/ESign/DBSSelectSignersScreen.h"

#include "Tallik/ESign/ElevatedContainer.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Controls/RadioBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::ESign {

using namespace Widgets;

void DBSSelectSignersScreen::select(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                                    Callback callback)
{
    select(ctx, chat ? chat->members() : SignDialog::Members{}, std::move(callback));
}

void DBSSelectSignersScreen::select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback)
{
    if (current(ctx)) return;
    auto* screen = new DBSSelectSignersScreen(ctx, std::move(members), std::move(callback));
    DialogWidgetOptions o;
    o.customTitle = new QWidget; // the screen draws its own title row
    o.customTitle->setFixedHeight(0);
    SignDialog::show(ctx, screen, QString(), o);
}

DBSSelectSignersScreen* DBSSelectSignersScreen::current(TKD::UiContext& ctx)
{
    return SignDialog::current<DBSSelectSignersScreen>(ctx);
}

void DBSSelectSignersScreen::close(TKD::UiContext& ctx)
{
    SignDialog::close<DBSSelectSignersScreen>(ctx);
}

DBSSelectSignersScreen::DBSSelectSignersScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback)
    : m_ctx(ctx), m_callback(std::move(callback))
{
    setObjectName("dbsSelectSigners");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 0, 16, 12);
    v->setSpacing(10);
    QPointer<DBSSelectSignersScreen> self(this);
    m_title = SignDialog::applyTitle(ctx, "Select signers", [&ctx, self] {
        if (self) SignDialog::close(ctx, self.data());
    });
    v->addWidget(m_title.row);
    m_column = SignDialog::addMemberColumn(ctx, v, std::move(members), 6, [self](const QString& text) {
        if (self) self->setSearchText(text);
    });
    refreshTitle();
    rebuildRows();
}

void DBSSelectSignersScreen::setSearchText(const QString& text)
{
    SignDialog::search(m_column, text);
    rebuildRows();
}

void DBSSelectSignersScreen::toggle(uint64_t userId)
{
    m_selection.toggle(userId);
    if (auto it = m_marks.find(userId); it != m_marks.end() && it->second)
        it->second->setChecked(m_selection.contains(userId));
    refreshTitle();
}

void DBSSelectSignersScreen::returnResult()
{
    if (m_selection.empty()) return;
    Callback callback = m_callback;
    const auto result = m_selection.result();
    SignDialog::close(m_ctx, this);
    if (callback) callback(result);
}

void DBSSelectSignersScreen::refreshTitle()
{
    QPointer<DBSSelectSignersScreen> self(this);
    SignDialog::setApply(
        m_ctx, m_title, !m_selection.empty(),
        [self] {
            if (self) self->returnResult();
        },
        "dbsSignersApply");
}

void DBSSelectSignersScreen::rebuildRows()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DBSSelectSignersScreen> self(this);
    SignDialog::clearRows(m_column, "dbsSignersNone");
    m_marks.clear();
    for (const auto& m : m_column.shown) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        h->addWidget(Avatar::fill(ctx, 32, AvatarType::Tallik, QString(), 32, 16, m.name));
        h->addWidget(SignDialog::memberName(m.name), 1);
        auto* mark = RadioBox::build(m_selection.contains(m.uid));
        m_marks[m.uid] = mark;
        h->addWidget(mark);
        const uint64_t uid = m.uid;
        auto* tap = new Widgets::TapBox(ElevatedContainer::build(row), [self, uid] {
            if (self) self->toggle(uid);
        });
        tap->setObjectName("dbsSigner");
        tap->setProperty("uid", QVariant::fromValue<qulonglong>(uid));
        m_column.rows->addWidget(tap);
    }
    m_column.rows->addStretch();
}

} // namespace Tallik::ESign
