#include "Tallik/Calls/RecentPicker.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Mw/Recent.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/RadioBox.h"

#include <QFrame>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

std::shared_ptr<TKD::Zaz::ZazContact> contactOf(TKD::UiContext& ctx, const TKD::TkdRecentItem& item)
{
    const auto persona = personaOf(ctx);
    const auto& list = persona ? persona->contactsList() : nullptr;
    return list && item.userId() ? list->needForUser(item.userId()) : nullptr;
}

} // namespace

RecentPicker::RecentPicker(TKD::UiContext& ctx, Model model, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_model(std::move(model)), m_onChanged(std::move(onChanged))
{
    setObjectName("recentPicker");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void RecentPicker::toggle(uint32_t index)
{
    const auto persona = personaOf(m_ctx);
    const auto history = persona ? persona->phoneHistory() : nullptr;
    if (!history || index >= history->size()) return;
    const auto contact = contactOf(m_ctx, history->group(index));
    if (!contact) return;
    if (m_model->testContact(*contact))
        m_model->delContact(*contact);
    else
        m_model->addContact(contact, history->group(index).userId());
    if (m_onChanged) m_onChanged();
    rebuild();
}

void RecentPicker::rebuild()
{
    // A row of the old body may be the one that asked: it goes once its press is over.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_model->isNotEmpty()) {
        column->addWidget(Contacts::CntList::selectedList(m_ctx, m_model, [this] {
            if (m_onChanged) m_onChanged();
            rebuild();
        }));
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::divider).name()));
        column->addWidget(line);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(true);
    QPalette white = scroll->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->viewport()->setPalette(white);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 8, 0, 8);
    list->setSpacing(0);
    m_rows = 0;
    const auto persona = personaOf(m_ctx);
    if (const auto history = persona ? persona->phoneHistory() : nullptr) {
        for (uint32_t i = 0, n = history->size(); i < n; ++i) {
            const TKD::TkdRecentItem item = history->group(i);
            const auto contact = contactOf(m_ctx, item);
            const bool on = contact && m_model->testContact(*contact);
            auto tap = [this, i] { toggle(i); };
            QWidget* row = Mw::Recent::build(m_ctx, item, tap, Widgets::RadioBox::build(on, [tap](bool) { tap(); }));
            row->setObjectName("recentPickerRow" + QString::number(i));
            list->addWidget(row);
            ++m_rows;
        }
    }
    list->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    m_column->addWidget(m_body);
    m_body->show();
}

} // namespace Tallik::Calls
