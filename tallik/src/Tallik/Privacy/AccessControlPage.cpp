/*
 * Shows the access-control settings as tappable rows and collects the choices in m_config, the
 * edited configuration held by the base class. shownRows derives the rows from m_config;
 * createWidget builds them and records what it built, and refreshWidget compares that record with
 * a new list to change texts in place. A tap hands the row's label to openRow, which pushes the
 * matching page with a handler that writes into m_config and calls update(). The labels thus
 * double as keys and must be spelled alike in kGeneralRows, shownRows and openRow.
 */
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Privacy/ContactPreviewPage.h"
#include "Tallik/Privacy/GroupPreviewPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Privacy/AccessControlAlwaysBlock.h"
#include "Tallik/Privacy/PolicyPage.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Privacy/ScheduleControl.h"
#include "Tallik/Privacy/SchedulePage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;
using TKL::AccessControl::AccessControlConfig;
using TKL::AccessControl::AccessControlSummary;

namespace {


// A row's policy: its label, icon, value text, where it reads and writes, and when it shows.
struct Row {
    // Both the text shown and the key by which openRow finds the row.
    QString label;
    QString icon;
    // A pointer to member, so the same entry serves for reading the value in shownRows and for
    // writing it through openRow's handler.
    QString AccessControlSummary::*key;
    // Rows with true are left out while showContactSections() is false.
    bool contactSection;
    const char* note; // the note that ends the row's group, or null
};

// The order here is the order on the page, and a note closes a group: "Info panels" ends the first
// two rows, "Meetings" the four contact rows. Without the contact rows the first group still ends
// properly, because its note sits on a row that stays.
const Row kGeneralRows[] = {
    {"Photo, bio and social", {}, &AccessControlSummary::bioAndIm, false, nullptr},
    {"Info panels",
     {},
     &AccessControlSummary::phonenumber,
     false,
     "How much information to be displayed on your contact card"},
    {"Audio calling", "assets/img/phone.svg", &AccessControlSummary::audio, true, nullptr},
    {"Messaging", "assets/img/chat.svg", &AccessControlSummary::message, true, nullptr},
    {"Video calling", "assets/img/video-on.svg", &AccessControlSummary::video, true, nullptr},
    {"Meetings", "assets/img/users.svg", &AccessControlSummary::meeting, true,
     "Who will be able to contact you and how"},
};

} // namespace

// A set groupId adds the "Join policy" row and makes the menu preview a group instead of a
// contact.
AccessControlPage::AccessControlPage(TKD::UiContext& ctx, int64_t subscriptionId, std::optional<int64_t> personaId,
                                     std::optional<int64_t> groupId, bool groupHasNumber)
    : AccessConfigPage(ctx, subscriptionId, personaId), m_groupId(groupId), m_groupHasNumber(groupHasNumber)
{}

// Any value but the three named ones, an empty one included, reads as "Everybody".
QString AccessControlPage::generalPolicyTitle(const QString& value)
{
    if (value == "deny") return "Nobody";
    if (value == "contacts") return "Contacts";
    if (value == "followers") return "Community";
    return "Everybody";
}

// Here the fallback is the strictest title, the opposite of generalPolicyTitle, so a new value
// needs its own line before it.
QString AccessControlPage::restrictionTitle(const QString& value)
{
    if (value == "allow") return "No restrictions";
    if (value == "registered") return "Only Tallik users";
    if (value == "verified") return "Only verified Tallik users";
    return "Only verified Tallik users over 18 yo";
}

QString AccessControlPage::spamTitle(const QString& value)
{
    if (value == "allow") return "Accept";
    if (value == "captcha") return "Captcha";
    if (value == "silent") return "Silent";
    return "Block";
}

// An unset optional equals neither string and so reads as "Auto", in line with openRow, which
// passes "auto" for an unset policy.
QString AccessControlPage::groupJoinTitle(const std::optional<QString>& value)
{
    if (value == QString("deny")) return "Private";
    if (value == QString("manual")) return "Manual";
    return "Auto";
}

QWidget* AccessControlPage::aclCategory(TKD::UiContext& ctx, std::function<void()> onTap, const QString& label,
                                        const QString& value, const QString& icon)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // Without an icon the gap is left out too, so the label starts at the row's left edge.
    if (!icon.isEmpty()) {
        h->addWidget(new Widgets::AssetIcon(ctx, icon, {16, 16}, QColor::fromRgba(KitColors::darkText)));
        h->addSpacing(10);
    }
    h->addWidget(Widgets::KitLabel::make(label, Widgets::KitFont::regular(16), QColor::fromRgba(KitColors::darkText)),
                 1);
    auto* shown = Widgets::KitLabel::make(value, Widgets::KitFont::regular(16), QColor::fromRgba(KitColors::grey));
    // createWidget looks the label up by this name so that refreshWidget can change its text
    // later; renaming it here alone would break the lookup.
    shown->setObjectName("privacy.row.value");
    h->addWidget(shown);
    h->addSpacing(10);
    h->addWidget(new Widgets::AssetIcon(ctx, "assets/img/chevron-right.svg", {12, 12}));
    Widgets::Link::Options tap;
    tap.onTap = std::move(onTap);
    Widgets::Link::attach(row, std::move(tap));
    return row;
}

// Without a controller the page is simply dropped.
void AccessControlPage::push(std::shared_ptr<Utils::ViewPage> page)
{
    if (auto* c = controller()) c->pushPage(std::move(page));
}

// Labels with a page of their own are tested before the table. "Messaging" and "Photo, bio and
// social" are also in kGeneralRows, so after the loop they would get the general page. An unknown
// label opens nothing.
void AccessControlPage::openRow(const QString& label)
{
    if (!m_config) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // A handler writes into the edited configuration and redraws; nothing is sent before apply.
    auto writeTo = [weak](QString AccessControlSummary::*key) {
        // The member pointer picks the field, so one handler serves all pages with a single value.
        // The page and its configuration are checked when the value arrives, which may be long
        // after openRow returned.
        return [weak, key](const QString& value) {
            auto s = std::static_pointer_cast<AccessControlPage>(weak.lock());
            if (!s || !s->m_config) return;
            s->m_config->summary.*key = value;
            s->update();
        };
    };
    // Refers into m_config and serves only while this call lasts; the handlers don't capture it
    // but reach m_config anew through the page.
    const AccessControlSummary& summary = m_config->summary;
    if (label == "Photo, bio and social")
        return push(std::make_shared<PhotoBioSocialPage>(m_ctx, summary.bioAndIm,
                                                         writeTo(&AccessControlSummary::bioAndIm)));
    if (label == "Everybody")
        return push(std::make_shared<RestrictionsPage>(m_ctx, summary.restriction,
                                                       writeTo(&AccessControlSummary::restriction)));
    if (label == "Spam likely")
        return push(std::make_shared<SpamLikelyPage>(m_ctx, summary.spamLikely,
                                                     writeTo(&AccessControlSummary::spamLikely)));
    if (label == "Join policy")
        return push(std::make_shared<GroupJoinPolicyPage>(
            m_ctx, m_config->groupJoinPolicy.value_or("auto"), [weak](const QString& value) {
                auto s = std::static_pointer_cast<AccessControlPage>(weak.lock());
                if (!s || !s->m_config) return;
                s->m_config->groupJoinPolicy = value;
                s->update();
            }));
    if (label == "Messaging")
        return push(std::make_shared<MessagingPolicyPage>(
            m_ctx, summary.message, summary.group, [weak](const QString& message, const QString& group) {
                auto s = std::static_pointer_cast<AccessControlPage>(weak.lock());
                if (!s || !s->m_config) return;
                // The page answers with both values at once, so both are stored before the single
                // update.
                s->m_config->summary.message = message;
                s->m_config->summary.group = group;
                s->update();
            }));
    // This page edits two fields that live apart: findByName in the summary and joinPolicy on the
    // configuration itself. The latter is not groupJoinPolicy, which "Join policy" edits.
    if (label == "Find by name")
        return push(std::make_shared<FindByNamePage>(m_ctx, summary.findByName, m_config->joinPolicy,
                                                     [weak](const QString& find, const QString& join) {
                                                         auto s =
                                                             std::static_pointer_cast<AccessControlPage>(weak.lock());
                                                         if (!s || !s->m_config) return;
                                                         s->m_config->summary.findByName = find;
                                                         s->m_config->joinPolicy = join;
                                                         s->update();
                                                     }));
    // For "Audio calling" the entry's key is the audio field: the page starts from summary.audio
    // and its handler writes back to the same field.
    for (const Row& row : kGeneralRows)
        if (row.label == label)
            return push(std::make_shared<GeneralPolicyPage>(m_ctx, label, summary.*(row.key), writeTo(row.key)));
    if (label == "Schedule") {
        // The schedule page works on the configuration's schedule: its edits stay here even when
        // it is left with Back; apply hands the schedule over once more.
        auto write = [weak](const TKL::Utils::Schedule& schedule) {
            auto s = std::static_pointer_cast<AccessControlPage>(weak.lock());
            if (!s || !s->m_config) return;
            s->m_config->schedule = schedule;
            s->update();
        };
        return push(std::make_shared<SchedulePage>(m_ctx, write, m_config->schedule, write));
    }
}

// The actions run after this call has returned, so each locks the page again and does nothing if
// it is gone.
std::vector<std::pair<QString, std::function<void()>>> AccessControlPage::menuItems()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<AccessControlPage>(weak.lock()); };
    TKD::UiContext& ctx = m_ctx;
    std::vector<std::pair<QString, std::function<void()>>> items;
    // This is also the way to a disabled schedule, since the panel on the page shows only an
    // enabled one.
    if (showContactSections())
        items.emplace_back("Set schedule", [self] {
            if (auto s = self()) s->openRow("Schedule");
        });
    items.emplace_back("Manage blocked contacts", [self, &ctx] {
        if (auto s = self()) s->push(std::make_shared<AccessControlAlwaysBlock>(ctx));
    });
    items.emplace_back("Preview your contact", [self, &ctx] {
        auto s = self();
        // The previews are given the edited summary, so choices not yet applied are part of it.
        if (!s || !s->m_config) return;
        if (s->m_groupId)
            s->push(std::make_shared<GroupPreviewPage>(ctx, s->m_config->summary, *s->m_groupId,
                                                       s->m_config->groupJoinPolicy.value_or(QString())));
        else
            s->push(std::make_shared<ContactPreviewPage>(ctx, s->m_config->summary, s->m_subscriptionId));
    });
    return items;
}

QWidget* AccessControlPage::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* dots = Widgets::Button::roundDots(m_ctx, nullptr, row);
    // Connected after the button exists because the menu needs it as its anchor. The items are
    // collected at each click and so fit the state at that moment. With the button as context
    // object, the connection ends when the button is destroyed.
    QObject::connect(dots, &QAbstractButton::clicked, dots, [weak, anchor = QPointer<QWidget>(dots)] {
        auto s = std::static_pointer_cast<AccessControlPage>(weak.lock());
        if (!s || !anchor) return;
        std::vector<Widgets::CMItem> items;
        // The loop keeps the returned vector alive to its end, so the actions can be moved out of
        // it.
        for (auto& [text, action] : s->menuItems()) items.emplace_back(text, std::move(action));
        Widgets::ContextMenu::showUnder(s->m_ctx, std::move(items), Widgets::OverlayAnchor(anchor.data()));
    });
    dots->setObjectName("privacy.menu");
    h->addWidget(dots);
    // There is an apply button only while the configuration differs from the loaded one; otherwise
    // the dots stand alone.
    if (QWidget* apply = applyButton(row)) h->addWidget(apply);
    return row;
}

// Without a scroll area the offset saved before is kept.
void AccessControlPage::onPageDeactivated()
{
    if (auto* area = scrollArea()) m_scrollOffset = area->verticalScrollBar()->value();
}

// The offset is restored from the event loop instead of at once, because a scroll bar clamps its
// value to its range: if the layout hasn't run and the maximum is still 0, setting 240 would end
// at 0. The page may go in between, hence the weak pointer.
void AccessControlPage::onPageActivated()
{
    const int offset = m_scrollOffset;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    m_ctx.scheduler().after(0, [weak, offset] {
        auto s = weak.lock();
        if (!s) return;
        if (auto* area = s->scrollArea()) area->verticalScrollBar()->setValue(offset);
    });
}

// Both createWidget and refreshWidget take their rows from here, so the two can't disagree on
// order or text. With contact sections a page without a group has 1 + 6 + 1 + 1 = 9 rows and a
// group's page 10; without them the six general rows shrink to two and "Spam likely" goes, which
// leaves 4 or 5.
std::vector<AccessControlPage::ShownRow> AccessControlPage::shownRows() const
{
    std::vector<ShownRow> rows;
    if (!m_config) return rows;
    const AccessControlSummary& summary = m_config->summary;
    // Only "allow" reads as "Everybody"; any other value gets the narrower text.
    rows.push_back({"Find by name", summary.findByName == "allow" ? "Everybody" : "Contacts and Community", {},
                    "Who will be able to find you by name"});
    if (m_groupId)
        rows.push_back({"Join policy", groupJoinTitle(m_config->groupJoinPolicy), {}, "How users can join your group"});
    for (const Row& r : kGeneralRows) {
        if (r.contactSection && !showContactSections()) continue;
        rows.push_back({r.label, generalPolicyTitle(summary.*(r.key)), r.icon, r.note});
    }
    rows.push_back({"Everybody", restrictionTitle(summary.restriction), {},
                    "You can set restrictions for Everybody, they will apply to all options (calls, messages, "
                    "meetings and others)."});
    if (showContactSections())
        rows.push_back({"Spam likely", spamTitle(summary.spamLikely), {}, "What to do with suspicious calls and messages"});
    return rows;
}

// The configuration is tested first because the schedule is read from it; while waiting for the
// load there is no panel.
bool AccessControlPage::schedulePanelShown() const
{
    return m_config && m_config->schedule.enabled && showContactSections();
}

QWidget* AccessControlPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    QWidget* body = nullptr;
    bool waiting = false;
    QVBoxLayout* column = bodyColumn("privacy.access", body, waiting);
    // The record of an earlier build is dropped first, so refreshWidget never compares with
    // widgets that this build replaces.
    m_values.clear();
    m_schedulePanel = nullptr;
    m_madeSchedule.reset();
    m_madeWaiting = waiting;
    // Leaves m_values empty and m_madeWaiting set, which is how refreshWidget notices that the
    // configuration has arrived since.
    if (waiting) return m_made = scrollContent(body, parent);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto open = [weak](const QString& label) {
        return [weak, label] {
            if (auto s = std::static_pointer_cast<AccessControlPage>(weak.lock())) s->openRow(label);
        };
    };
    // Captures by reference, which holds because it is called only within this function. A null
    // text leaves out the note but still draws the gaps and the divider.
    auto endGroup = [&](const char* text) {
        if (text) column->addWidget(Widgets::PrivacyUi::text(text, KitColors::grey));
        column->addSpacing(20);
        column->addWidget(Widgets::PrivacyUi::divider());
        column->addSpacing(20);
    };
    if (schedulePanelShown()) {
        m_schedulePanel = ScheduleControl::build(m_ctx, m_config->schedule, open("Schedule"));
        // A copy, not a reference, so that later edits of m_config can be told from what the panel
        // shows.
        m_madeSchedule = m_config->schedule;
        column->addWidget(m_schedulePanel);
        endGroup(nullptr);
    }
    // True while the last row had no note. After "Photo, bio and social" it is true, so "Info
    // panels" gets a gap of 20 above it; that row has a note, so endGroup adds the spacing and the
    // next row adds none.
    bool groupOpen = false;
    for (const ShownRow& row : shownRows()) {
        if (groupOpen) column->addSpacing(20);
        QWidget* r = aclCategory(m_ctx, open(row.label), row.label, row.value, row.icon);
        // replace() changes the string it is called on, so it works on a copy: "Find by name"
        // gives "privacy.row.Find_by_name" and the label stays as it is.
        r->setObjectName("privacy.row." + QString(row.label).replace(' ', '_'));
        column->addWidget(r);
        m_values.emplace_back(row.label, r->findChild<QLabel*>("privacy.row.value"));
        groupOpen = !row.note;
        if (row.note) endGroup(row.note);
    }
    // Takes the height that is left over, so the rows keep to the top.
    column->addStretch(1);
    return m_made = scrollContent(body, parent);
}

// Updates the built widgets in place, or answers false if their structure no longer fits. While
// the page is still waiting, both row lists are empty and only the title is updated.
bool AccessControlPage::refreshWidget()
{
    // If the page was built waiting and m_config is now set, true != false holds and the rows
    // can't be refreshed. The same goes for a schedule panel that has to appear or vanish.
    if (!m_made || m_madeWaiting != !m_config || bool(m_schedulePanel) != schedulePanelShown()) return false;
    const std::vector<ShownRow> rows = shownRows();
    if (rows.size() != m_values.size()) return false;
    // All rows are checked before the first text changes, so a false never leaves the page half
    // updated.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].label != m_values[i].first || !m_values[i].second) return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (m_values[i].second->text() != rows[i].value) m_values[i].second->setText(rows[i].value);
    // A panel got past the first check only if schedulePanelShown() is true, so m_config is set
    // here.
    if (m_schedulePanel && m_madeSchedule != m_config->schedule) {
        // The panel only shows the schedule: it is made anew in its place.
        auto weak = std::weak_ptr<ViewPage>(shared_from_this());
        QWidget* fresh = ScheduleControl::build(m_ctx, m_config->schedule, [weak] {
            if (auto s = std::static_pointer_cast<AccessControlPage>(weak.lock())) s->openRow("Schedule");
        });
        QWidget* old = m_schedulePanel;
        // replaceWidget returns the layout item of the old widget and leaves it to the caller,
        // hence the delete; the widget itself is not deleted by it.
        delete old->parentWidget()->layout()->replaceWidget(old, fresh);
        // Hidden at once so the two panels don't overlap, but deleted from the event loop, since a
        // handler of the old panel may still be running.
        old->hide();
        old->deleteLater();
        fresh->show();
        // Pointer and copy move on together; with the old copy left in place, each later refresh
        // would build the panel again.
        m_schedulePanel = fresh;
        m_madeSchedule = m_config->schedule;
    }
    updateTitle();
    return true;
}

} // namespace Tallik::Privacy
