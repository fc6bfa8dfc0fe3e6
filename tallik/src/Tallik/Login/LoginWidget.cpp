#include "Tallik/Login/LoginWidget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Login {

LoginWidget::LoginWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("signIn");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Sign in", this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

LoginWidget::~LoginWidget() = default;

} // namespace Tallik::Login
