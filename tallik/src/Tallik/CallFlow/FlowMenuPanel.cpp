/*
 * Draws one menu of a flow as a foldable card and starts the edits made from it. The card is drawn
 * from m_menu, a copy that flowNow() renews from the flow source before an existing option, a
 * prompt or a deletion is handled. Changes to the name or a prompt read the flow again when the
 * person confirms, alter it, hand it to the store's updateFlow() and then call the navigator's
 * changed(). Adding an option is a chain of pages (key, type, the type's own choosers, editor) run
 * by Actions, a value copied into the callbacks so that the chain does not depend on the panel.
 */
#include "Tallik/CallFlow/FlowMenuPanel.h"

#include "TKD/UiContext.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuChooseAddress.h"
#include "Tallik/CallFlow/FlowMenuChooseDial.h"
#include "Tallik/CallFlow/FlowMenuChooseDtmf.h"
#include "Tallik/CallFlow/FlowMenuChooseGoTo.h"
#include "Tallik/CallFlow/FlowMenuChooseGroup.h"
#include "Tallik/CallFlow/FlowMenuChooseTallikUser.h"
#include "Tallik/CallFlow/FlowMenuChooseOptionType.h"
#include "Tallik/CallFlow/FlowMenuChooseWorkingHours.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowMenuOption.h"
#include "Tallik/CallFlow/FlowMenuOptionElement.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <iterator>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrPrompts;
using TKL::Ivr::IvrWidget;
using TKL::Utils::FlowModelUtils;

namespace {

// The tinted background of the header bar, rounded at its top corners only, so that it fits the
// card's outline and meets the body in a straight edge.
class HeaderGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::lightAccent));
        QPainterPath path;
        // The shape reaches 8 below the bar with a radius of 8, so its lower curves begin just at
        // the bar's bottom edge and the clip removes them. The inset of 1 on the other sides keeps
        // it off the card's border.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, 8), 8, 8);
        p.setClipRect(rect());
        p.drawPath(path);
    }
};


// The arrow with a small menu beside it that marks what opens a context menu (the system cursor
// set has no such shape).
QCursor contextMenuCursor()
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 48 x 48 pixels, and the coordinates below still run from 0 to 24.
    QPixmap pixmap(QSize(24, 24) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::black);
    const QPointF arrow[] = {{1, 1}, {1, 15}, {4.5, 11.5}, {7, 17}, {9, 16}, {6.5, 10.5}, {11, 10.5}};
    p.drawPolygon(arrow, int(std::size(arrow)));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12.5, 9.5, 10, 12));
    // Three text lines at y 12.5, 15.5 and 18.5, inside the sheet that spans 9.5 to 21.5.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(14.5, 12.5 + 3 * i), QPointF(20.5, 12.5 + 3 * i));
    // Painting has to end before the pixmap is handed to the cursor.
    p.end();
    // The hot spot (1, 1) is the arrow's tip, the first point of the polygon.
    return QCursor(pixmap, 1, 1);
}

// Turns text and action pairs into context menu items. The list is taken by value, so the actions
// can be moved out of it.
std::vector<Widgets::CMItem> menuItems(std::vector<std::pair<QString, std::function<void()>>> items)
{
    std::vector<Widgets::CMItem> menu;
    for (auto& [text, action] : items) menu.emplace_back(text, std::move(action));
    return menu;
}

// Gives a copy of the menu's prompt, or an empty one that prefers the given kind when none is
// stored under that number. The empty prompt is not put into the menu, so merely showing or
// opening it changes nothing.
IvrPrompt promptOr(const TKL::Ivr::IvrConfig& menu, int number, const QString& kind)
{
    if (const IvrPrompt* p = menu.prompts.find(number)) return *p;
    IvrPrompt p;
    p.prefer = kind;
    return p;
}

} // namespace

FlowMenuPanel::FlowMenuPanel(TKD::UiContext& ctx, MenuEntry menu, FlowSource flow, FlowPanelNavigator navigator,
                             QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_menu(std::move(menu)), m_flow(std::move(flow)), m_navigator(std::move(navigator))
{
    // The folded set holds menu keys, so a panel made anew for the same menu opens as the earlier
    // one was left. Without a set the member's default stands.
    if (m_navigator.foldedMenus) m_expanded = !m_navigator.foldedMenus->count(m_menu.first);
    setObjectName("flow.menu." + m_menu.first);
    auto* frame = new QVBoxLayout(this);
    // A margin of 1 leaves the outline drawn by paintEvent() uncovered by the child widgets.
    frame->setContentsMargins(1, 1, 1, 1);
    frame->setSpacing(0);
    // The header sits outside the animated body, so it stays visible while the panel is folded and
    // can be clicked to unfold it.
    auto* top = new QWidget;
    m_layout = new QVBoxLayout(top);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    frame->addWidget(top);
    // The prompts and options grow and shrink with the panel.
    m_body = new Widgets::AnimatedHeightBox(nullptr, kResizeMs);
    m_body->setObjectName("flow.menu.body");
    frame->addWidget(m_body);
    rebuild();
}

void FlowMenuPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset puts the centre of the 1-wide pen in the middle of a pixel, so the
    // straight edges fill one pixel row instead of smearing over two.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Folds or unfolds without rebuilding: the content is only hidden or shown, and the box around it
// follows. The shared set is updated as well, so the state outlives this widget.
void FlowMenuPanel::toggle()
{
    m_expanded = !m_expanded;
    if (auto& folded = m_navigator.foldedMenus) {
        if (m_expanded)
            folded->erase(m_menu.first);
        else
            folded->insert(m_menu.first);
    }
    if (QWidget* body = m_body->content()) body->setVisible(m_expanded);
}

// Makes the header and the body again from m_menu as it stands. It does not read the flow source,
// so m_menu must already be current when the new drawing is meant to show a change.
void FlowMenuPanel::rebuild()
{
    FlowUi::clear(m_layout);
    m_layout->addWidget(header());
    auto* content = new QWidget;
    content->setObjectName("flow.menu.content");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(prompts());
    // The row callbacks hold a guarded pointer, because a click may be delivered, or a context
    // menu answered, after the panel is gone.
    QPointer<FlowMenuPanel> self(this);
    for (const auto& [key, option] : m_menu.second.extensions.asIterable()) {
        column->addWidget(Widgets::PrivacyUi::divider());
        // A plain copy for the lambdas: before C++20 a structured binding cannot be captured, and
        // the loop's own names end with the iteration.
        const int k = key;
        column->addWidget(FlowMenuOptionElement::build(
            m_ctx, FlowModelUtils::shownLetter(key), option.name, false,
            [self, k] {
                if (self) self->openOption(k);
            },
            [self, k](QPointF at) {
                if (self)
                    self->showContextMenu(at, {{"Delete", [self, k] {
                                                    if (self) self->deleteOption(k);
                                                }}});
            }));
    }
    column->addWidget(Widgets::PrivacyUi::divider());
    // For the add row the "+" is not drawn as text: the badge shows its icon, and the row gets a
    // fixed object name. It has no context menu, as there is nothing to delete.
    column->addWidget(FlowMenuOptionElement::build(m_ctx, "+", "Add option", true, [self] {
        if (self) self->addOption();
    }));
    m_body->setContent(content);
    // New content has to take over the folded state, or rebuilding a folded panel would show its
    // options while m_expanded is still false.
    content->setVisible(m_expanded);
}

QWidget* FlowMenuPanel::header()
{
    auto* bar = new HeaderGround;
    bar->setObjectName("flow.menu.header");
    bar->setFixedHeight(kHeaderHeight);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(16, 0, 16, 0);
    // One line, ended with an ellipsis when too wide.
    auto* name = new Widgets::LinesLabel(m_menu.second.displayName, Widgets::KitFont::semibold(16),
                                         QColor::fromRgba(KitColors::darkText), 1, Qt::AlignLeft);
    name->setObjectName("flow.menu.name");
    // The minimum of 1 and the ignored width policy let the name shrink below its natural width,
    // so a long name is shortened rather than widening the panel or pushing out the dots.
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    h->addWidget(name, 1, Qt::AlignVCenter);
    QPointer<FlowMenuPanel> self(this);
    // The icon is looked up by its object name when clicked, since the variable has no value yet
    // while the lambda passed to its constructor is being made.
    auto* dots = new Widgets::AssetIcon(m_ctx, "assets/img/dots-horizontal.svg", {18, 18}, std::nullopt, [self] {
        if (!self) return;
        // Under the icon, as a menu opened from a control is.
        if (QWidget* icon = self->findChild<QWidget*>("flow.menu.dots"))
            Widgets::ContextMenu::showUnder(self->m_ctx, menuItems(self->menuActions()), icon);
    });
    dots->setObjectName("flow.menu.dots");
    dots->setCursor(contextMenuCursor());
    h->addWidget(dots);
    Widgets::Link::Options o;
    // A click on the bar folds or unfolds the panel, and a right click opens the same actions as
    // the dots, but at the pointer instead of under the icon.
    o.onTap = [self] {
        if (self) self->toggle();
    };
    o.onContextMenu = [self](QPointF global) {
        if (!self) return;
        QWidget* window = self->window();
        // showContextMenu() takes window coordinates, so the global position is mapped first.
        self->showContextMenu(window ? QPointF(window->mapFromGlobal(global.toPoint())) : global, self->menuActions());
    };
    Widgets::Link::attach(bar, std::move(o));
    return bar;
}

QWidget* FlowMenuPanel::prompts()
{
    QPointer<FlowMenuPanel> self(this);
    auto* box = FlowUi::vbox(0);
    // The row for the menu prompt is present even when nothing is set: with neither audio nor text
    // it shows the grey hint, and a click opens the editor either way.
    const IvrPrompt menuPrompt = promptOr(m_menu.second, IvrPrompts::menu, "text_auto");
    QWidget* shown = menuPrompt.isAudio() || !menuPrompt.preferredText().isEmpty()
                         ? FlowAudioPromptPreview::forPrompt(m_ctx, menuPrompt, KitColors::darkText, std::nullopt)
                         : FlowUi::text("Customize how menu options are read to callers", KitColors::grey, 14);
    auto* row = FlowUi::chevronRow(m_ctx, shown);
    row->setObjectName("flow.menu.prompt");
    row->layout()->setContentsMargins(16, 14, 16, 14);
    Widgets::Link::attach(row, {[self] {
                              if (self) self->editMenuPrompt();
                          }});
    box->layout()->addWidget(row);
    const IvrPrompt announcement = promptOr(m_menu.second, IvrPrompts::welcome, "text");
    // An announcement without preferred text gets no row. It can still be written through "Edit
    // special announcement" in the header's menu.
    if (!announcement.preferredText().isEmpty()) {
        box->layout()->addWidget(Widgets::PrivacyUi::divider());
        auto* column = FlowUi::vbox(5);
        column->layout()->addWidget(FlowUi::text("Special announcement", KitColors::grey, 14));
        column->layout()->addWidget(
            FlowAudioPromptPreview::forPrompt(m_ctx, announcement, KitColors::darkText, std::nullopt));
        auto* special = FlowUi::chevronRow(m_ctx, column);
        special->setObjectName("flow.menu.announcement");
        special->layout()->setContentsMargins(16, 14, 16, 14);
        Widgets::Link::attach(special, {[self] {
                                  if (self) self->editAnnouncement();
                              }});
        box->layout()->addWidget(special);
    }
    return box;
}

// Builds the actions at the moment the menu is opened, for both the dots and the right click on
// the header, so the two lists cannot differ.
std::vector<std::pair<QString, std::function<void()>>> FlowMenuPanel::menuActions()
{
    QPointer<FlowMenuPanel> self(this);
    std::vector<std::pair<QString, std::function<void()>>> items;
    items.emplace_back("Set name", [self] {
        if (self) self->rename();
    });
    items.emplace_back("Edit special announcement", [self] {
        if (self) self->editAnnouncement();
    });
    // The menu under the key "main" is not offered for deletion.
    if (m_menu.first != "main")
        items.emplace_back("Delete", [self] {
            if (self) self->deleteMenu();
        });
    return items;
}

void FlowMenuPanel::showContextMenu(QPointF windowPos, std::vector<std::pair<QString, std::function<void()>>> items)
{
    Widgets::ContextMenu::showAt(m_ctx, menuItems(std::move(items)), windowPos);
}

// Reads the flow and renews m_menu from it, so that what is handed on next matches the store and
// not the last drawing. With no flow the result is empty. When the flow no longer has this menu,
// the flow is still returned and m_menu keeps its old content, so a result does not prove that the
// menu exists.
std::optional<IvrWidget> FlowMenuPanel::flowNow()
{
    auto flow = m_flow();
    if (!flow) return std::nullopt;
    if (const auto* menu = flow->config.ivrs.find(m_menu.first)) m_menu.second = *menu;
    return flow;
}

void FlowMenuPanel::rename()
{
    FlowMenuManager* store = &FlowMenuManager::shared(m_ctx);
    QPointer<FlowMenuPanel> self(this);
    // The callback works with copies of the key, the source and the navigator, so confirming the
    // name does not need the panel.
    const QString key = m_menu.first;
    const FlowSource source = m_flow;
    const FlowPanelNavigator navigator = m_navigator;
    Widgets::TallikInputDialog::present(
        m_ctx, "Set name",
        [store, key, source, navigator](const QString& name) {
            // The flow is read when the name is confirmed, not when the dialog opens. Changes made
            // in the meantime are therefore kept, and if the flow or the menu has gone nothing is
            // sent.
            auto flow = source();
            if (!flow) return;
            auto* menu = flow->config.ivrs.find(key);
            if (!menu) return;
            menu->displayName = name;
            store->updateFlow(*flow);
            navigator.changed();
        },
        "You can give a name to your menu. This will make it easier to remember what the menu is used for.", "Set name",
        m_menu.second.displayName);
}

// Opens the message editor on the prompt stored under the number, or on an empty one of the given
// kind. Both the announcement and the menu prompt are edited through here and differ only in the
// arguments.
void FlowMenuPanel::editPrompt(int number, const QString& kind, int options)
{
    // Called only to renew m_menu, so the editor starts from the current prompt. Its result is not
    // needed: without a flow the last known copy is shown.
    flowNow();
    const IvrPrompt prompt = promptOr(m_menu.second, number, kind);
    const FlowPanelNavigator navigator = m_navigator;
    FlowMenuManager* store = &FlowMenuManager::shared(m_ctx);
    const FlowSource source = m_flow;
    const QString key = m_menu.first;
    m_navigator.pushView(std::make_shared<FlowMenuEnterMessage>(
        m_ctx,
        [navigator, store, source, key, number](const IvrPrompt& p) {
            // Read again on saving, as the editor may have been open for a while. If the flow or
            // the menu is gone the prompt is dropped, but the page still closes.
            if (auto flow = source(); flow && flow->config.ivrs.find(key)) {
                flow->config.ivrs.find(key)->prompts.put(number, p);
                store->updateFlow(*flow);
            }
            navigator.popView();
            navigator.changed();
        },
        prompt, options));
}

void FlowMenuPanel::editAnnouncement()
{
    // The kind has to match the one prompts() falls back on, so that row and editor agree on an
    // announcement that was never set. The same holds for the menu prompt below.
    editPrompt(IvrPrompts::welcome, "text", 2);
}

void FlowMenuPanel::editMenuPrompt()
{
    editPrompt(IvrPrompts::menu, "text_auto", 1);
}

// The flow and m_menu come from the same reading, so the manager gets a menu that fits the flow.
// The callback holds only the navigator, since the panel of a deleted menu may not be there any
// more.
void FlowMenuPanel::deleteMenu()
{
    auto flow = flowNow();
    if (!flow) return;
    const FlowPanelNavigator navigator = m_navigator;
    FlowMenuManager::shared(m_ctx).deleteMenu(*flow, m_menu, [navigator] { navigator.changed(); });
}

void FlowMenuPanel::deleteOption(int key)
{
    auto flow = flowNow();
    if (!flow) return;
    // The row was drawn earlier, so the option is looked up again by key. If it has since been
    // removed, nothing happens.
    const IvrExtension* option = m_menu.second.extensions.find(key);
    if (!option) return;
    QPointer<FlowMenuPanel> self(this);
    const FlowPanelNavigator navigator = m_navigator;
    FlowMenuManager::shared(m_ctx).deleteExtension({key, *option}, *flow, m_menu, [self, navigator] {
        if (self) navigator.changed();
    });
}

// Opens the editor on the option as it is now, not as the row shows it. A row whose option has
// gone does nothing when clicked.
void FlowMenuPanel::openOption(int key)
{
    auto flow = flowNow();
    if (!flow) return;
    const IvrExtension* option = m_menu.second.extensions.find(key);
    if (!option) return;
    m_navigator.pushView(std::make_shared<FlowMenuOption>(m_ctx, FlowMenuOption::OptionEntry{key, *option}, *flow,
                                                          m_menu, FlowMenuOptionMode::edit, m_navigator));
}

// Gives the menu as the flow holds it now, or an empty configuration under the same key when the
// flow or the menu is missing. Callers that must not go on without the menu have to test for it
// themselves, as openEditor() does.
FlowMenuPanel::MenuEntry FlowMenuPanel::Actions::menuNow() const
{
    auto f = flow();
    const TKL::Ivr::IvrConfig* menu = f ? f->config.ivrs.find(menuKey) : nullptr;
    return {menuKey, menu ? *menu : TKL::Ivr::IvrConfig{}};
}

// The common last step for every type of new option: names it and opens the editor in add mode.
// Nothing is sent from here, and if the flow or the menu vanished while the choosers were open, no
// editor appears.
void FlowMenuPanel::Actions::openEditor(int key, IvrExtension option) const
{
    auto f = flow();
    if (!f || !f->config.ivrs.find(menuKey)) return;
    // The automatic name depends on what the option points to, so it is made only now that the
    // option is filled in, and against the flow just read.
    option.name = FlowMenuUtils::autoExtensionName(option, *f, FlowNames::forWindow(*ctx));
    navigator.pushView(std::make_shared<FlowMenuOption>(*ctx, FlowMenuOption::OptionEntry{key, std::move(option)}, *f,
                                                        menuNow(), FlowMenuOptionMode::add, navigator));
}

void FlowMenuPanel::addOption()
{
    // The whole chain runs on this copy, so it goes on even if the panel is rebuilt or deleted
    // while the pages are open.
    const Actions a = actions();
    m_navigator.pushView(std::make_shared<FlowMenuChooseDtmf>(
        m_ctx,
        [a](int key, std::optional<int>) {
            a.navigator.pushView(std::make_shared<FlowMenuChooseOptionType>(*a.ctx, [a, key](FlowMenuOptionType type) {
                a.addOptionOfType(key, type);
            }));
        },
        a.menuNow().second, false));
}

// Opens the choosers the type needs and ends in openEditor(). A chooser's callback has a fixed
// order: copy what is needed, build the option from what the page handed over, pop, then push the
// editor. Popping after the push would take the editor away again. After popToRoot() the editor
// lies directly on the root, while after popView() the type chooser stays beneath it.
void FlowMenuPanel::Actions::addOptionOfType(int key, FlowMenuOptionType type) const
{
    auto f = flow();
    if (!f) return;
    const Actions a = *this;
    const int64_t flowId = f->widgetId;
    switch (type) {
    case FlowMenuOptionType::GoToMenuType:
        navigator.pushView(std::make_shared<FlowMenuChooseGoTo>(
            *ctx, *f,
            [a, key](const FlowMenuChooseGoToResult& r) {
                // Popping releases the chooser with this callback: what it needs is copied first.
                const Actions keep = a;
                const int k = key;
                bool ok = false;
                const int64_t id = r.key.toLongLong(&ok);
                // A flow is named by its id in digits: "42" with isFlow set becomes goToFlow(42).
                // A result that is not a flow, or whose key does not parse as a number, is taken
                // as a menu key.
                const IvrExtension option =
                    r.isFlow && ok ? FlowMenuUtils::goToFlow(id) : FlowMenuUtils::goToMenu(r.key);
                keep.navigator.popToRoot();
                keep.openEditor(k, option);
            },
            true));
        return;
    case FlowMenuOptionType::PlayMessageType: {
        IvrPrompt empty;
        empty.prefer = "text";
        navigator.pushView(std::make_shared<FlowMenuEnterMessage>(
            *ctx,
            [a, key](const IvrPrompt& p) {
                const Actions keep = a;
                const int k = key;
                // Built before the pop, because the prompt is a reference that may belong to the
                // page about to be released.
                const IvrExtension option = FlowMenuUtils::playMessage(p, a.menuKey);
                keep.navigator.popToRoot();
                keep.openEditor(k, option);
            },
            empty, 2));
        return;
    }
    case FlowMenuOptionType::DirectionsHoursType:
        // The address first, then the working hours from the directions it gave.
        navigator.pushView(
            std::make_shared<FlowMenuChooseAddress>(*ctx, [a, key](const TKL::Ivr::IvrDirectionsExtension& address) {
                const Actions keep = a;
                const int k = key;
                // The address is copied for the same reason, and then passed to the working hours
                // page, which adds to it. Its callback returns the combined directions.
                const TKL::Ivr::IvrDirectionsExtension found = address;
                keep.navigator.popView();
                keep.navigator.pushView(std::make_shared<FlowMenuChooseWorkingHours>(
                    *keep.ctx,
                    [keep, k](const TKL::Ivr::IvrDirectionsExtension& d) {
                        const Actions again = keep;
                        const int kk = k;
                        const IvrExtension option = FlowMenuUtils::directions(d);
                        again.navigator.popView();
                        // Both the address and the hours page have been popped one by one by now,
                        // so the editor opens above the type chooser.
                        again.openEditor(kk, option);
                    },
                    true, found));
            }));
        return;
    case FlowMenuOptionType::DialSomeoneType:
        navigator.pushView(std::make_shared<FlowMenuChooseDial>(
            *ctx,
            [a, key](const std::vector<FlowDialPick>& picks) {
                // Popping releases this callback; what it needs afterwards is copied first.
                const Actions keep = a;
                const int k = key;
                const IvrExtension option = FlowMenuUtils::dialList(picks);
                keep.navigator.popToRoot();
                keep.openEditor(k, option);
            },
            FlowMenuChooseDial::Recipients{}));
        return;
    case FlowMenuOptionType::CompanySearchType:
        navigator.pushView(std::make_shared<FlowMenuChooseGroup>(*ctx, [a, key](uint64_t id) {
            const Actions keep = a;
            const int k = key;
            // The id arrives by value, so here the option can still be made after the pop.
            keep.navigator.popView();
            keep.openEditor(k, FlowMenuUtils::companyDirectory(static_cast<int64_t>(id)));
        }));
        return;
    case FlowMenuOptionType::MeetingSomeoneType:
        navigator.pushView(std::make_shared<FlowMenuChooseTallikUser>(*ctx, [a, key](uint64_t id) {
            const Actions keep = a;
            const int k = key;
            keep.navigator.popView();
            keep.openEditor(k, FlowMenuUtils::meeting(static_cast<int64_t>(id)));
        }));
        return;
    case FlowMenuOptionType::RecordVoiceType:
        // There is nothing to choose for a voicemail: the pages are closed and the editor opens at
        // once with an option made from the flow's id.
        navigator.popToRoot();
        openEditor(key, FlowMenuUtils::recordVoicemail(flowId));
        return;
    case FlowMenuOptionType::ChargeType:
        // The answer comes later from the server. Only an active bank account leads to the editor.
        // Otherwise the type chooser stays open, so another type can be picked.
        checkBank([a, key, flowId](bool active) {
            if (active) a.openEditor(key, FlowMenuUtils::charge(flowId));
        });
        return;
    }
}

// Asks the server whether the flow's bank account is active and reports it through done. Without a
// flow it returns before the progress dialog is shown, and done is not called. A negative answer
// and a failed request both show the warning and then report false.
void FlowMenuPanel::Actions::checkBank(std::function<void(bool)> done) const
{
    auto f = flow();
    if (!f) return;
    // The reply handlers capture the context itself and not this Actions object, which may be gone
    // by then. The context must outlive the request.
    TKD::UiContext& c = *ctx;
    Widgets::TallikProgressDialog::show(c);
    auto warn = [&c] {
        Widgets::TallikWarningDialog::show(c, "Set up your bank account in Wallet -> Merchant account, to use payments",
                                           "Bank not set up", {"Ok", nullptr, {}});
    };
    auto request = std::make_shared<TKL::Stripe::TSRStripeGetBankStatus>(
        c, [&c] { return TallikRest::AccessToken::fromAppConfig(c).token; }, c.tkd.apiURL(), f->widgetId);
    request->start(
        [&c, done, warn](TKL::TallikServerRequest& r) {
            Widgets::TallikProgressDialog::hide(c);
            bool active = false;
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing, and such a result counts as not active.
            if (const auto* s = std::any_cast<TKL::Stripe::TSRStripeBankStatus>(&r.result())) active = s->active;
            // The status points into the request's result, so the flag is copied out before the
            // request is disposed of.
            r.dispose();
            if (!active) warn();
            done(active);
        },
        [&c, done, warn](TKL::TallikServerRequest& r, const TKL::TSRError&) {
            // The progress dialog is closed before the warning opens, so the two do not lie over
            // each other.
            Widgets::TallikProgressDialog::hide(c);
            r.dispose();
            warn();
            done(false);
        });
}

} // namespace Tallik::CallFlow
