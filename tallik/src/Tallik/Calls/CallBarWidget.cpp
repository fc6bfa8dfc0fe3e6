#include "Tallik/Calls/CallBarWidget.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/TappableWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

std::shared_ptr<TKD::TkdCallSessionImpl> activeOf(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
}

class ActiveCallBar : public QWidget {
public:
    ActiveCallBar(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("activeCallBar");
        setFixedHeight(CallBarWidget::kActiveHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 8, 0);
        const bool muted = call->isSelfMuted();
        auto* mic = new Widgets::AssetIcon(
            ctx, muted ? "assets/img/mic-off.svg" : "assets/img/mic-on.svg", {24, 24}, QColor(Qt::white),
            [call, muted] { call->selfMute(!muted); }, this);
        mic->setObjectName("activeCallMic");
        row->addWidget(mic);
        auto* name = new QLabel(call->displayName(), this);
        name->setObjectName("activeCallName");
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignCenter);
        name->setFont(Widgets::KitFont::semibold(15));
        name->setStyleSheet("color: white;");
        auto* tapName = new NameTap(
            [&ctx, call] {
                if (call->sessionFlags() & TKD::TkdCallSessionImpl::kInViewerWindow) call->requestViewer(true);
                App::MWState::setPage(ctx, App::MWPage::phone);
            },
            name, this);
        row->addWidget(tapName, 1);
        auto* hangup = new Widgets::AssetIcon(
            ctx, "assets/img/phone.svg", {32, 32}, QColor(Qt::white), [call] { call->hungup(); }, this);
        hangup->setObjectName("activeCallHangup");
        row->addWidget(hangup);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor::fromRgba(CallBarWidget::kActiveBegin));
        g.setColorAt(1, QColor::fromRgba(CallBarWidget::kActiveEnd));
        p.fillRect(rect(), g);
    }

private:
    class NameTap : public Widgets::TappableWidget {
    public:
        NameTap(std::function<void()> onTap, QLabel* label, QWidget* parent) : TappableWidget(std::move(onTap), parent)
        {
            setObjectName("activeCallNameTap");
            auto* l = new QHBoxLayout(this);
            l->setContentsMargins(0, 0, 0, 0);
            label->setParent(this);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(label);
        }
    };
};

} // namespace

CallBarWidget::CallBarWidget(TKD::UiContext& ctx, QWidget* child, bool showActiveCall, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_child(child), m_showActiveCall(showActiveCall)
{
    setObjectName("callBars");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child, 1);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    checkCalls();
}

CallBarWidget::~CallBarWidget()
{
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
}

void CallBarWidget::checkCalls()
{
    // A tap inside the bar may have led here: it goes once the tap is over.
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    const std::shared_ptr<TKD::TkdCallSessionImpl> call = m_showActiveCall ? activeOf(m_ctx) : nullptr;
    if (!call) return;
    m_bar = new ActiveCallBar(m_ctx, call, this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_bar);
    m_bar->show();
}

} // namespace Tallik::Calls
