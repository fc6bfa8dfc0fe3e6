/*
 * Edits the payment request on a card: its amounts, label and description. The constructor loads
 * the card's values twice, as the state to compare with and as the working state. The configurator
 * and the two text fields report each edit to setPaymentData or setTexts, which store it in the
 * working state and announce the change; neither checks validity, as that is left to
 * saveCondition. Saving builds a new content object from the working state and closes the screen
 * with it.
 */
#include "Tallik/ProfileCards/UserGeneratedContentPayMeEditScreen.h"

#include "Tallik/Contacts/ContactUtils.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Payment/PaymentConfiguratorWidget.h"
#include "Tallik/Widgets/Payment/TallikPaymentStyle.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;
using TKL::Payment::PaymentData;

UserGeneratedContentPayMeEditScreen::UserGeneratedContentPayMeEditScreen(TKD::UiContext& ctx,
                                                                         UserGeneratedContent::Ptr payMe, bool isNew,
                                                                         std::function<void(Outcome)> onDone)
    : UserGeneratedContentEditScreen(ctx, std::move(payMe), isNew, std::move(onDone))
{
    if (content() && content()->kind() == UserGeneratedContent::Kind::payMe) {
        const auto& v = content()->payMeValue();
        m_initialPaymentData = paymentDataOf(v);
        // A missing label or description is read as an empty one, so the absence alone does not
        // count as a change to save.
        m_initialLabel = v.label.value_or(QString());
        m_initialDescription = v.description.value_or(QString());
    } else {
        m_initialPaymentData.type = PaymentData::kVariable;
    }
    // From here on only these copies change; the initial ones stay as the measure for
    // saveCondition.
    m_paymentData = m_initialPaymentData;
    m_label = m_initialLabel;
    m_description = m_initialDescription;
}

PaymentData UserGeneratedContentPayMeEditScreen::paymentDataOf(const UserGeneratedContentPayMeValue& v)
{
    PaymentData d;
    d.type = v.fixed.value_or(false) ? PaymentData::kFixed : PaymentData::kVariable;
    d.fixedAmount = v.fixedAmount;
    d.varMin = v.variableMin;
    d.varMax = v.variableMax;
    d.varRec = v.variableRec;
    return d;
}

bool UserGeneratedContentPayMeEditScreen::valid(const PaymentData& d)
{
    // Both bounds count as valid: 100 and 10000 pass, 99 and 10001 do not. An amount that is not
    // set fails as well.
    if (d.type == PaymentData::kFixed)
        return d.fixedAmount && *d.fixedAmount >= kFixedMin && *d.fixedAmount <= kFixedMax;
    // One missing amount of the three is enough to block saving. Amounts left over from the fixed
    // kind play no part here.
    if (d.type == PaymentData::kVariable) return d.varMin && d.varMax && d.varRec;
    return false;
}

bool UserGeneratedContentPayMeEditScreen::saveCondition() const
{
    if (!valid(m_paymentData)) return false;
    // A valid new card can be saved at once. For an existing one a text typed back to its first
    // wording is no longer a difference.
    return isNewContent() || !(m_paymentData == m_initialPaymentData) || m_label != m_initialLabel ||
           m_description != m_initialDescription;
}

void UserGeneratedContentPayMeEditScreen::_onSaveAction()
{
    // Checked again here because the method can be called without going through an enabled Save
    // button.
    if (!saveCondition()) return;
    UserGeneratedContentPayMeValue v;
    v.fixed = m_paymentData.type == PaymentData::kFixed;
    v.fixedAmount = m_paymentData.fixedAmount;
    v.variableMin = m_paymentData.varMin;
    v.variableMax = m_paymentData.varMax;
    v.variableRec = m_paymentData.varRec;
    // Always set, even when empty, so a card that had no label holds an empty one after saving.
    v.label = m_label;
    v.description = m_description;
    closeWith(UserGeneratedContent::payMe(alignment(), std::move(v), content() ? content()->contact() : nullptr));
}

void UserGeneratedContentPayMeEditScreen::setPaymentData(const PaymentData& d)
{
    m_paymentData = d;
    changed();
}

void UserGeneratedContentPayMeEditScreen::setTexts(const QString& label, const QString& description)
{
    // Limited here as well as by the fields' validator, since this method is public and may be
    // called with any text.
    m_label = Widgets::CharacterLimit::limit(label, kTextLength);
    m_description = Widgets::CharacterLimit::limit(description, kTextLength);
    changed();
}

QWidget* UserGeneratedContentPayMeEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcPayMeEdit");
    body->setFixedWidth(450);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // The callbacks below can fire after the page is gone; a weak pointer makes them do nothing
    // then, and does not keep the page alive.
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentPayMeEditScreen>(weak.lock()); };
    // Given the working data, not the initial data, so that building the body again keeps unsaved
    // amounts.
    auto* configurator =
        new PaymentConfiguratorWidget(m_ctx, TallikPaymentStyle(), m_paymentData, [self](const PaymentData& d) {
            if (auto p = self()) p->setPaymentData(d);
        });
    configurator->setObjectName("ugcPayMeConfigurator");
    column->addWidget(configurator);
    // Captures by reference, which holds because it runs only within buildBody; the handler
    // connected inside outlives it and so copies what it needs.
    auto field = [&](const QString& heading, const QString& name, const QString& text, bool isLabel) {
        column->addWidget(KitLabel::make(heading, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
        column->addSpacing(8);
        QLineEdit* edit = Contacts::ContactUtils::outlinedField("Enter something...");
        edit->setObjectName(name);
        // A light grey fill in a light grey outline that darkens while the field has the focus.
        edit->setStyleSheet("QLineEdit{background:#F4F5F7;border:1px solid #E1E3E8;border-radius:8px;"
                            "padding:10px 12px;} QLineEdit:focus{border-color:#8993A4;}");
        edit->setValidator(new Widgets::FieldFilter(kTextLength, false, edit));
        // Set before the signal is connected, so filling in the stored text is not reported as an
        // edit.
        edit->setText(text);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [self, isLabel](const QString& t) {
            // setTexts takes both texts, so each field passes on the other's current one;
            // otherwise typing in one would wipe the other.
            auto p = self();
            if (!p) return;
            if (isLabel)
                p->setTexts(t, p->m_description);
            else
                p->setTexts(p->m_label, t);
        });
        column->addWidget(edit);
    };
    column->addSpacing(30);
    field("Label", "ugcPayMeLabel", m_label, true);
    column->addSpacing(20);
    field("Description (as seen at checkout)", "ugcPayMeDescription", m_description, false);
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
