/*
 * Shows the history around a found message, or a wait view while the search result is not ready.
 * _setResult() swaps the chain, found result, model and listener as one set; build() then moves
 * the widget from waiting to loaded and is run again by the result's listener and by showEvent().
 * The first load needs a visible widget with a real size, so build() stops early until then.
 * Scrolling decides the target size of the move-to-found button, an animation moves the drawn size
 * toward it, and placeButton() applies that size.
 */
#include "Tallik/Chat/SearchResultWidget.h"

#include "Tallik/App/AppWindow.h"
#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/HistoryCore/SRMsgHistoryModel.h"
#include "Tallik/Chat/History/ZazChatChain.h"
#include "Tallik/Chat/History/ZazFoundResult.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchResult.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <cmath>

namespace Tallik::Chat {

using namespace Tallik::Chat::History;

// _setResult() comes last because it uses the view, the scroll controller, the item context and
// the button.
SearchResultWidget::SearchResultWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazSearchResult> result,
                                               std::shared_ptr<Messages::SearchMessageContext> context, int openCount,
                                               QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_context(std::move(context))
{
    setObjectName("chatSearchResult");
    m_scrollController = std::make_unique<ChatHistoryScrollController>(HistoryLog{
        [&ctx](const std::string& t) { ctx.log.panic(QString::fromStdString(t)); },
        [&ctx](const std::string& t) { ctx.log.debug(QString::fromStdString(t)); }});
    m_view = new HistoryView(
        ctx,
        [this](HistoryItem& item, double) -> std::shared_ptr<Elements::Element> {
            auto* ui = dynamic_cast<Messages::UIMessage*>(&item);
            return ui ? ui->renderTree() : nullptr;
        },
        this);
    m_view->setObjectName("SRHistoryFocusNode");
    m_view->setFocusPolicy(Qt::ClickFocus);
    App::AppWindow::addFocusNode(ctx, m_view, false);
    m_region = std::make_unique<ChatSelectableRegion>(ctx, *m_view);
    // The history's items get a context of their own over the same chat, so setting the selection
    // registrar leaves the caller's context, which the wait row uses, unchanged.
    if (m_context) {
        m_itemContext = std::make_shared<Messages::SearchMessageContext>(m_context->chat);
        m_itemContext->selectionRegistrar = m_region.get();
    }
    // Callbacks held by other objects check this token, so one that arrives after the destructor
    // ends the lifetime does nothing.
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_scrollListener = m_scrollController->addListener([this, alive] {
        if (!alive.expired()) _onScrolled();
    });

    _moveToFoundMessageButton();
    m_animation.setDuration(kButtonMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shownButtonSize = v.toDouble();
        placeButton();
    });
    placeButton();
    _setResult(std::move(result), openCount);
}

SearchResultWidget::~SearchResultWidget()
{
    // Passing the current open count makes this a no-op when no result is held; otherwise it
    // detaches the listener, view and model while all of them still exist.
    _setResult(nullptr, m_openCount);
    m_lifetime.end();
    m_scrollController->removeListener(m_scrollListener);
    App::AppWindow::delFocusNode(m_ctx, m_view);
    // The region lets its texts go before the view's rows do.
    m_region.reset();
}

void SearchResultWidget::didUpdateWidget(std::shared_ptr<TKD::Zaz::ZazSearchResult> result, int openCount)
{
    _setResult(std::move(result), openCount);
}

double SearchResultWidget::height4Content() const
{
    return contentHeight ? contentHeight() : double(m_view->viewport()->height());
}

// The model calls this for its rows. A null handle still gives a message, only without loading it;
// without a context there is no item.
std::shared_ptr<HistoryItem> SearchResultWidget::makeItem(MsgHandle message)
{
    if (!m_itemContext) return nullptr;
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(m_ctx, message);
    if (message) m->load(true);
    return std::shared_ptr<HistoryItem>(Messages::UIMessage::create(m, m_itemContext));
}

// Three cases: another result replaces the whole set; the same result with another count, say 1
// then 2, jumps back to the found message; the same result and count changes nothing, so ordinary
// rebuilds keep the scroll position.
void SearchResultWidget::_setResult(std::shared_ptr<TKD::Zaz::ZazSearchResult> result, int openCount)
{
    const auto current = m_found ? m_found->result() : nullptr;
    if (result != current) {
        if (m_result && m_resultListener) m_result->removeListener(m_resultListener);
        m_resultListener.reset();
        // The view lets go of the model before the model is disposed, and the model goes before
        // the found result and the chain it was built on.
        m_view->setModel(nullptr, nullptr);
        if (m_model) {
            // Gives the model's use of the old result back.
            m_model->dispose();
            m_model.reset();
        }
        m_found.reset();
        m_chain.reset();
        _dropWaitWidget();
        m_result = std::move(result);
        if (m_result && m_context) {
            m_chain = std::make_unique<ZazChatChain>(m_context->chat);
            m_found = std::make_unique<ZazFoundResult>(m_result);
            TKD::Lifetime::Token alive = m_lifetime.token();
            MsgHistoryModel::Deps deps{
                *m_chain,
                m_scrollController.get(),
                [this, alive] {
                    if (!alive.expired()) m_view->requestLayout();
                },
                m_ctx.scheduler(),
                [this](MsgHandle message) { return makeItem(message); },
                HistoryLog{[this](const std::string& t) { m_ctx.log.panic(QString::fromStdString(t)); },
                           [this](const std::string& t) { m_ctx.log.debug(QString::fromStdString(t)); }}};
            m_model = std::make_unique<SRMsgHistoryModel>(*m_found, deps);
            // The controller is shared by successive results, so the offset left by the previous
            // history is reset before the view takes the new model.
            m_scrollController->jumpTo(0);
            m_view->setModel(m_model.get(), m_scrollController.get());
            m_resultListener = m_result->createListener([this, alive] {
                if (!alive.expired()) build();
            });
            // The result may be ready already, so the first build doesn't wait for the listener.
            build();
        }
        setButtonSize(0);
    } else if (openCount != m_openCount) {
        // The same found message opened again.
        setButtonSize(0);
        if (m_model) m_model->jumpToFoundMessage(height4Content());
    }
    m_openCount = openCount;
}

// Can be called at any time and as often as needed: each call goes as far as the result and the
// visibility allow, and a loaded model is not loaded again.
void SearchResultWidget::build()
{
    if (!m_result) return;
    if (!m_result->isReady()) {
        if (!m_waitStack) _buildWaitWidget();
        m_view->hide();
        return;
    }
    if (!m_model) {
        m_ctx.log.panic("Message model is null for SearchResultWidget");
        return;
    }
    if (m_waitStack) {
        // The history opens with the found message where the wait view showed it.
        if (!isVisible()) return;
        if (m_waitMessage) {
            // The found message's height stays with the model: later placements around it use it.
            const double h = m_waitMessage->rowHeight(m_waitStack->width());
            m_model->headerHeight = h;
            if (m_model->isEmpty() && m_waitStack->height() > 0) {
                // The space left under the waiting message. In a stack 600 high with a row of 100
                // at y 250, the gap is 600 - 350 = 250, and the load puts the message at that same
                // distance.
                const double gap = m_waitStack->height() - (m_waitMessage->y() + h);
                m_model->initialLoad(height4Content(), gap);
            }
        }
        // Dropped only now, since the lines above read the wait row's position and height.
        _dropWaitWidget();
    }
    // The first load places the found message in the height it is shown in: not before the view
    // is on screen with its size.
    if (!isVisible()) return;
    // Covers a result that was ready from the start and a wait view that had no message row.
    if (m_model->isEmpty()) m_model->initialLoad(height4Content());
    m_view->show();
    m_buttonBox->raise();
    m_view->requestLayout();
}

void SearchResultWidget::_buildWaitWidget()
{
    m_waitStack = new QWidget(this);
    m_waitStack->setObjectName("searchWaitView");
    m_waitStack->setGeometry(rect());
    auto message = std::make_shared<TKD::Zaz::ZazMessage>(m_ctx, m_result->foundMessage());
    if (message->handle()) message->load(true);
    // Without a context, or when no item comes back, the wait view is the veil alone.
    auto item = m_context ? Messages::UIMessage::create(message, m_context) : nullptr;
    if (item) {
        item->initAsSearchResponse();
        item->setFlag(History::foundMessage);
        m_waitMessage = new ChatSearchItemRow(std::move(item), 0, nullptr, m_waitStack);
    }
    QWidget* veil = Widgets::WaitIndicator::overlay(m_ctx, 50, 16);
    // Parented after the message row, so it is stacked above it.
    veil->setParent(m_waitStack);
    veil->setGeometry(m_waitStack->rect());
    veil->setObjectName("searchWaitVeil");
    // Runs the layout code for the new wait view; the null event skips the base class call.
    resizeEvent(nullptr);
    m_waitStack->show();
    m_buttonBox->raise();
}

void SearchResultWidget::_dropWaitWidget()
{
    // Takes the message row and the veil with it as children; with no wait view, deleting null
    // does nothing.
    delete m_waitStack.data();
    m_waitStack = nullptr;
    m_waitMessage = nullptr;
}

void SearchResultWidget::_onScrolled()
{
    if (!m_model || m_model->messageMode()) return;
    const double size = m_model->isFoundMessageVisible() ? 0 : kButtonSize;
    // Only a changed target starts the animation; otherwise each scroll step would restart it.
    if (size != m_buttonSize) setButtonSize(size);
}

void SearchResultWidget::_moveToFoundMessageButton()
{
    m_buttonBox = new QWidget(this);
    m_buttonBox->setAttribute(Qt::WA_TranslucentBackground);
    auto icon = [&ctx = m_ctx](QPainter& p, const QRectF& r) {
        // The drawing scales with the button as it grows. At 40 the factor is 1 and a 24 px
        // chevron sits 8 px from each side; at 20 the factor is 0.5, giving 12 px and 4 px.
        const double k = r.width() / kButtonSize;
        const double s = kChevronSize * k;
        const QRectF down(r.left() + 8 * k, r.top() + 1 * k, s, s);
        const QRectF up(r.left() + 8 * k, r.bottom() - 1 * k - s, s, s);
        const QColor white(Qt::white);
        Widgets::TintedIcon::paint(ctx, p, down, "assets/img/chevron-down.svg", white);
        p.save();
        // The same picture turned half round about its own centre gives the chevron pointing the
        // other way.
        p.translate(up.center());
        p.rotate(180);
        p.translate(-up.center());
        Widgets::TintedIcon::paint(ctx, p, up, "assets/img/chevron-down.svg", white);
        p.restore();
    };
    m_button = new Widgets::RoundLink(
        kButtonSize, QColor::fromRgba(Widgets::KitColors::accent), icon,
        [this, alive = m_lifetime.token()] {
            if (!alive.expired()) _moveToFoundMessage();
        },
        false, m_buttonBox);
    m_button->setObjectName("moveToFoundButton");
    auto* shadow = new QGraphicsDropShadowEffect(m_buttonBox);
    shadow->setColor(QColor::fromRgba(Widgets::KitColors::shadow));
    shadow->setBlurRadius(Widgets::RoundBox::dialogShadow().blur);
    shadow->setOffset(0, 0);
    m_buttonBox->setGraphicsEffect(shadow);
}

void SearchResultWidget::_moveToFoundMessage()
{
    setButtonSize(0);
    if (m_model) m_model->jumpToFoundMessage(height4Content());
    m_view->requestLayout();
}

// Starts from the size drawn now, not from the old target: a button caught at 25 while growing
// shrinks from 25, without a jump.
void SearchResultWidget::setButtonSize(double size)
{
    m_buttonSize = size;
    m_animation.stop();
    m_animation.setStartValue(m_shownButtonSize);
    m_animation.setEndValue(size);
    m_animation.start();
}

void SearchResultWidget::placeButton()
{
    const int s = int(std::lround(m_shownButtonSize));
    // The right and bottom edges stay fixed while the size changes: in a width of 800, size 20
    // gives x 760 and size 40 gives x 740, both ending at 780.
    m_buttonBox->setGeometry(width() - kButtonRight - s, height() - kButtonBottom - s, s, s);
    // At size 0 the box is hidden, and the button inside keeps at least 1 px.
    m_button->setFixedSize(std::max(s, 1), std::max(s, 1));
    m_buttonBox->setVisible(s > 0);
    m_buttonBox->raise();
}

void SearchResultWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Picks up the first load that build() put off while the widget was hidden; Qt already reports
    // it visible here.
    if (m_model && m_model->isEmpty()) build();
}

void SearchResultWidget::resizeEvent(QResizeEvent* event)
{
    if (event) QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    if (m_waitStack) {
        m_waitStack->setGeometry(rect());
        for (QWidget* child : m_waitStack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != m_waitMessage) child->setGeometry(m_waitStack->rect());
        if (m_waitMessage) {
            // Centred between two equal spaces.
            const int h = int(std::ceil(m_waitMessage->rowHeight(width())));
            // A row taller than the widget starts at 0, so its top stays in view and the excess
            // runs off the bottom.
            m_waitMessage->setGeometry(0, std::max(0, (height() - h) / 2), width(), h);
        }
    }
    placeButton();
}

} // namespace Tallik::Chat
