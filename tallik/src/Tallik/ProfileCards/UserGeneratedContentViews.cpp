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

// Lays w and its shown ancestors out at once, as showing a new widget in w would: a button that
// takes a new text in place stands where a new one would at once.
void layOutNow(QWidget* w)
{
    w->updateGeometry();
    for (QWidget* p = w; p && p->isVisible(); p = p->parentWidget()) {
        if (QLayout* l = p->layout()) l->activate();
        if (p->isWindow()) break;
    }
}

// Rows of which the first `collapsed` show until "Show more"; "Hide" collapses them again. Each
// row but the content's last has `gap` under it, so the button follows a cut list `gap` lower and
// the whole list at once.
class ExpandableRows : public QWidget {
public:
    using Row = std::function<QWidget*(int index)>;
    ExpandableRows(int count, int collapsed, Row row, bool interactive, QString more,
                   std::shared_ptr<CardState> state, bool dragging, int gap)
        : m_gap(gap),
          m_count(count),
          m_collapsed(collapsed),
          m_row(std::move(row)),
          m_interactive(interactive),
          m_more(std::move(more)),
          m_state(std::move(state)),
          m_expanded(m_state && m_state->expanded && !dragging)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        m_rowsColumn = new QVBoxLayout;
        m_rowsColumn->setSpacing(m_gap);
        m_column->addLayout(m_rowsColumn);
        fill();
    }

private:
    void fill()
    {
        // The rows that stay keep their widgets (a press, an open under way); only the others come
        // or go, and the button stays and takes its new text (a press or the pointer on it stay).
        const int shown = m_expanded ? m_count : std::min(m_count, m_collapsed);
        while (static_cast<int>(m_rows.size()) > shown) {
            QWidget* row = m_rows.back();
            m_rows.pop_back();
            m_rowsColumn->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
        // Shown at once: the rows come while the card is on screen.
        while (static_cast<int>(m_rows.size()) < shown) {
            QWidget* row = m_row(static_cast<int>(m_rows.size()));
            m_rowsColumn->addWidget(row);
            row->show();
            m_rows.push_back(row);
        }
        if (m_count > m_collapsed) {
            // The last row shown keeps its gap only when rows of the content follow it.
            const int gap = shown < m_count ? m_gap : 0;
            if (m_buttonGap) {
                m_buttonGap->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
                m_column->invalidate();
            } else {
                m_buttonGap = new QSpacerItem(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
                m_column->addItem(m_buttonGap);
            }
            const QString text = m_expanded ? "Hide" : m_more;
            if (auto* label = qobject_cast<QLabel*>(m_button)) {
                label->setText(text);
                return layOutNow(this);
            }
            QPointer<ExpandableRows> self(this);
            std::function<void()> toggle;
            if (m_interactive)
                toggle = [self] {
                    if (!self) return;
                    self->m_expanded = !self->m_expanded;
                    if (self->m_state) self->m_state->expanded = self->m_expanded;
                    self->fill();
                };
            m_button = Common::buildExpandCollapseButton(toggle, text);
            m_column->addWidget(m_button, 0, Qt::AlignHCenter);
            m_button->show();
        }
        updateGeometry();
    }

    int m_gap;
    int m_count, m_collapsed;
    Row m_row;
    bool m_interactive;
    QString m_more;
    std::shared_ptr<CardState> m_state;
    bool m_expanded;
    QVBoxLayout* m_column;
    QVBoxLayout* m_rowsColumn;
    std::vector<QWidget*> m_rows;
    QSpacerItem* m_buttonGap = nullptr;
    QWidget* m_button = nullptr;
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
        m_text->setText(
            memoLines(m_memo, m_text->font(), m_width, m_expanded ? kExpandedMemoLines : kCollapsedMemoLines)
                .lines.join('\n'));
        if (!overflows()) return;
        // The button stays and takes its new text.
        const QString text = m_expanded ? "Hide" : "Read more";
        if (auto* label = qobject_cast<QLabel*>(m_button)) {
            label->setText(text);
            return layOutNow(this);
        }
        QPointer<ExpandableMemo> self(this);
        std::function<void()> toggle;
        if (m_interactive)
            toggle = [self] {
                if (!self) return;
                self->m_expanded = !self->m_expanded;
                if (self->m_state) self->m_state->expanded = self->m_expanded;
                self->fill();
            };
        m_button = Common::buildExpandCollapseButton(toggle, text);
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
            // The pager opens where it last stood, goes on with a step it was taking, and keeps
            // track of both.
            pager->setPosition(std::clamp(state->position, 0.0, double(count - 1)));
            if (state->target) pager->animateTo(*state->target);
            pager->controller().addListener([state, pager] {
                state->position = pager->controller().page().value_or(0);
                state->target = pager->animationTarget();
            });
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
// more" (more, when given, opens the card's full list) and the rows below its edge are cut off.
void halfRows(QVBoxLayout* column, int count, int fit, const std::function<QWidget*(int)>& row,
              std::function<void()> more)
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
    column->addWidget(Common::buildExpandCollapseButton(std::move(more), "Show more"), 0, Qt::AlignHCenter);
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
    UserGeneratedContent::Ptr content = card.shared_from_this();
    switch (card.kind()) {
    case Kind::empty: {
        auto* empty = new QWidget;
        empty->setObjectName("ugc.empty");
        return empty;
    }
    case Kind::newCard: return new UserGeneratedContentNewWidget(ctx, params.width);
    case Kind::memo: return new UserGeneratedContentMemoWidget(ctx, std::move(content), std::move(params));
    case Kind::links: return new UserGeneratedContentLinksWidget(ctx, std::move(content), std::move(params));
    case Kind::documents: return new UserGeneratedContentDocumentsWidget(ctx, std::move(content), std::move(params));
    case Kind::pictures: return new UserGeneratedContentPicturesWidget(ctx, std::move(content), std::move(params));
    case Kind::contacts: return new UserGeneratedContentContactsWidget(ctx, std::move(content), std::move(params));
    case Kind::myPhoneNumbers:
        return new UserGeneratedContentMyPhoneNumbersWidget(ctx, std::move(content), std::move(params));
    case Kind::payMe: return new UserGeneratedContentPayMeWidget(ctx, std::move(content), std::move(params));
    }
    return new QWidget;
}

} // namespace Tallik::ProfileCards::UserGeneratedContentViews

namespace Tallik::ProfileCards {

using namespace UserGeneratedContentViews;

UserGeneratedContentCardWidget::UserGeneratedContentCardWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content,
                                                               Params params)
    : m_ctx(ctx), m_content(std::move(content)), m_params(std::move(params))
{
    setObjectName("ugc." + m_content->typeText());
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(6);
}

std::shared_ptr<UGCPageViewContext> UserGeneratedContentCardWidget::context() const
{
    return m_params.interactive ? m_params.context : nullptr;
}

void UserGeneratedContentCardWidget::addCaption(const QString& text)
{
    if (text.isEmpty()) return;
    auto* c = new FadeText(text, TextLook{14, QFont::DemiBold, KitColors::darkText});
    c->setObjectName("ugcCaption");
    m_column->addWidget(m_side ? static_cast<QWidget*>(c) : padded(c));
}

void UserGeneratedContentCardWidget::finish()
{
    m_column->setContentsMargins(m_side, m_top, m_side, m_bottom);
    if (m_oneTile)
        setFixedHeight(tile()); // the item fills what the caption leaves
    else
        m_column->addStretch(1);
}

UserGeneratedContentMemoWidget::UserGeneratedContentMemoWidget(TKD::UiContext& ctx, UserGeneratedContent::Ptr content,
                                                               Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    const UserGeneratedContent& card = *m_content;
    const int width = m_params.width;
    const bool interactive = m_params.interactive;
    addCaption(card.memoValue().caption);
    if (card.memoValue().memo.isEmpty()) {
        // Nothing under the caption, not even its gap; a half-width card still fills its slot,
        // its caption at the top.
        if (!full()) {
            m_column->addStretch(1);
            m_oneTile = true;
        }
    } else if (full()) {
        // While a drag runs a full-width memo shows its collapsed form, "Read more" included.
        auto* memo = new ExpandableMemo(card.memoValue().memo, width, interactive, m_params.state, m_params.dragging);
        m_column->addWidget(memo);
        if (memo->overflows()) m_bottom = kButtonBottom;
    } else {
        // Half width: as many lines as the space under the caption holds (at most ten), the
        // last one cut with an ellipsis; "Read more" under them when the memo does not fit.
        const QString& text = card.memoValue().memo;
        QLabel* memo = line(QString(), 14, KitColors::grey, "ugcMemo");
        const QFontMetrics fm(memo->font());
        const int lineHeight = std::max(1, fm.lineSpacing());
        const int textWidth = std::max(1, width - 2 * kInset);
        const int room = tile() - (hasCaption(card) ? kCaptionLine : 0) - (text.isEmpty() ? 0 : 6) - 2 * kInset;
        const MemoLines upToTen = memoLines(text, memo->font(), textWidth, kHalfMemoLines);
        const bool overflows = int(upToTen.lines.size()) * lineHeight > room;
        QWidget* more = nullptr;
        if (overflows) {
            std::function<void()> onMore;
            if (interactive && context()) onMore = [this] { _pushViewScreen(); };
            more = Common::buildExpandCollapseButton(onMore, "Read more");
        }
        // Over a "Read more" the text has no inset of its own below it.
        if (more) m_bottom = 0;
        const int space = room + kInset - m_bottom - (more ? more->sizeHint().height() + m_column->spacing() : 0);
        const int lines = std::clamp(space / lineHeight, 1, kHalfMemoLines);
        memo->setText(memoLines(text, memo->font(), textWidth, lines).lines.join('\n'));
        m_column->addWidget(memo);
        // The card is as high as its slot: the text at the top, "Read more" at the bottom.
        m_column->addStretch(1);
        if (more) m_column->addWidget(more, 0, Qt::AlignHCenter);
        m_oneTile = true;
    }
    finish();
}

void UserGeneratedContentCardWidget::_pushViewScreen()
{
    UserGeneratedContentViewScreen::push(context(), m_content);
}

UserGeneratedContentLinksWidget::UserGeneratedContentLinksWidget(TKD::UiContext& ctx,
                                                                 UserGeneratedContent::Ptr content, Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    addCaption(m_content->linksValue().caption);
    const UserGeneratedContent::Ptr shared = m_content;
    auto row = [&ctx, shared, interactive = m_params.interactive](int i) {
        return UserGeneratedContentItems::linkItem(ctx, *shared, i, interactive);
    };
    addRows(static_cast<int>(shared->linksValue().links.size()), row);
    finish();
}

UserGeneratedContentDocumentsWidget::UserGeneratedContentDocumentsWidget(TKD::UiContext& ctx,
                                                                         UserGeneratedContent::Ptr content,
                                                                         Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    addCaption(m_content->documentsValue().caption);
    const UserGeneratedContent::Ptr shared = m_content;
    // A row built again goes on with its document's open.
    auto row = [&ctx, shared, interactive = m_params.interactive, state = m_params.state](int i) {
        std::shared_ptr<UgcDocumentOpen> open;
        if (state) {
            auto& kept = state->documents[i];
            if (!kept) kept = std::make_shared<UgcDocumentOpen>();
            open = kept;
        }
        return UserGeneratedContentItems::documentItem(ctx, *shared, i, interactive, std::nullopt, open);
    };
    addRows(static_cast<int>(shared->documentsValue().documentFiles.size()), row);
    finish();
}

void UserGeneratedContentCardWidget::addRows(int count, const std::function<QWidget*(int)>& row)
{
    if (full()) {
        if (count == 0) return; // nothing under the caption, not even its gap
        m_column->addWidget(new ExpandableRows(count, kCollapsedRows, row, m_params.interactive, "Show more",
                                               m_params.state, m_params.dragging, kRowGap));
        if (count > kCollapsedRows) m_bottom = kButtonBottom;
        return;
    }
    // Half width: the rows that fit, and "Show more" to the full list; the card is one tile high.
    const int fit = fittingRows(tile(), hasCaption(*m_content), count);
    std::function<void()> more;
    if (m_params.interactive && context()) more = [this] { _pushViewScreen(); };
    halfRows(m_column, count, fit, row, std::move(more));
    if (count > fit) m_bottom = kButtonBottom;
    m_oneTile = true;
}

UserGeneratedContentPicturesWidget::UserGeneratedContentPicturesWidget(TKD::UiContext& ctx,
                                                                       UserGeneratedContent::Ptr content, Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    m_side = 0;
    const auto v = m_content->picturesValue();
    addCaption(v.caption);
    const int n = static_cast<int>(v.pictureFiles.size());
    const bool listAll = full() && !v.displayStacked && !m_params.dragging;
    const bool half = m_content->isHalf();
    const bool interactive = m_params.interactive;
    if (n > 0)
        m_column->addWidget(tiles(ctx, n, listAll, tile(), interactive,
                                  [&ctx, v, half, interactive](int i) {
                                      return padded(
                                          pictureTile(ctx, v.pictureFiles[static_cast<size_t>(i)], half, interactive));
                                  },
                                  m_params.state),
                            1);
    if (!listAll && n > 1) m_bottom = 0; // the pager's dots take that place
    m_oneTile = !listAll || n < 2;
    finish();
}

UserGeneratedContentContactsWidget::UserGeneratedContentContactsWidget(TKD::UiContext& ctx,
                                                                       UserGeneratedContent::Ptr content, Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    m_side = 0;
    const auto v = m_content->contactsValue();
    addCaption(v.caption);
    const int n = static_cast<int>(v.contacts.size());
    const bool listAll = full() && !v.displayStacked && !m_params.dragging;
    if (n > 0)
        m_column->addWidget(tiles(ctx, n, listAll, tile(), m_params.interactive,
                                  [&ctx, v, full = full(), context = context()](int i) {
                                      return padded(
                                          UserGeneratedContentItems::contactItem(ctx, v.contacts, i, !full, context));
                                  },
                                  m_params.state),
                            1);
    if (!listAll && n > 1) m_bottom = 0; // the pager's dots take that place
    m_oneTile = !listAll || n < 2;
    finish();
}

UserGeneratedContentMyPhoneNumbersWidget::UserGeneratedContentMyPhoneNumbersWidget(TKD::UiContext& ctx,
                                                                                   UserGeneratedContent::Ptr content,
                                                                                   Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    // The number rows bring their own side padding.
    m_side = 0;
    const auto numbers = m_content->phoneNumbers();
    const auto owner = m_content->contact();
    const bool full = this->full();
    const bool interactive = m_params.interactive;
    auto number = [&ctx, numbers, owner, interactive, full, onAction = m_params.onAction](int i) -> QWidget* {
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
        m_top = m_bottom = kNumbersInset;
        // The rows bring their own bottom padding, all but the last.
        m_column->addWidget(new ExpandableRows(n, kCollapsedNumbers, number, interactive, "Show more", m_params.state,
                                               m_params.dragging, 0));
        if (n > kCollapsedNumbers) m_bottom = kButtonBottom;
    } else {
        if (n > 0) m_column->addWidget(tiles(ctx, n, false, tile(), interactive, number, m_params.state), 1);
        if (n > 1) m_bottom = 0;
        m_oneTile = true;
    }
    finish();
}

UserGeneratedContentPayMeWidget::UserGeneratedContentPayMeWidget(TKD::UiContext& ctx,
                                                                 UserGeneratedContent::Ptr content, Params params)
    : UserGeneratedContentCardWidget(ctx, std::move(content), std::move(params))
{
    const UserGeneratedContentPayMeValue& v = m_content->payMeValue();
    m_column->addSpacing(6);
    QPointer<QWidget> view(this);
    m_column->addWidget(new PayButton(ctx, payLabel(v), [&ctx, shared = m_content, view] {
        if (view) PayMeFlow::pay(ctx, *shared, view);
    }));
    m_column->addSpacing(2); // 8 under the button
    if (v.fixed == false && v.variableRec) {
        // "Recommended amount" regular, the amount semibold, both grey.
        auto* recommended = new QWidget;
        recommended->setObjectName("ugcRecommended");
        auto* words = new QHBoxLayout(recommended);
        words->setContentsMargins(0, 0, 0, 0);
        words->setSpacing(0);
        words->addWidget(line("Recommended amount ", 14, KitColors::grey, "ugcRecommendedText"));
        QLabel* amount =
            line(TKL::Payment::CurrencyInputFormatter().formatCents(*v.variableRec), 14, KitColors::grey,
                 "ugcRecommendedAmount");
        amount->setFont(KitFont::semibold(14));
        words->addWidget(amount);
        words->addStretch(1);
        m_column->addWidget(recommended);
    }
    // Half width the card is as high as its slot, its button at the top.
    if (!full()) {
        m_column->addStretch(1);
        m_oneTile = true;
    }
    finish();
}

UserGeneratedContentNewWidget::UserGeneratedContentNewWidget(TKD::UiContext& ctx, int width)
    : UserGeneratedContentDottedBorderWidget(new AssetIcon(ctx, "assets/img/add.svg", {24, 24}), Qt::AlignCenter),
      m_side(width)
{
    setObjectName("ugc.new");
}

} // namespace Tallik::ProfileCards
