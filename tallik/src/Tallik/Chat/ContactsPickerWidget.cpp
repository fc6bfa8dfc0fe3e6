#include "Tallik/Chat/ContactsPickerWidget.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Contacts/ContactsPickerModeSelector.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Chat/ContactsPickerRow.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Lists/RowsArea.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Chat {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactsFilter;

ContactsPickerWidget::ContactsPickerWidget(TKD::UiContext& ctx, Options options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_options(std::move(options))
{
    setObjectName("contactsPicker");
    m_filter = m_options.model->filter;
    if (!m_filter) {
        auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
        if (persona && persona->contactsList()) {
            m_filter = persona->contactsList()->createFilter(m_options.filterType, m_options.filterMode);
            m_ownsFilter = true;
        }
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m_options.padding);
    column->setSpacing(0);
    Widgets::SearchInputOptions searchOptions;
    searchOptions.hintText = m_options.searchHolderText;
    searchOptions.onChanged = [this](const QString& text) {
        if (m_filter) m_filter->setFilter(m_filter->mode(), Utils::SearchNumber::forFilter(m_ctx, text));
    };
    auto* search = new Widgets::SearchInput(ctx, std::move(searchOptions));
    search->setObjectName("pickerSearch");
    column->addWidget(search);
    m_modeSlot = new QVBoxLayout;
    m_modeSlot->setContentsMargins(0, 12, 0, 4);
    column->addLayout(m_modeSlot);
    const Widgets::RowsArea list = Widgets::RowsArea::make("pickerRows");
    m_rows = list.rows;
    column->addWidget(list.area, 1);
    if (m_filter) {
        m_filterListener = m_filter->createSimpleListener([this] {
            rebuildModeSelector();
            rebuildRows();
        });
    }
    m_modelKey = m_options.model->addListener([this] {
        rebuildRows();
        if (m_options.onModelChanged) m_options.onModelChanged();
    });
    rebuildModeSelector();
    rebuildRows();
}

ContactsPickerWidget::~ContactsPickerWidget()
{
    m_options.model->removeListener(m_modelKey);
    if (m_filter && m_filterListener) m_filter->removeListener(m_filterListener);
    if (m_ownsFilter && m_filter) m_filter->destroy();
}

QString ContactsPickerWidget::limitWarning(int limit)
{
    return Contacts::ContactsPickerWidget::limitWarning(limit);
}

void ContactsPickerWidget::tapContact(const std::shared_ptr<ZazContact>& contact)
{
    auto& model = *m_options.model;
    if (!contact || !contact->isValidObj()) return;
    const bool picked = model.testContact(*contact);
    if (!picked && m_options.singleMode) {
        model.clear();
    } else if (!picked && static_cast<int>(model.selection().size()) >= m_options.limit) {
        Widgets::TallikWarningDialog::show(m_ctx, limitWarning(m_options.limit), "Limit exceeded");
        return;
    }
    CompactContactPicker::toggle(model, contact);
}

QWidget* ContactsPickerWidget::noResults()
{
    auto* label = Widgets::KitLabel::make("No results", Widgets::KitFont::regular(16),
                                          QColor::fromRgba(Widgets::KitColors::grey));
    label->setObjectName("noResults");
    label->setAlignment(Qt::AlignHCenter);
    label->setContentsMargins(0, 20, 0, 20);
    return label;
}

int ContactsPickerWidget::rowCount() const
{
    return m_rows->count();
}

QWidget* ContactsPickerWidget::row(int index) const
{
    QLayoutItem* item = m_rows->itemAt(index);
    return item ? item->widget() : nullptr;
}

void ContactsPickerWidget::rebuildModeSelector()
{
    Widgets::clearLayout(m_modeSlot);
    if (!m_options.withModeSelector || !m_filter) return;
    m_modeSlot->addWidget(Contacts::ContactsPickerModeSelector::build(m_ctx, m_filter->mode(), [this](uint32_t mode) {
        if (m_filter) m_filter->setFilter(mode, m_filter->text());
    }));
}

void ContactsPickerWidget::rebuildRows()
{
    Widgets::clearLayout(m_rows);
    if (!m_filter) return;
    const uint32_t n = m_filter->size();
    if (n == 0 && !m_filter->text().trimmed().isEmpty()) {
        m_rows->addWidget(noResults());
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        std::shared_ptr<ZazContact> contact = m_filter->at(i);
        if (contact->isValidObj()) contact->loadShortInfo(m_filter.get());
        QPointer<ContactsPickerWidget> self(this);
        m_rows->addWidget(new ContactsPickerRow(m_ctx, contact, m_options.model->testContact(*contact),
                                                m_options.showCheckBox, [self, contact] {
                                                    if (self) self->tapContact(contact);
                                                }));
    }
}

} // namespace Tallik::Chat
