/*
 * Shows the member picker as a single dialog per UI context and reports the choice through a
 * callback. select() builds the screen and hands it to SignDialog, typing leads to
 * setSearchText(), which filters the members and rebuilds the rows, and a tapped row or the back
 * button ends in returnSelected(). A dialog removed in another way, such as by close(), goes
 * without calling back.
 */
#include "Tallik/ESign/SelectChatMemberScreen.h"

#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::ESign {

using namespace Widgets;

void SelectChatMemberScreen::select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback,
                                    const QString& role)
{
    // A second call drops its members and its callback unheard; the open dialog keeps its own.
    if (current(ctx)) return;
    auto* screen = new SelectChatMemberScreen(ctx, std::move(members), std::move(callback), role);
    DialogWidgetOptions o;
    // The screen lays out its own title row, so the dialog's title is replaced by a widget of no
    // height.
    o.customTitle = new QWidget;
    o.customTitle->setFixedHeight(0);
    SignDialog::show(ctx, screen, QString(), o);
}

SelectChatMemberScreen* SelectChatMemberScreen::current(TKD::UiContext& ctx)
{
    return SignDialog::current<SelectChatMemberScreen>(ctx);
}

void SelectChatMemberScreen::close(TKD::UiContext& ctx)
{
    SignDialog::close<SelectChatMemberScreen>(ctx);
}

SelectChatMemberScreen::SelectChatMemberScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback,
                                               const QString& role)
    : m_ctx(ctx), m_callback(std::move(callback))
{
    setObjectName("dbsSelectMember");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 0, 16, 12);
    v->setSpacing(10);
    // The lambdas hold a guarded pointer, so a call that comes after the screen's deletion does
    // nothing.
    QPointer<SelectChatMemberScreen> self(this);
    auto* back = Button::roundBack(ctx, [self] {
        if (self) self->returnSelected(std::nullopt);
    });
    back->setObjectName("dbsMemberBack");
    v->addWidget(SignDialog::titleRow(back, "Select " + role, Button::roundPlaceholder()));
    m_column = SignDialog::addMemberColumn(ctx, v, std::move(members), 0, [self](const QString& text) {
        if (self) self->setSearchText(text);
    });
    // addMemberColumn() leaves the column without rows; they are first made here, once m_column is
    // set.
    rebuild();
}

void SelectChatMemberScreen::setSearchText(const QString& text)
{
    SignDialog::search(m_column, text);
    rebuild();
}

void SelectChatMemberScreen::returnSelected(const std::optional<TKD::Zaz::ZazChatUser>& member)
{
    // The callback and the answer are copied first, because closing may delete this screen with
    // m_callback and the row whose lambda holds member. Closing before the call lets the callback
    // open the picker again, which select() refuses while one is shown.
    Callback callback = m_callback;
    const auto answer = member;
    SignDialog::close(m_ctx, this);
    if (callback) callback(answer);
}

void SelectChatMemberScreen::rebuild()
{
    SignDialog::clearRows(m_column, "dbsMembersNone");
    QPointer<SelectChatMemberScreen> self(this);
    for (const auto& m : m_column.shown) {
        auto* row = new QWidget;
        auto* v = new QVBoxLayout(row);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 8, 0, 8);
        h->setSpacing(12);
        h->addWidget(Avatar::fill(m_ctx, 40, AvatarType::Tallik, QString(), 40, 20, m.name));
        h->addWidget(SignDialog::memberName(m.name), 1);
        v->addLayout(h);
        // The divider leaves the avatar column free.
        auto* line = new QWidget;
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::paleDivider));
        line->setPalette(pal);
        auto* lh = new QHBoxLayout;
        // 52 is the 40 wide avatar plus the 12 of spacing in the row above.
        lh->setContentsMargins(52, 0, 0, 0);
        lh->addWidget(line);
        v->addLayout(lh);
        // A copy, since the next search replaces m_column.shown and a reference into it would
        // dangle.
        const auto member = m;
        auto* tap = new Widgets::TapBox(row, [self, member] {
            if (self) self->returnSelected(member);
        });
        tap->setObjectName("dbsMember");
        m_column.rows->addWidget(tap);
    }
    // Takes the spare height, so that a few rows stay at the top.
    m_column.rows->addStretch();
}

} // namespace Tallik::ESign
