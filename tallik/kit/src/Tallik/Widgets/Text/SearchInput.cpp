#include "Tallik/Widgets/Text/SearchInput.h"

#include "Tallik/App/AppWindow.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/StyleText.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace Tallik::Widgets {

SearchInput::SearchInput(TKD::UiContext& ctx, SearchInputOptions options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_options.padding.value_or(QMargins()));
    TextInputOptions field;
    field.hintText = m_options.hintText.isEmpty() ? QStringLiteral("Search") : m_options.hintText;
    field.internal = m_options.internal;
    field.onChanged = [this](const QString& text) { onEdited(text); };
    m_field = StyleText::lineInput(field, this);
    m_field->setObjectName("SearchFocusNode");
    layout->addWidget(m_field);
    rebuildIcon();
    // A text set from outside (a rebuilt page's kept search) gets the clear button too.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() == m_empty) return;
        m_empty = text.isEmpty();
        rebuildIcon();
    });
    // A field of the window's focus registry that is no default: a click keeps the focus here
    // instead of the registry handing it back to the default field. It takes the keys by a click
    // (or a request) only, so that a window coming up gives them to its default field, not to the
    // first search field in the tab chain.
    m_field->setFocusPolicy(Qt::ClickFocus);
    App::AppWindow::addFocusNode(m_ctx, m_field, false);
}

SearchInput::~SearchInput()
{
    App::AppWindow::delFocusNode(m_ctx, m_field);
}

QString SearchInput::removeSpecialChars(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]"));
    QString out = text;
    return out.remove(re);
}

void SearchInput::onEdited(const QString& text)
{
    if (m_options.onChanged) m_options.onChanged(removeSpecialChars(text));
    if (text.isEmpty() != m_empty) {
        m_empty = text.isEmpty();
        rebuildIcon();
    }
}

void SearchInput::clear()
{
    m_field->setText(QString());
    m_empty = true;
    if (m_options.onChanged) m_options.onChanged(QString());
    rebuildIcon();
}

void SearchInput::rebuildIcon()
{
    if (m_icon) {
        m_icon->hide();
        m_icon->deleteLater(); // the clear button may be the caller
    }
    const QSize size(kIconSize, kIconSize);
    if (m_empty || m_options.noClear)
        m_icon = new AssetIcon(m_ctx, m_options.internal ? QString() : QStringLiteral("assets/img/search.svg"), size,
                               std::nullopt, {}, this);
    else
        m_icon = new AssetIcon(
            m_ctx, QStringLiteral("assets/img/close.svg"), size, QColor::fromRgba(KitColors::darkText),
            [this] { clear(); }, this);
    placeIcon();
    m_icon->show();
    m_icon->raise();
}

void SearchInput::placeIcon()
{
    if (!m_icon) return;
    const QRect f = rect().marginsRemoved(m_options.padding.value_or(QMargins()));
    m_icon->move(f.right() + 1 - kIconRight - kIconSize, f.top() + kIconTop);
}

void SearchInput::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIcon();
}

void SearchInput::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeIcon();
    if (m_options.autofocus && !m_focused) {
        m_focused = true;
        m_field->setFocus();
    }
}

} // namespace Tallik::Widgets
