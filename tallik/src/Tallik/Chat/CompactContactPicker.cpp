#include "Tallik/Chat/CompactContactPicker.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ContactsPickerLayout.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Chat/ContactsPickerRow.h"
#include "Tallik/Chat/SuggestionsItem.h"
#include "Tallik/Chat/NewChatTap.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/KitLineEdit.h"
#include "Tallik/Widgets/Link.h"
#include "Tallik/Widgets/OverlayLayer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;
using TKD::Zaz::ZazContactsSelectorModel;

namespace {

const QString kHint = QStringLiteral("Enter the name or number");

QWidget* chip(const QString& name, std::function<void()> onTap)
{
    auto* box = new QWidget;
    box->setObjectName("contactChip");
    box->setAutoFillBackground(false);
    box->setStyleSheet("#contactChip { background: " + KitColors::css(KitColors::lightAccent) +
                       "; border-radius: 14px; }");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(28);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(KitLabel::make(name + QString::fromUtf8("  \u00d7"), KitFont::regular(14),
                                  QColor::fromRgba(KitColors::darkText)));
    attachTap(box, std::move(onTap));
    return box;
}

} // namespace

CompactContactPicker::CompactContactPicker(TKD::UiContext& ctx, std::shared_ptr<ZazContactsSelectorModel> model,
                                           Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_model(std::move(model)), m_options(options)
{
    setObjectName("compactContactPicker");
    m_filter = m_model->filter;
    if (!m_filter) {
        auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
        if (persona && persona->contactsList()) {
            m_filter = persona->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kAddressBook,
                                                             ZazContactsFilter::kWithUser);
            m_ownsFilter = true;
        }
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(options.withFrame ? 12 : 0, 6, options.withFrame ? 12 : 0, 6);
    row->setSpacing(6);
    m_chips = new QHBoxLayout;
    m_chips->setSpacing(6);
    row->addLayout(m_chips);
    m_field = new KitLineEdit(this);
    m_field->setObjectName("pickerField");
    m_field->setFrame(false);
    m_field->setFont(KitFont::regular(16));
    m_field->setMinimumHeight(32);
    if (m_filter) {
        m_field->setText(m_filter->text());
        m_filterListener = m_filter->createSimpleListener([this] { onFilterChanged(); });
    }
    row->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { onTextEdited(text); });
    m_modelKey = m_model->addListener([this] { onModelChanged(); });
    rebuildChips();
}

CompactContactPicker::~CompactContactPicker()
{
    m_model->removeListener(m_modelKey);
    if (m_filterListener) m_filter->removeListener(m_filterListener);
    closeSuggestions();
    if (m_ownsFilter && m_filter) m_filter->destroy();
}

int CompactContactPicker::chipCount() const
{
    return m_chips->count();
}

void CompactContactPicker::toggle(ZazContactsSelectorModel& model, const std::shared_ptr<ZazContact>& contact)
{
    if (!contact || !contact->isValidObj()) return;
    if (model.testContact(*contact))
        model.delContact(*contact);
    else
        model.addContact(contact, contact->userId());
}

QWidget* CompactContactPicker::buildContactItem(TKD::UiContext& ctx, uint32_t index,
                                                const std::shared_ptr<ZazContactsSelectorModel>& model,
                                                std::shared_ptr<ZazContactsFilter> filter)
{
    if (!filter) filter = model->filter;
    std::shared_ptr<ZazContact> contact = filter ? filter->at(index) : ZazContact::dummy(ctx);
    if (contact->isValidObj()) contact->loadShortInfo(filter.get());
    std::weak_ptr<ZazContactsSelectorModel> weak = model;
    return new ContactsPickerRow(ctx, contact, model->testContact(*contact), false, [weak, contact] {
        if (auto m = weak.lock()) toggle(*m, contact);
    });
}

void CompactContactPicker::addContactItems(TKD::UiContext& ctx, const std::shared_ptr<ZazContactsSelectorModel>& model,
                                           const std::shared_ptr<ZazContactsFilter>& filter, uint32_t limit,
                                           QBoxLayout& column, FilterRows& shown)
{
    const uint32_t rows = std::min(filter->size(), limit);
    std::vector<const void*> contacts;
    contacts.reserve(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        auto* item = static_cast<ContactsPickerRow*>(buildContactItem(ctx, i, model, filter));
        contacts.push_back(item->contact()->handle());
        column.addWidget(item);
    }
    shown.show(std::move(contacts));
}

void CompactContactPicker::onModelChanged()
{
    const bool added = m_model->changeKind() == ZazContactsSelectorModel::kAdded;
    rebuildChips();
    if (added) {
        m_field->clear();
        if (m_filter) m_filter->setFilter(m_filter->mode(), QString());
        closeSuggestions();
    }
    if (!m_options.withSuggestions) m_field->setFocus(Qt::OtherFocusReason);
}

void CompactContactPicker::onTextEdited(const QString& text)
{
    if (m_filter) {
        // The filter's own reports of the new text wait for the one rebuild below.
        m_settingText = true;
        m_filter->setFilter(m_filter->mode(), Utils::SearchNumber::forFilter(m_ctx, text));
        m_settingText = false;
    }
    if (m_options.withSuggestions) updateSuggestions();
}

void CompactContactPicker::onFilterChanged()
{
    if (!m_options.withSuggestions || m_settingText || m_field->text().isEmpty()) return;
    // Only a change of the rows rebuilds an open drop-down.
    if (m_suggestionsId == 0 || m_shownRows.changed(*m_filter, kSuggestionRows)) updateSuggestions();
}

void CompactContactPicker::rebuildChips()
{
    ContactsPickerLayout::clear(m_chips);
    for (const auto& entry : m_model->selection()) {
        std::weak_ptr<ZazContactsSelectorModel> weak = m_model;
        const int64_t id = entry.id;
        const QString name = entry.contact ? entry.contact->displayName() : QString();
        m_chips->addWidget(chip(name, [weak, id] {
            if (auto m = weak.lock()) m->delItemId(id);
        }));
    }
    m_field->setHint(m_model->isEmpty() ? kHint : QString(), QColor::fromRgba(KitColors::grey));
    update();
}

void CompactContactPicker::updateSuggestions()
{
    if (m_field->text().isEmpty() || !m_filter || m_filter->size() == 0) {
        closeSuggestions();
        return;
    }
    auto* list = new QWidget;
    list->setObjectName("suggestions");
    list->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(12, 4, 12, 4);
    FilterRows shown;
    addContactItems(m_ctx, m_model, m_filter, kSuggestionRows, *column, shown);
    list->setFixedWidth(width());
    closeSuggestions();
    m_shownRows = std::move(shown);
    m_suggestionsId = OverlayLayer::nextId(m_ctx);
    QPointer<CompactContactPicker> self(this);
    OverlayLayer::pushItem(m_ctx, std::make_unique<SuggestionsItem>(
                                      m_suggestionsId,
                                      [self, id = m_suggestionsId] {
                                          if (self && self->m_suggestionsId == id) self->m_suggestionsId = 0;
                                      },
                                      OverlayAnchor(this), list));
}

void CompactContactPicker::closeSuggestions()
{
    m_shownRows.clear();
    if (m_suggestionsId == 0) return;
    const int64_t id = m_suggestionsId;
    m_suggestionsId = 0;
    OverlayLayer::removeItem(m_ctx, id);
}

void CompactContactPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_options.autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void CompactContactPicker::paintEvent(QPaintEvent*)
{
    if (!m_options.withFrame) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace Tallik::Chat
