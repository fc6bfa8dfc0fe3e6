#include "Tallik/CallFlow/IvrPresetsPanel.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKL/Ivr/TSRGetIvrPreset.h"
#include "TKL/Ivr/TSRSetIvrPreset.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/CallFlow/IvrCallFlowSelector.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/CallFlow/WidgetIvrItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrPreset;

IvrPresetsPanel::IvrPresetsPanel(TKD::UiContext& ctx, int64_t lineId, std::optional<int64_t> groupId, QWidget* parent,
                                 Members members)
    : QWidget(parent), m_ctx(ctx), m_lineId(lineId), m_groupId(groupId), m_members(std::move(members))
{
    setObjectName("flow.presets.panel");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_loading = true;
    rebuild();
    // The first load starts on the next turn, not inside the first drawing.
    ctx.scheduler().after(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (auto a = alive.lock(); a && *a) load();
    });
}

IvrPresetsPanel::~IvrPresetsPanel()
{
    *m_alive = false;
    if (m_load) m_load->dispose();
    if (m_save) m_save->dispose();
}

IvrPresetsPanel* IvrPresetsPanel::keep(QPointer<IvrPresetsPanel>& slot, TKD::UiContext& ctx, int64_t lineId,
                                       std::optional<int64_t> groupId, QWidget* parent, Members members)
{
    if (!slot || slot->m_lineId != lineId || slot->m_groupId != groupId) {
        slot = new IvrPresetsPanel(ctx, lineId, groupId, parent, std::move(members));
        return slot;
    }
    if (QWidget* old = slot->parentWidget(); old && old->layout()) old->layout()->removeWidget(slot);
    slot->setParent(parent);
    slot->show();
    slot->m_members = std::move(members);
    return slot;
}

std::optional<int64_t> IvrPresetsPanel::personaHeader() const
{
    if (!m_groupId) return std::nullopt;
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(m_ctx);
    if (!client || client->personas().empty() || !client->selectedPersona()) return std::nullopt;
    if (client->selectedPersona() == client->personas().front()) return std::nullopt;
    return int64_t(client->selectedPersona()->uid());
}

bool IvrPresetsPanel::busy() const
{
    return m_loading || m_saving;
}

QString IvrPresetsPanel::caption() const
{
    return WidgetIvrItem::getCaption(m_chosen ? m_chosen : m_loaded);
}

void IvrPresetsPanel::load()
{
    TKD::UiContext& ctx = m_ctx;
    if (m_load) m_load->dispose();
    m_loading = true;
    m_load = std::make_shared<TKL::Ivr::TSRGetIvrPreset>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), m_lineId,
        personaHeader());
    auto alive = std::weak_ptr<bool>(m_alive);
    m_load->start(
        [this, alive](TKL::TallikServerRequest& r) {
            if (auto a = alive.lock(); !a || !*a) return;
            m_loading = false;
            if (const auto* p = std::any_cast<IvrPreset>(&r.result())) m_loaded = *p;
            rebuild();
        },
        [this, alive](TKL::TallikServerRequest&, const TKL::TSRError& e) {
            if (auto a = alive.lock(); !a || !*a) return;
            m_loading = false;
            // Without the service's value there is nothing to start a choice from.
            m_loaded.reset();
            rebuild();
            Widgets::TallikWarningDialog::showError(m_ctx, "Failed to get configuration", e);
        });
}

void IvrPresetsPanel::open()
{
    if (busy() || !m_loaded) return;
    auto alive = std::weak_ptr<bool>(m_alive);
    IvrCallFlowSelector::show(
        m_ctx, *m_loaded,
        [this, alive](const IvrPreset& p) {
            if (auto a = alive.lock(); a && *a) select(p);
        },
        m_groupId, std::nullopt, m_members, personaHeader());
}

void IvrPresetsPanel::select(const IvrPreset& preset)
{
    TKD::UiContext& ctx = m_ctx;
    m_chosen = preset;
    m_saving = true;
    rebuild();
    if (m_save) m_save->dispose();
    m_save = std::make_shared<TKL::Ivr::TSRSetIvrPreset>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), preset,
        personaHeader(), m_lineId);
    auto alive = std::weak_ptr<bool>(m_alive);
    m_save->start(
        [this, alive](TKL::TallikServerRequest& r) {
            if (auto a = alive.lock(); !a || !*a) return;
            m_saving = false;
            if (const auto* p = std::any_cast<IvrPreset>(&r.result())) m_chosen = *p;
            load();
            rebuild();
        },
        [this, alive](TKL::TallikServerRequest&, const TKL::TSRError& e) {
            if (auto a = alive.lock(); !a || !*a) return;
            m_saving = false;
            m_chosen.reset();
            rebuild();
            Widgets::TallikWarningDialog::showError(m_ctx, "Failed to save configuration", e);
        });
}

void IvrPresetsPanel::rebuild()
{
    if (!m_card) {
        Widgets::NavSectionOptions o;
        o.caption = "Additional settings";
        o.icon = "phone.svg";
        o.name = "Incoming calls";
        // The content stands indented under the title, in line with its name.
        auto* content = new QWidget;
        content->setObjectName("flow.presets.content");
        m_line = new QHBoxLayout(content);
        m_line->setContentsMargins(Widgets::Panel::kTextIndent, 0, 0, 0);
        m_line->addStretch(1);
        o.child = content;
        QWidget* section = Widgets::Panel::navSection(m_ctx, o, this);
        m_card = Widgets::childOf<Widgets::PanelCard>(section, "card");
        m_layout->addWidget(section);
    }
    auto* label = m_shown && m_shown->objectName() == "flow.presets.caption" ? static_cast<QLabel*>(m_shown) : nullptr;
    if (!m_shown || busy() == bool(label)) {
        QWidget* next = nullptr;
        if (busy()) {
            next = Widgets::WaitIndicator::build(m_ctx, 16);
        } else {
            next = label = new QLabel;
            label->setTextFormat(Qt::PlainText);
            label->setObjectName("flow.presets.caption");
        }
        if (m_shown)
            Widgets::replaceInLayout(m_line, m_shown, next);
        else
            m_line->insertWidget(0, m_shown = next);
    }
    if (label) label->setText(caption());
    if (!busy() && m_loaded)
        m_card->setOnTap([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (auto a = alive.lock(); a && *a) open();
        });
    else
        m_card->setOnTap({});
}

} // namespace Tallik::CallFlow
