#include "Tallik/ProfileCards/UserGeneratedContentViews.h"

#include "TKD/Zaz/ZazContact.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Contacts/CntList.h"
#include "TKL/Payment/CurrencyInputFormatter.h"
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"
#include "Tallik/ProfileCards/PayMeFlow.h"
#include "Tallik/ProfileCards/UGCPageListenerBuilder.h"
#include "Tallik/ProfileCards/UgcCoverPicture.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/ProfileCards/UserGeneratedContentDottedBorderWidget.h"
#include "Tallik/ProfileCards/UserGeneratedContentPageView.h"
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"
#include "Tallik/ProfileCards/UgcFileOpener.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Tallik::ProfileCards::UserGeneratedContentViews {

using namespace Widgets;
using Kind = UserGeneratedContent::Kind;
using Common = UserGeneratedContentCommonWidgets;

namespace {

constexpr int kInset = 12;

// The new-card placeholder: as high as it is wide unless its row gives it the height of the card
// beside it.
class NewCardBox : public UserGeneratedContentDottedBorderWidget {
public:
    NewCardBox(QWidget* plus, int side) : UserGeneratedContentDottedBorderWidget(plus, Qt::AlignCenter), m_side(side) {}
    QSize sizeHint() const override { return {m_side, m_side}; }

private:
    int m_side;
};

// The pay-me card's button: the dollar sign and the label centred on a tinted ground.
class PayButton : public TappableWidget {
public:
    PayButton(TKD::UiContext& ctx, const QString& label, std::function<void()> onTap) : TappableWidget(std::move(onTap))
    {
        setObjectName("ugcPay");
        setMinimumHeight(36);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(5);
        row->addStretch(1);
        row->addWidget(new AssetIcon(ctx, "assets/img/dollar-sign.svg", {20, 20}), 0, Qt::AlignVCenter);
        auto* text = KitLabel::make(label, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
        text->setObjectName("ugcPayMe");
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::lightAccent));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

QLabel* line(const QString& text, int size, QRgb color, const QString& name, bool wrap = false)
{
    auto* l = KitLabel::make(text, KitFont::regular(size), QColor::fromRgba(color));
    l->setObjectName(name);
    l->setWordWrap(wrap);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString payLabel(const UserGeneratedContentPayMeValue& v)
{
    return v.label && !v.label->isEmpty() ? *v.label : QStringLiteral("Pay me");
}

// Rows of which the first `collapsed` show until "Show more"; "Hide" collapses them again.
class ExpandableRows : public QWidget {
public:
    using Row = std::function<QWidget*(int index)>;
    ExpandableRows(int count, int collapsed, Row row, bool interactive, QString more,
                   std::shared_ptr<CardState> state, bool dragging)
        : m_count(count),
          m_collapsed(collapsed),
          m_row(std::move(row)),
          m_interactive(interactive),
          m_more(std::move(more)),
          m_state(std::move(state)),
          m_expanded(m_state && m_state->expanded && !dragging)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(6);
        fill();
    }

private:
    void fill()
    {
        while (QLayoutItem* item = m_column->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        const int shown = m_expanded ? m_count : std::min(m_count, m_collapsed);
        // Shown at once: the rows come while the card is on screen.
        for (int i = 0; i < shown; ++i) {
            QWidget* row = m_row(i);
            m_column->addWidget(row);
            row->show();
        }
        if (m_count > m_collapsed) {
            QPointer<ExpandableRows> self(this);
            std::function<void()> toggle;
            if (m_interactive)
                toggle = [self] {
                    if (!self) return;
                    self->m_expanded = !self->m_expanded;
                    if (self->m_state) self->m_state->expanded = self->m_expanded;
                    self->fill();
                };
            QWidget* button = Common::buildExpandCollapseButton(toggle, m_expanded ? "Hide" : m_more);
            m_column->addWidget(button, 0, Qt::AlignHCenter);
            button->show();
        }
        updateGeometry();
    }

    int m_count, m_collapsed;
    Row m_row;
    bool m_interactive;
    QString m_more;
    std::shared_ptr<CardState> m_state;
    bool m_expanded;
    QVBoxLayout* m_column;
};

// A memo that shows six lines, the last cut with an ellipsis, until "Read more"; expanded, at most
// kExpandedMemoLines.
class ExpandableMemo : public QWidget {
public:
    ExpandableMemo(const QString& memo, int width, bool interactive, std::shared_ptr<CardState> state, bool dragging)
        : m_memo(memo),
          m_interactive(interactive),
          m_width(std::max(1, width - 2 * kInset)),
          m_state(std::move(state)),
          m_expanded(m_state && m_state->expanded && !dragging)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(2);
        m_text = line(QString(), 14, KitColors::grey, "ugcMemo");
        m_column->addWidget(m_text);
        m_overflows = memoLines(memo, m_text->font(), m_width, kCollapsedMemoLines).cut;
        fill();
    }
    bool overflows() const { return m_overflows; }

private:
    void fill()
    {
        if (m_button) {
            m_button->hide();
            m_button->deleteLater();
            m_button = nullptr;
        }
        m_text->setText(
            memoLines(m_memo, m_text->font(), m_width, m_expanded ? kExpandedMemoLines : kCollapsedMemoLines)
                .lines.join('\n'));
        if (!overflows()) return;
        QPointer<ExpandableMemo> self(this);
        std::function<void()> toggle;
        if (m_interactive)
            toggle = [self] {
                if (!self) return;
                self->m_expanded = !self->m_expanded;
                if (self->m_state) self->m_state->expanded = self->m_expanded;
                self->fill();
            };
        m_button = Common::buildExpandCollapseButton(toggle, m_expanded ? "Hide" : "Read more");
        m_column->addWidget(m_button, 0, Qt::AlignHCenter);
        m_button->show();
        updateGeometry();
    }

    QString m_memo;
    bool m_interactive;
    QVBoxLayout* m_column;
    QLabel* m_text;
    QWidget* m_button = nullptr;
    int m_width;
    bool m_overflows = false;
    std::shared_ptr<CardState> m_state;
    bool m_expanded;
};

// One item per tile: listed one under the other, or paged.
QWidget* tiles(TKD::UiContext& ctx, int count, bool listAll, int tile, bool interactive,
               std::function<QWidget*(int)> item, const std::shared_ptr<CardState>& state)
{
    if (count == 1) return item(0);
    if (!listAll) {
        auto* pager = new UserGeneratedContentPageView(ctx, count, kInset, tile, interactive,
                                                       [item](int i) { return item(i); });
        if (state) {
            // The pager opens on the page it last showed and keeps track of it.
            pager->setPosition(std::clamp(state->page, 0, count - 1));
            Widgets::PageController& pages = pager->controller();
            pages.addListener([state, &pages] { state->page = UGCPageListenerBuilder::roundedPage(pages); });
        }
        return pager;
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kInset);
    // Each item sits in a slot one tile high whose last kInset are the gap to the next; the last
    // slot has no gap, so its item is the whole tile.
    for (int i = 0; i < count; ++i) {
        QWidget* w = item(i);
        w->setFixedHeight(i + 1 < count ? tile - kInset : tile);
        column->addWidget(w);
    }
    return box;
}

QWidget* pictureTile(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& f, bool half, bool interactive)
{
    auto* box = new UgcCoverPicture(half ? 4 : 8);
    box->setObjectName("ugcPictureTile");
    auto* centre = new QVBoxLayout(box);
    const int icon = half ? 48 : 64;
    centre->addWidget(new AssetIcon(ctx, "assets/img/picture.svg", {icon, icon}, QColor(Qt::white)), 0,
                      Qt::AlignCenter);
    box->loadStored(ctx, f);
    if (interactive) {
        Link::Options link;
        // Fetched even when the card goes meanwhile, but then left unopened.
        QPointer<QWidget> tile(box);
        link.onTap = [&ctx, f, tile] {
            UgcFileOpener::open(ctx, f, UgcFileOpener::Kind::picture, nullptr, nullptr,
                                [tile] { return !tile.isNull(); });
        };
        Link::attach(box, std::move(link));
    }
    return box;
}

constexpr int kCaptionLine = 20;
constexpr int kButtonBottom = 2;  // the card's inset under a Show more / Read more / Hide
constexpr int kNumbersInset = 16; // top and bottom of a full-width numbers card

// w with the card's side inset.
QWidget* padded(QWidget* w)
{
    auto* box = new QWidget;
    box->setObjectName("ugcInset");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->addWidget(w);
    return box;
}
constexpr int kRowHeight = 30;
constexpr int kRowGap = 6;

bool hasCaption(const UserGeneratedContent& card)
{
    switch (card.kind()) {
    case UserGeneratedContent::Kind::documents: return !card.documentsValue().caption.isEmpty();
    case UserGeneratedContent::Kind::links: return !card.linksValue().caption.isEmpty();
    case UserGeneratedContent::Kind::memo: return !card.memoValue().caption.isEmpty();
    default: return false;
    }
}

// How many rows of a half-width card fit under its caption in a tile of that height.
int fittingRows(int tile, bool caption, int count)
{
    const int available = tile - (caption ? kCaptionLine : 0) - (count > 0 ? kRowGap : 0) - 2 * kInset;
    return std::max(0, (available + kRowGap) / (kRowHeight + kRowGap));
}

// Rows one under the other at their own heights in whatever height the list is given: the rows
// below its bottom edge are cut off there, not squeezed.
class ClippedRows : public QWidget {
public:
    explicit ClippedRows(int gap) : m_gap(gap)
    {
        setObjectName("ugcClippedRows");
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    }
    void addRow(QWidget* row)
    {
        row->setParent(this);
        m_rows.push_back(row);
    }
    // It takes the height its card leaves it.
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        int y = 0;
        for (QWidget* r : m_rows) {
            const int h = r->sizeHint().height();
            r->setGeometry(0, y, width(), h);
            y += h + m_gap;
        }
    }

private:
    int m_gap;
    // Its children: they go with it.
    std::vector<QWidget*> m_rows;
};

// The rows under the caption; when they do not all fit, the list fills the space above "Show
// more" (which opens the card's full list) and the rows below its edge are cut off.
void halfRows(QVBoxLayout* column, int count, int fit, const std::function<QWidget*(int)>& row,
              const UserGeneratedContent::Ptr& card, const std::shared_ptr<UGCPageViewContext>& context,
              bool interactive)
{
    if (count <= fit) {
        // The rows stand at the top of the space under the caption.
        for (int i = 0; i < count; ++i) column->addWidget(row(i));
        column->addStretch(1);
        return;
    }
    auto* list = new ClippedRows(kRowGap);
    for (int i = 0; i < count; ++i) list->addRow(row(i));
    column->addWidget(list, 1);
    std::function<void()> more;
    if (interactive && context) more = [context, card] { UserGeneratedContentViewScreen::push(context, card); };
    column->addWidget(Common::buildExpandCollapseButton(more, "Show more"), 0, Qt::AlignHCenter);
}

// The rows of a documents or links card: full width, the first three until "Show more" (its
// collapsed form while a drag runs); half width, the rows that fit and "Show more" to the full list.
// True for a half-width card: it is as high as its slot (one tile).
bool rows(QVBoxLayout* column, int count, bool full, int tile, bool caption, const std::function<QWidget*(int)>& row,
          const UserGeneratedContent::Ptr& card, const std::shared_ptr<UGCPageViewContext>& context,
          const Params& params, int& bottom)
{
    if (full) {
        column->addWidget(
            new ExpandableRows(count, kCollapsedRows, row, params.interactive, "Show more", params.state,
                               params.dragging));
        if (count > kCollapsedRows) bottom = kButtonBottom;
        return false;
    }
    const int fit = fittingRows(tile, caption, count);
    halfRows(column, count, fit, row, card, context, params.interactive);
    if (count > fit) bottom = kButtonBottom;
    return true;
}

} // namespace

MemoLines memoLines(const QString& memo, const QFont& font, int width, int maxLines)
{
    MemoLines out;
    out.lines = LinesLabel::elidedLines(memo, font, width, maxLines, &out.cut);
    return out;
}

QWidget* build(TKD::UiContext& ctx, const UserGeneratedContent& card, Params params)
{
    const int width = params.width;
    const bool interactive = params.interactive;
    const auto context = interactive ? params.context : nullptr;
    const bool full = !card.isHalf();
    // Items one tile high: a half-width slot is as high as it is wide.
    const int tile = width;
    if (card.kind() == Kind::empty) {
        auto* empty = new QWidget;
        empty->setObjectName("ugc.empty");
        return empty;
    }
    if (card.kind() == Kind::newCard) {
        auto* box = new NewCardBox(new AssetIcon(ctx, "assets/img/add.svg", {24, 24}), width);
        box->setObjectName("ugc.new");
        return box;
    }
    auto* box = new QWidget;
    box->setObjectName("ugc." + card.typeText());
    auto* column = new QVBoxLayout(box);
    column->setSpacing(6);
    // The card's insets; the kinds whose items reach the card's sides (tiles, pagers, numbers)
    // inset their caption and items themselves.
    int side = kInset, top = kInset, bottom = kInset;
    // Cards whose items stand one tile high are one tile high themselves, unless they list all of
    // several items one under the other; so is every half-width card, its slot being square.
    bool oneTile = false;
    auto caption = [&](const QString& text) {
        if (text.isEmpty()) return;
        auto* c = new FadeText(text, TextLook{14, QFont::DemiBold, KitColors::darkText});
        c->setObjectName("ugcCaption");
        column->addWidget(side ? static_cast<QWidget*>(c) : padded(c));
    };
    switch (card.kind()) {
    case Kind::memo:
        caption(card.memoValue().caption);
        // While a drag runs a full-width memo shows its collapsed form, "Read more" included.
        if (full) {
            auto* memo = new ExpandableMemo(card.memoValue().memo, width, interactive, params.state, params.dragging);
            column->addWidget(memo);
            if (memo->overflows()) bottom = kButtonBottom;
        } else {
            // Half width: as many lines as the space under the caption holds (at most ten), the
            // last one cut with an ellipsis; "Read more" under them when the memo does not fit.
            const QString& text = card.memoValue().memo;
            QLabel* memo = line(QString(), 14, KitColors::grey, "ugcMemo");
            const QFontMetrics fm(memo->font());
            const int lineHeight = std::max(1, fm.lineSpacing());
            const int textWidth = std::max(1, width - 2 * kInset);
            const int room = tile - (hasCaption(card) ? kCaptionLine : 0) - (text.isEmpty() ? 0 : 6) - 2 * kInset;
            const MemoLines upToTen = memoLines(text, memo->font(), textWidth, kHalfMemoLines);
            const bool overflows = int(upToTen.lines.size()) * lineHeight > room;
            QWidget* more = nullptr;
            if (!full && overflows) {
                const auto shared = card.shared_from_this();
                std::function<void()> onMore;
                if (interactive && context)
                    onMore = [context, shared] { UserGeneratedContentViewScreen::push(context, shared); };
                more = Common::buildExpandCollapseButton(onMore, "Read more");
            }
            // Over a "Read more" the text has no inset of its own below it.
            if (more) bottom = 0;
            const int space = room + kInset - bottom - (more ? more->sizeHint().height() + column->spacing() : 0);
            // A full-width memo here is one being dragged: its collapsed form.
            const int lines = full ? kCollapsedMemoLines : std::clamp(space / lineHeight, 1, kHalfMemoLines);
            memo->setText(memoLines(text, memo->font(), textWidth, lines).lines.join('\n'));
            column->addWidget(memo);
            // The card is as high as its slot: the text at the top, "Read more" at the bottom.
            column->addStretch(1);
            if (more) column->addWidget(more, 0, Qt::AlignHCenter);
            oneTile = true;
        }
        break;
    case Kind::links: {
        caption(card.linksValue().caption);
        const auto v = card.linksValue();
        const auto shared = card.shared_from_this();
        auto row = [&ctx, shared, interactive](int i) {
            return UserGeneratedContentItems::linkItem(ctx, *shared, i, interactive);
        };
        const int n = static_cast<int>(v.links.size());
        oneTile = rows(column, n, full, tile, hasCaption(card), row, shared, context, params, bottom);
        break;
    }
    case Kind::documents: {
        caption(card.documentsValue().caption);
        const auto files = card.documentsValue().documentFiles;
        const auto shared = card.shared_from_this();
        auto row = [&ctx, shared, interactive](int i) {
            return UserGeneratedContentItems::documentItem(ctx, *shared, i, interactive);
        };
        const int n = static_cast<int>(files.size());
        oneTile = rows(column, n, full, tile, hasCaption(card), row, shared, context, params, bottom);
        break;
    }
    case Kind::pictures: {
        side = 0;
        caption(card.picturesValue().caption);
        const auto v = card.picturesValue();
        const int n = static_cast<int>(v.pictureFiles.size());
        const bool listAll = full && !v.displayStacked && !params.dragging;
        const bool half = card.isHalf();
        if (n > 0)
            column->addWidget(tiles(ctx, n, listAll, tile, interactive,
                                    [&ctx, v, half, interactive](int i) {
                                        return padded(pictureTile(ctx, v.pictureFiles[static_cast<size_t>(i)], half,
                                                                  interactive));
                                    },
                                    params.state),
                              1);
        if (!listAll && n > 1) bottom = 0; // the pager's dots take that place
        oneTile = !listAll || n < 2;
        break;
    }
    case Kind::contacts: {
        side = 0;
        caption(card.contactsValue().caption);
        const auto v = card.contactsValue();
        const int n = static_cast<int>(v.contacts.size());
        const bool listAll = full && !v.displayStacked && !params.dragging;
        if (n > 0)
            column->addWidget(tiles(ctx, n, listAll, tile, interactive,
                                    [&ctx, v, full, context](int i) {
                                        return padded(
                                            UserGeneratedContentItems::contactItem(ctx, v.contacts, i, !full, context));
                                    },
                                    params.state),
                              1);
        if (!listAll && n > 1) bottom = 0; // the pager's dots take that place
        oneTile = !listAll || n < 2;
        break;
    }
    case Kind::myPhoneNumbers: {
        // The number rows bring their own side padding.
        side = 0;
        const auto numbers = card.phoneNumbers();
        const auto owner = card.contact();
        auto number = [&ctx, numbers, owner, interactive, full, onAction = params.onAction](int i) -> QWidget* {
            Contacts::ContactPhoneNumbersItem::Options o;
            o.flavor = Contacts::ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
            o.actionsEnabled = interactive;
            o.showActionButtons = false;
            o.highlightedActions = i == 0;
            o.vertical = !full;
            o.withBottomPadding = full && i + 1 < static_cast<int>(numbers.size());
            o.onChatAction = onAction;
            o.onCallAction = onAction;
            auto* item = new Contacts::ContactPhoneNumbersItem(ctx, owner, numbers[static_cast<size_t>(i)], o);
            item->setObjectName("ugcNumber");
            return item;
        };
        const int n = static_cast<int>(numbers.size());
        if (full) {
            top = bottom = kNumbersInset;
            column->addWidget(new ExpandableRows(n, kCollapsedNumbers, number, interactive, "Show more", params.state,
                                                params.dragging));
            if (n > kCollapsedNumbers) bottom = kButtonBottom;
        } else {
            if (n > 0) column->addWidget(tiles(ctx, n, false, tile, interactive, number, params.state), 1);
            if (n > 1) bottom = 0;
            oneTile = true;
        }
        break;
    }
    case Kind::payMe: {
        auto shared = card.shared_from_this();
        QPointer<QWidget> view(box);
        column->addSpacing(6);
        column->addWidget(new PayButton(ctx, payLabel(card.payMeValue()), [&ctx, shared, view] {
            if (view) PayMeFlow::pay(ctx, *shared, view);
        }));
        column->addSpacing(2); // 8 under the button
        if (card.payMeValue().fixed == false && card.payMeValue().variableRec) {
            // "Recommended amount" regular, the amount semibold, both grey.
            auto* recommended = new QWidget;
            recommended->setObjectName("ugcRecommended");
            auto* words = new QHBoxLayout(recommended);
            words->setContentsMargins(0, 0, 0, 0);
            words->setSpacing(0);
            words->addWidget(line("Recommended amount ", 14, KitColors::grey, "ugcRecommendedText"));
            QLabel* amount = line(TKL::Payment::CurrencyInputFormatter().formatCents(*card.payMeValue().variableRec),
                                  14, KitColors::grey, "ugcRecommendedAmount");
            amount->setFont(KitFont::semibold(14));
            words->addWidget(amount);
            words->addStretch(1);
            column->addWidget(recommended);
        }
        // Half width the card is as high as its slot, its button at the top.
        if (!full) {
            column->addStretch(1);
            oneTile = true;
        }
        break;
    }
    case Kind::newCard:
    case Kind::empty: break;
    }
    column->setContentsMargins(side, top, side, bottom);
    if (oneTile)
        box->setFixedHeight(tile); // the item fills what the caption leaves
    else
        column->addStretch(1);
    return box;
}

} // namespace Tallik::ProfileCards::UserGeneratedContentViews
