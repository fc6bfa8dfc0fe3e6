#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"

#include "TKD/UiContext.h"
#include "Tallik/Contacts/ContactCardItemContainer.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"
#include "Tallik/Widgets/ContextMenu.h"
#include "Tallik/Widgets/Link.h"

#include <QPointer>

#include <algorithm>

namespace Tallik::ProfileCards {

using namespace Widgets;
using A = UserGeneratedContentAlignment;

UserGeneratedContentLayout::Placed UserGeneratedContentLayout::place(const std::vector<QSize>& sizes,
                                                                     const std::vector<bool>& half)
{
    Placed out;
    int y = 0, r = 0, x = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const QSize s = sizes[i];
        if (!half[i]) {
            if (x != 0) {
                y += r + kSpacing;
                r = 0;
                x = 0;
            }
            out.offsets.emplace_back(0, y);
            y += s.height() + kSpacing;
        } else if (x != 0) {
            out.offsets.emplace_back(x, y);
            r = std::max(r, s.height());
            y += r + kSpacing;
            r = 0;
            x = 0;
        } else {
            out.offsets.emplace_back(0, y);
            r = s.height();
            x = s.width() + kSpacing;
        }
    }
    // An open half row at the end has no gap after it yet.
    out.height = std::max(0, x != 0 ? y + r : y - kSpacing);
    return out;
}

std::vector<QString> UserGeneratedContentLayout::menuTexts(const UserGeneratedContent& card)
{
    std::vector<QString> out;
    if (card.checkFlag(UserGeneratedContent::placeholder)) return out;
    out.emplace_back(card.isHalf() ? "Change width to 100%" : "Change width to 50%");
    if (card.checkFlag(UserGeneratedContent::deletable)) out.emplace_back("Delete");
    return out;
}

UserGeneratedContentLayout::UserGeneratedContentLayout(TKD::UiContext& ctx,
                                                       std::shared_ptr<UserGeneratedContentController> controller,
                                                       std::shared_ptr<UGCPageViewContext> context, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_controller(std::move(controller)), m_context(std::move(context))
{
    setObjectName("ugcLayout");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QPointer<UserGeneratedContentLayout> self(this);
    m_listener = m_controller->addListener([self] {
        if (self && self->m_controller->contents() != self->m_shown) self->rebuild();
    });
    rebuild();
}

UserGeneratedContentLayout::~UserGeneratedContentLayout()
{
    m_controller->removeListener(m_listener);
}

void UserGeneratedContentLayout::rebuild()
{
    for (QWidget* w : m_cards) {
        w->hide();
        w->deleteLater();
    }
    m_cards.clear();
    m_shown = m_controller->contents();
    const int w = std::max(width(), 200);
    const bool editable = m_controller->accessMode() == UserGeneratedContentAccessMode::readWrite;
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const auto& card = *m_shown[i];
        const int cardWidth = card.isHalf() ? (w - kSpacing) / 2 : w;
        QWidget* view = UserGeneratedContentViews::build(m_ctx, card, cardWidth);
        QWidget* slot = card.checkFlag(UserGeneratedContent::placeholder)
                            ? view
                            : new Contacts::ContactCardItemContainer(false, view);
        slot->setParent(this);
        const int index = static_cast<int>(i);
        QPointer<UserGeneratedContentLayout> self(this);
        if (editable && !card.checkFlag(UserGeneratedContent::placeholder)) {
            Link::Options link;
            link.onContextMenu = [self, index](QPointF global) {
                if (self) self->showMenu(index, global.toPoint());
            };
            Link::attach(slot, std::move(link));
        } else if (editable && card.kind() == UserGeneratedContent::Kind::newCard) {
            Link::Options link;
            link.onTap = [self, index] {
                if (self) self->tapCard(index);
            };
            Link::attach(slot, std::move(link));
        }
        slot->show();
        m_cards.push_back(slot);
    }
    relayout(width(), true);
    updateGeometry();
}

UserGeneratedContentLayout::Placed UserGeneratedContentLayout::relayout(int width, bool apply) const
{
    std::vector<QSize> sizes;
    std::vector<bool> half;
    const int w = std::max(width, 1);
    const int halfWidth = (w - kSpacing) / 2;
    int pending = 0;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const auto& card = *m_shown[i];
        const bool isHalf = card.isHalf();
        const int cw = isHalf ? halfWidth : w;
        int h = m_cards[i]->heightForWidth(cw);
        if (h < 0) h = m_cards[i]->sizeHint().height();
        if (isHalf) h = std::min(h, halfWidth);
        if (card.checkFlag(UserGeneratedContent::placeholder) && pending) h = pending;
        if (!card.checkFlag(UserGeneratedContent::placeholder) && isHalf) pending = pending ? 0 : h;
        if (!isHalf) pending = 0;
        sizes.emplace_back(cw, h);
        half.push_back(isHalf);
    }
    // A placeholder that opens a row takes the height of the card after it.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        if (m_shown[i]->checkFlag(UserGeneratedContent::placeholder) && half[i] && half[i + 1])
            sizes[i].setHeight(sizes[i + 1].height());
    Placed placed = place(sizes, half);
    if (apply)
        for (size_t i = 0; i < m_cards.size(); ++i) m_cards[i]->setGeometry(QRect(placed.offsets[i], sizes[i]));
    return placed;
}

int UserGeneratedContentLayout::heightForWidth(int width) const
{
    return relayout(width, false).height;
}

QSize UserGeneratedContentLayout::sizeHint() const
{
    return {400, heightForWidth(std::max(width(), 400))};
}

void UserGeneratedContentLayout::resizeEvent(QResizeEvent*)
{
    relayout(width(), true);
}

void UserGeneratedContentLayout::tapCard(int index)
{
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
    const auto card = m_shown[index];
    if (card->kind() != UserGeneratedContent::Kind::newCard || index >= static_cast<int>(m_cards.size())) return;
    std::weak_ptr<UserGeneratedContentController> weak = m_controller;
    UGCAddContentButton::choose(
        m_context, m_cards[index], card->alignment(),
        [weak, index](UserGeneratedContent::Ptr c) {
            if (auto controller = weak.lock()) controller->updateUserGeneratedContent(std::move(c), index);
        },
        card->contact());
}

void UserGeneratedContentLayout::showMenu(int index, QPoint globalPos)
{
    if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
    const auto card = m_shown[index];
    std::weak_ptr<UserGeneratedContentController> weak = m_controller;
    std::vector<CMItem> items;
    if (card->checkFlag(UserGeneratedContent::editable) && card->kind() == UserGeneratedContent::Kind::memo &&
        m_context) {
        auto context = m_context;
        items.emplace_back(
            "Edit panel",
            [context, card, weak, index] {
                UGCAddContentButton::edit(context, card, [weak, index](std::optional<UserGeneratedContent::Ptr> d) {
                    auto c = weak.lock();
                    if (!c) return;
                    if (d)
                        c->updateUserGeneratedContent(*d, index);
                    else
                        c->deleteUserGeneratedContent(index);
                });
            },
            "assets/img/pencil.svg");
    }
    for (const QString& text : menuTexts(*card)) {
        if (text == "Delete")
            items.emplace_back(
                text,
                [weak, index] {
                    if (auto c = weak.lock()) c->deleteUserGeneratedContent(index);
                },
                "assets/img/trash.svg", MIState::enabled, MIStyle::destructive);
        else
            items.emplace_back(
                text,
                [weak, card, index] {
                    if (auto c = weak.lock())
                        c->updateUserGeneratedContent(card->updateAlignment(card->isHalf() ? A::fullWidth
                                                                                           : A::halfWidth),
                                                      index);
                },
                "assets/img/arrow-right-left.svg");
    }
    if (items.empty() || !window()) return;
    ContextMenu::showAt(m_ctx, std::move(items), window()->mapFromGlobal(QPointF(globalPos)));
}

} // namespace Tallik::ProfileCards
