#include "Tallik/Chat/ChatSearchRequestWidget.h"

#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/ChatSearchState.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchRequest.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat {

namespace {

// The popup's bottom edge: 1 px above its top a white bar 9 px high with a grey border and
// rounded bottom corners, under the dialogs' shadow.
class BottomBorder : public QWidget {
public:
    explicit BottomBorder(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(Widgets::KitColors::shadow));
        shadow->setBlurRadius(Widgets::RoundBox::dialogShadow().blur);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bar(0.5, -1, width() - 1, 9);
        const double r = 8;
        QPainterPath path;
        path.moveTo(bar.topLeft());
        path.lineTo(bar.left(), bar.bottom() - r);
        path.quadTo(bar.bottomLeft(), QPointF(bar.left() + r, bar.bottom()));
        path.lineTo(bar.right() - r, bar.bottom());
        path.quadTo(bar.bottomRight(), QPointF(bar.right(), bar.bottom() - r));
        path.lineTo(bar.topRight());
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor::fromRgba(Widgets::KitColors::lineGrey), 1));
        p.drawPath(path);
    }
};

} // namespace

ChatSearchRequestWidget::ChatSearchRequestWidget(ChatSearchState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName("chatSearchRequest");
    setAttribute(Qt::WA_TranslucentBackground);
    m_box = new QWidget(this);
    m_box->setAutoFillBackground(true);
    QPalette pal = m_box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_box->setPalette(pal);
    m_border = new BottomBorder(this);
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_stateListener = m_state.addListener([this, alive] {
        if (!alive.expired()) _onStateChanged();
    });
    _onStateChanged();
}

ChatSearchRequestWidget::~ChatSearchRequestWidget()
{
    m_lifetime.end();
    m_state.removeListener(m_stateListener);
    if (m_request && m_requestListener) m_request->removeListener(m_requestListener);
}

void ChatSearchRequestWidget::_onStateChanged()
{
    if (m_state.request() != m_request) {
        if (m_request && m_requestListener) m_request->removeListener(m_requestListener);
        m_requestListener.reset();
        m_request = m_state.request();
        if (m_request) {
            TKD::Lifetime::Token alive = m_lifetime.token();
            auto rebuild = [this, alive] {
                if (!alive.expired()) build();
            };
            m_requestListener = m_request->createListener([rebuild](const auto&) { rebuild(); }, rebuild);
        }
    }
    build();
}

void ChatSearchRequestWidget::build()
{
    if (m_building) return;
    m_building = true;
    TKD::UiContext& ctx = m_state.context();
    Shows shows = Shows::list;
    if (!m_request || (m_request->found().empty() && m_request->isLoading()))
        shows = Shows::wait;
    else if (m_request->found().empty())
        shows = Shows::nothing;
    if (shows != m_shows || !m_content || (shows == Shows::list && !m_list)) {
        delete m_content;
        m_content = nullptr;
        m_list = nullptr;
        m_listLayout = nullptr;
        m_rows.clear();
        m_rowOrder.clear();
        m_moreRow = nullptr;
        m_shows = shows;
        if (shows == Shows::wait) {
            m_content = Widgets::WaitIndicator::build(ctx, 50);
            m_content->setParent(m_box);
        } else if (shows == Shows::nothing) {
            auto* label = new QLabel("Nothing found", m_box);
            label->setFont(Widgets::KitFont::semibold(24));
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(Widgets::KitColors::grey));
            label->setPalette(pal);
            label->adjustSize();
            m_content = label;
        } else {
            m_list = new QScrollArea(m_box);
            m_list->setFrameShape(QFrame::NoFrame);
            m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A click on a found message leaves the focus in the search field, which keeps the
            // popup over the opened result.
            m_list->setFocusPolicy(Qt::NoFocus);
            m_list->setWidgetResizable(false);
            auto* inner = new QWidget;
            inner->setAutoFillBackground(true);
            QPalette pal = inner->palette();
            pal.setColor(QPalette::Window, Qt::white);
            inner->setPalette(pal);
            m_list->setWidget(inner);
            m_list->viewport()->setAutoFillBackground(false);
            TKD::Lifetime::Token alive = m_lifetime.token();
            connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, alive](int v) {
                if (alive.expired() || m_building) return;
                m_state.listScrollOffset = v;
                maybeLoadMore();
            });
            m_content = m_list;
        }
        m_content->show();
    }
    if (shows == Shows::list) buildList();
    m_building = false;
    place();
}

ChatSearchItemRow* ChatSearchRequestWidget::_createMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message)
{
    if (!message->ts && message->handle()) message->load(true);
    auto item = Messages::UIMessage::create(message, m_state.searchContext());
    if (!item) return nullptr;
    item->initAsSearchResponse();
    const uint64_t ts = message->ts;
    TKD::Lifetime::Token alive = m_lifetime.token();
    ChatSearchState* state = &m_state;
    return new ChatSearchItemRow(
        std::move(item), kRowSpace,
        [state, alive, ts] {
            if (!alive.expired()) state->_openResult(ts);
        },
        m_list->widget());
}

void ChatSearchRequestWidget::buildList()
{
    std::vector<ChatSearchItemRow*> order;
    if (m_state.searchContext())
        for (const auto& message : m_request->found()) {
            auto it = m_rows.find(message.get());
            ChatSearchItemRow* row = it != m_rows.end() ? it->second : nullptr;
            if (!row) {
                row = _createMessage(message);
                if (!row) continue;
                m_rows[message.get()] = row;
                row->show();
            }
            order.push_back(row);
        }
    m_rowOrder = std::move(order);
    const bool more = m_request->isCanLoadmore();
    if (more && !m_moreRow) {
        m_moreRow = new QWidget(m_list->widget());
        m_moreRow->setFixedHeight(24 + 2 * kRowSpace);
        QWidget* wait = Widgets::WaitIndicator::build(m_state.context(), 24);
        wait->setParent(m_moreRow);
        wait->move(0, kRowSpace);
        wait->show();
        m_moreRow->show();
    } else if (!more && m_moreRow) {
        delete m_moreRow;
        m_moreRow = nullptr;
    }
}

void ChatSearchRequestWidget::maybeLoadMore()
{
    if (!m_moreRow || !m_list || !m_request || m_request->isLoading()) return;
    // The last row is built (and pages in more) once it comes within the list's cache area.
    const int seen = m_list->verticalScrollBar()->value() + m_list->viewport()->height() + kCacheExtent;
    if (m_moreRow->y() <= seen) m_request->loadMore();
}

int ChatSearchRequestWidget::boxHeight() const
{
    const QWidget* top = window();
    const double maxHeight = (top && top != this ? top->height() : 900) / kMaxHeightShare;
    double content = kMinHeight;
    if (m_shows == Shows::list && m_list) content = m_list->widget()->height();
    return int(std::floor(std::clamp(content, double(kMinHeight), std::max(double(kMinHeight), maxHeight))));
}

QSize ChatSearchRequestWidget::sizeHint() const
{
    return {width() > 0 ? width() : 400, boxHeight() + kBorderHeight};
}

void ChatSearchRequestWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ChatSearchRequestWidget::place()
{
    const int w = std::max(1, width());
    if (m_list) {
        QWidget* inner = m_list->widget();
        const int innerWidth = w;
        int y = 0;
        for (ChatSearchItemRow* row : m_rowOrder) {
            const int h = row->heightForWidth(innerWidth);
            row->setGeometry(0, y, innerWidth, h);
            y += h;
        }
        if (m_moreRow) {
            m_moreRow->setGeometry(0, y, innerWidth, m_moreRow->height());
            if (QWidget* wait = m_moreRow->findChild<QWidget*>())
                wait->move((innerWidth - wait->width()) / 2, kRowSpace);
            y += m_moreRow->height();
        }
        inner->resize(innerWidth, std::max(1, y));
    }
    const int box = boxHeight();
    m_box->setGeometry(0, 0, w, box);
    if (m_content) {
        if (m_content == m_list) {
            m_list->setGeometry(0, 0, w, box);
            const bool was = m_building;
            m_building = true;
            m_list->verticalScrollBar()->setValue(int(m_state.listScrollOffset));
            m_building = was;
        } else {
            // At the top centre.
            m_content->move((w - m_content->width()) / 2, 0);
        }
    }
    m_border->setGeometry(0, box, w, kBorderHeight);
    setFixedHeight(box + kBorderHeight);
    maybeLoadMore();
}

} // namespace Tallik::Chat
