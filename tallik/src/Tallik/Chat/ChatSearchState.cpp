#include "Tallik/Chat/ChatSearchState.h"

#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Log/Redact.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Chat/ChatSearchRequestWidget.h"
#include "Tallik/Chat/SearchResultWidget.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchRequest.h"
#include "TKD/Zaz/ZazSearchResult.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Chat {

namespace {

// A chevron of the previous and next buttons: dark and clickable when enabled, grey when not.
class NavButton : public QWidget {
public:
    NavButton(TKD::UiContext& ctx, bool up, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_up(up)
    {
        setObjectName(up ? "searchPrevious" : "searchNext");
        setFixedSize(ChatSearchState::kNavColumnWidth, ChatSearchState::kNavIconSize);
        m_link = Widgets::Link::attach(this, {[this] {
                                                  if (m_enabled && m_onTap) m_onTap();
                                              },
                                              nullptr, true, nullptr, nullptr});
    }
    bool enabled() const { return m_enabled; }
    void setTarget(bool enabled, std::function<void()> onTap)
    {
        m_onTap = std::move(onTap);
        if (enabled == m_enabled) return;
        m_enabled = enabled;
        m_link->setDisabled(!enabled);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = ChatSearchState::kNavIconSize;
        const QRectF r((width() - s) / 2, 0, s, s);
        if (m_up) {
            p.translate(r.center());
            p.rotate(180);
            p.translate(-r.center());
        }
        Widgets::TintedIcon::paint(m_ctx, p, r, "assets/img/chevron-down.svg",
                                   QColor::fromRgba(m_enabled ? Widgets::KitColors::darkText
                                                              : Widgets::KitColors::grey));
    }

private:
    TKD::UiContext& m_ctx;
    bool m_up;
    bool m_enabled = false;
    std::function<void()> m_onTap;
    Widgets::Link* m_link = nullptr;
};

} // namespace

ChatSearchState::ChatSearchState(TKD::UiContext& ctx) : m_ctx(ctx) {}

ChatSearchState::~ChatSearchState()
{
    dispose();
}

void ChatSearchState::initForChat(std::shared_ptr<TKD::Zaz::ZazChat> chat, std::function<void()> onChanged)
{
    m_context = chat ? std::make_shared<Messages::SearchMessageContext>(std::move(chat)) : nullptr;
    m_onChanged = std::move(onChanged);
    _closeRequest();
    reset();
}

QWidget* ChatSearchState::buildInput(QWidget* parent)
{
    if (!m_row) {
        m_row = new QWidget(parent);
        m_row->setObjectName("chatSearchInput");
        auto* layout = new QHBoxLayout(m_row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        Widgets::SearchInputOptions options;
        options.noClear = true;
        options.onChanged = [this](const QString& text) { onSearchTextChanged(text); };
        m_input = new Widgets::SearchInput(m_ctx, options, m_row);
        layout->addWidget(m_input, 1);
        m_upDown = new QWidget(m_row);
        m_upDown->setFixedWidth(kNavColumnWidth);
        auto* column = new QVBoxLayout(m_upDown);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        layout->addWidget(m_upDown);
        QWidget* field = m_input->field();
        TKD::Lifetime::Token alive = m_lifetime.token();
        QObject::connect(qApp, &QApplication::focusChanged, m_row, [this, alive, field](QWidget* from, QWidget* to) {
            if (alive.expired() || (from != field && to != field)) return;
            _changed();
        });
        // Not the window's default node: the default-focus fix never moves the focus here.
        App::AppWindow::addFocusNode(m_ctx, field, false);
        m_focusRegistered = true;
        field->setFocus(Qt::OtherFocusReason);
    }
    _upDownBtns();
    return m_row;
}

bool ChatSearchState::inputHasFocus() const
{
    return m_input && m_input->field()->hasFocus();
}

void ChatSearchState::onSearchTextChanged(const QString& text)
{
    m_countdown = kCountdown;
    const bool active = text.size() >= kMinChars;
    if (active == m_active) return;
    m_active = active;
    _fixRequest();
    _changed();
}

void ChatSearchState::reset()
{
    if (m_input) {
        // The field's clear reports the change itself; keep the state's own reset either way.
        m_input->field()->clear();
    }
    m_active = false;
    _fixRequest();
}

void ChatSearchState::requestFocus()
{
    if (m_input) m_input->field()->setFocus(Qt::OtherFocusReason);
}

bool ChatSearchState::needShowRequestWidget() const
{
    if (!m_active) return false;
    if (!m_result) return true;
    return inputHasFocus();
}

QWidget* ChatSearchState::requestWidget(QWidget* parent)
{
    if (!m_requestWidget) m_requestWidget = new ChatSearchRequestWidget(*this, parent);
    return m_requestWidget;
}

QWidget* ChatSearchState::resultWidget(QWidget* parent)
{
    if (!m_result) {
        m_ctx.log.panic("Search result is not exists for result widget");
        return new QWidget(parent);
    }
    if (!m_resultWidget)
        m_resultWidget = new SearchResultWidget(m_ctx, m_result, m_context, m_openCount, parent);
    else
        m_resultWidget->didUpdateWidget(m_result, m_openCount);
    return m_resultWidget;
}

void ChatSearchState::dispose()
{
    if (m_disposed) return;
    m_disposed = true;
    if (m_input && m_focusRegistered) App::AppWindow::delFocusNode(m_ctx, m_input->field());
    m_focusRegistered = false;
    delete m_row.data();
    if (m_timerRunning) m_ctx.scheduler().cancel(m_timer);
    m_timerRunning = false;
    _closeRequest();
    m_lifetime.end();
    m_listeners.clear();
}

int ChatSearchState::addListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ChatSearchState::removeListener(int id)
{
    m_listeners.erase(id);
}

void ChatSearchState::_notify()
{
    const auto listeners = m_listeners; // a listener may remove itself
    for (const auto& [id, fn] : listeners)
        if (fn) fn();
}

void ChatSearchState::_changed()
{
    _upDownBtns();
    if (m_onChanged) m_onChanged();
}

QString ChatSearchState::searchText() const
{
    return m_input ? Widgets::SearchInput::removeSpecialChars(m_input->field()->text()) : QString();
}

void ChatSearchState::_fixRequest()
{
    if (m_active) {
        if (!m_timerRunning) {
            TKD::Lifetime::Token alive = m_lifetime.token();
            m_timer = m_ctx.scheduler().every(kTickMs, [this, alive] {
                if (!alive.expired()) _onTick();
            });
            m_timerRunning = true;
        }
        return;
    }
    if (m_timerRunning) m_ctx.scheduler().cancel(m_timer);
    m_timerRunning = false;
    _closeRequest();
}

void ChatSearchState::_onTick()
{
    if (m_countdown <= 0 || !m_active) return;
    if (--m_countdown > 0) return;
    const QString text = searchText();
    // The words stay out of the log: their size stands in the brackets.
    m_ctx.log.debug("Start search request for [" + QString::fromStdString(Log::textSize(text.toStdString())) + "]");
    if (!m_request && m_context) m_request = TKD::Zaz::ZazSearchRequest::create(m_ctx, *m_context->chat);
    if (m_request) m_request->search(text);
    _notify();
}

void ChatSearchState::_closeRequest()
{
    // The result view goes with the search; its model gives its use of the result back now.
    if (m_resultWidget) {
        m_resultWidget->didUpdateWidget(nullptr, m_openCount);
        m_resultWidget->hide();
        m_resultWidget->deleteLater();
        m_resultWidget = nullptr;
    }
    if (m_result) {
        m_result->close();
        m_result.reset();
    }
    if (m_request) {
        m_request->destroy();
        m_request.reset();
    }
    listScrollOffset = 0;
}

void ChatSearchState::_openResult(uint64_t messageId)
{
    if (m_result) {
        m_result->close();
        m_result.reset();
    }
    ++m_openCount;
    if (m_request) {
        m_result = m_request->openResult(messageId);
        if (m_result && !m_result->handle()) m_result.reset();
    }
    _changed();
}

void ChatSearchState::_upDownBtns()
{
    if (!m_upDown) return;
    QLayout* column = m_upDown->layout();
    if (needShowRequestWidget() || !m_result) {
        Widgets::clearLayout(column);
        m_previous = nullptr;
        m_next = nullptr;
        return;
    }
    const int idx = m_request ? int(m_request->getResultIdx(*m_result)) : -1;
    QWidget* previous = _navButton(idx - 1, true);
    QWidget* next = _navButton(idx + 1, false);
    if (column->indexOf(previous) < 0) column->addWidget(previous);
    if (column->indexOf(next) < 0) column->addWidget(next);
}

QWidget* ChatSearchState::_navButton(int position, bool up)
{
    const int held = m_request ? int(m_request->found().size()) : 0;
    const bool enabled = m_request && position >= 0 && position < held;
    if (m_request && held < position + kPrefetch && m_request->isCanLoadmore() && !m_request->isLoading())
        m_request->loadMore();
    std::function<void()> onTap;
    if (enabled) {
        const auto message = m_request->message(position);
        if (!message->ts && message->handle()) message->load(false);
        const uint64_t ts = message->ts;
        TKD::Lifetime::Token alive = m_lifetime.token();
        onTap = [this, alive, ts] {
            if (!alive.expired()) _openResult(ts);
        };
    }
    QPointer<QWidget>& kept = up ? m_previous : m_next;
    if (!kept) kept = new NavButton(m_ctx, up, m_upDown);
    static_cast<NavButton*>(kept.data())->setTarget(enabled, std::move(onTap));
    return kept;
}

} // namespace Tallik::Chat
