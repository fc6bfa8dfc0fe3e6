/*
 * Joins the call history to a contact selection model: a click is resolved from row index to
 * history group to contact, the model is changed, and the view is then brought in line with it.
 * The model holds the choice, and the rows only mirror it. Since a click handler can itself lead
 * to a rebuild, replaced widgets are hidden at once and deleted later. The group keys of the last
 * full build decide between updating in place and building anew.
 */
#include "Tallik/Calls/RecentPicker.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Calls/RecentPickRows.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

// Null without a persona, without a contacts list, or for a group whose user id is 0; such a group
// has no mark on and a click on it changes nothing.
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
    const auto history = RecentPickRows::historyOf(m_ctx);
    // The index comes from a row built earlier, so it is checked against the history as it is now.
    if (!history || index >= history->size()) return;
    const auto contact = contactOf(m_ctx, history->group(index));
    if (!contact) return;
    if (m_model->testContact(*contact))
        m_model->delContact(*contact);
    else
        m_model->addContact(contact, history->group(index).userId());
    // The owner hears of the change before the rows are rebuilt, when the model already holds the
    // new choice.
    if (m_onChanged) m_onChanged();
    rebuild();
}

std::vector<RecentPicker::RowKey> RecentPicker::rowKeys(const RecentPickRows::History& history)
{
    std::vector<RowKey> keys;
    for (uint32_t i = 0, n = history ? history->size() : 0; i < n; ++i) {
        const TKD::TkdRecentItem item = history->group(i);
        // The user id is part of the key because the contact behind a row is found by it: the same
        // group with another id needs a new row.
        keys.push_back({item.handle(), item.userId()});
    }
    return keys;
}

bool RecentPicker::checked(const TKD::TkdRecentItem& item) const
{
    const auto contact = contactOf(m_ctx, item);
    return contact && m_model->testContact(*contact);
}

void RecentPicker::rebuild()
{
    const auto history = RecentPickRows::historyOf(m_ctx);
    std::vector<RowKey> keys = rowKeys(history);
    // The same groups keep their rows and the list: only the marks and the chips follow, so the
    // pointer on a row, a press and the offset of the list stay.
    if (m_body && m_scroll && keys == m_keys) {
        rebuildChips();
        // Equal keys mean that row i still stands for group i, so a row can be found by the index
        // in its name.
        for (uint32_t i = 0; i < keys.size(); ++i)
            if (QWidget* row = m_scroll->widget()->findChild<QWidget*>("recentPickerRow" + QString::number(i)))
                if (auto* mark = Widgets::childOf<Widgets::RadioBox>(row)) mark->setChecked(checked(history->group(i)));
        return;
    }
    // A row of the old body may be the one that asked: it goes once its press is over.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The old chips are children of the old body and go with it; clearing the pointer keeps
    // rebuildChips from handling them again.
    m_chips = nullptr;
    m_keys = std::move(keys);
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rows = static_cast<int>(m_keys.size());
    m_scroll = RecentPickRows::build(
        m_ctx, history, [this](uint32_t, const TKD::TkdRecentItem& item) { return checked(item); },
        [this](uint32_t i, const TKD::TkdRecentItem&) { toggle(i); }, "recentPickerRow");
    column->addWidget(m_scroll, 1);
    // The body's layout must exist by now, as the chips are inserted into it above the list.
    rebuildChips();
    m_column->addWidget(m_body);
    m_body->show();
    m_keepScroll.restore(m_scroll);
}

void RecentPicker::rebuildChips()
{
    // A chip of the old ones may hold the close mark whose tap led here.
    if (m_chips) {
        m_chips->hide();
        m_chips->deleteLater();
        m_chips = nullptr;
    }
    // With nothing chosen there are neither chips nor divider, and m_chips stays null.
    if (!m_model->isNotEmpty()) return;
    m_chips = new QWidget;
    auto* column = new QVBoxLayout(m_chips);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The chip list works on the same model, so its callback only has to report the change and
    // rebuild.
    column->addWidget(Contacts::CntList::selectedList(m_ctx, m_model, [this] {
        if (m_onChanged) m_onChanged();
        rebuild();
    }));
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::divider).name()));
    column->addWidget(line);
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(0, m_chips);
    // A widget added to a parent that already shows stays hidden until shown. In a full rebuild
    // the body is not visible yet, and its own show brings the chips along.
    if (m_body->isVisible()) m_chips->show();
}

} // namespace Tallik::Calls
