/*
 * Lays out the pane as one column in which the recents list takes the height left over, and
 * provides a factory for the search field.
 */
#include "Tallik/Calls/PhoneLeftPanel.h"

#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Calls/RecentsList.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace Tallik::Calls {

PhoneLeftPanel::PhoneLeftPanel(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent)
{
    setObjectName("phoneLeft");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, kGap, 16, kGap);
    column->setSpacing(kGap);
    column->addWidget(new Widgets::PersonaHeader(ctx, &PhoneViewController::instance(ctx), this));
    m_recents = new RecentsList(ctx, this);
    column->addWidget(m_recents, 1);
}

Widgets::SearchInput* PhoneLeftPanel::buildSearch(TKD::UiContext& ctx, const QString& text,
                                                  std::function<void(const QString&)> onChanged, QWidget* parent)
{
    auto* input = new Widgets::SearchInput(ctx, {}, parent);
    // The text is set before the signal is connected, so the starting text does not reach
    // onChanged; only later changes do. With input as the connection's context, the callback is
    // dropped when the input is destroyed.
    input->field()->setText(text);
    QObject::connect(input->field(), &QLineEdit::textChanged, input,
                     [onChanged = std::move(onChanged)](const QString& t) { onChanged(t); });
    return input;
}

} // namespace Tallik::Calls
