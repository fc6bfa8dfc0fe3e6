#pragma once
// Tallik::Pnv::PNVEditField: the number entry of a verification: the country selector above the
// calling-code field ("+ ", at most 4 typed digits) and the national-number field (at most 18),
// both kept in step with the PNVState. A country picked in the selector rewrites the calling
// code; the national number is never rewritten from the state. The number field has the focus
// when first shown, and Enter in it requests the code when the state may start.
#include "Tallik/Pnv/PNVCountrySelector.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class PNVState;


class PNVEditField : public QWidget {
public:
    static constexpr int kMaxCallingCode = 4;
    static constexpr int kMaxPhoneNumber = 18;
    static constexpr int kCallingCodeWidth = 80;

    PNVEditField(TKD::UiContext& ctx, PNVState& state, QWidget* parent = nullptr);
    ~PNVEditField() override;

    QLineEdit* callingCodeField() const { return m_callingCode; }
    QLineEdit* phoneNumberField() const { return m_phoneNumber; }
    PNVCountrySelector* countrySelector() const { return m_selector; }
    bool isLongCallingCode() const { return m_isLongCallingCode; }

protected:
    // First shown: the number field takes the keyboard focus.
    void showEvent(QShowEvent* e) override;

private:
    void onStateChanghed();
    QLineEdit* buildCallingCodeField();
    QLineEdit* buildPhoneNumberField();
    // The selector is made once, then updated in place.
    void buildCountryDropDownButton();
    void applyCallingCodeLook();

    TKD::UiContext& m_ctx;
    PNVState& m_state;
    uint64_t m_listener = 0;
    QVBoxLayout* m_column = nullptr;
    QPointer<PNVCountrySelector> m_selector;
    QLabel* m_prefix = nullptr;
    QLineEdit* m_callingCode = nullptr;
    QLineEdit* m_phoneNumber = nullptr;
    bool m_isLongCallingCode = false;
    bool m_focused = false;
};

} // namespace Tallik::Pnv
