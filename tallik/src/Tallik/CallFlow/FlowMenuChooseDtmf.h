#pragma once
// Tallik::CallFlow::FlowMenuChooseDtmf: the "Assign key" page: the keypad and the start and
// no-input keys of a menu, showing which are free and which the option has now. A free key is
// handed back at once; a taken one, when the option has a key, after the swap question with the
// option's key as swap key. The caller pops the page.
#include "TKL/Ivr/IvrConfig.h"
#include "Tallik/Utils/ViewPage.h"

#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChooseDtmf : public Utils::ViewPage {
public:
    static constexpr int kBoxWidth = 400;
    static constexpr int kBoxHeight = 600;
    using Result = std::function<void(int key, std::optional<int> swapKey)>;
    enum class Look { selected, normal, dimmed };

    FlowMenuChooseDtmf(TKD::UiContext& ctx, Result result, TKL::Ivr::IvrConfig menu, bool edit,
                       std::optional<int> currentKey = std::nullopt);

    QString title() const override { return "Assign key"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageActivated() override;

    bool isFree(int key) const;
    Look lookOf(int key) const;
    bool outlined(int key) const { return m_edit && !isFree(key); }
    // Hands key (and the key it swaps with) to the caller; the page stays until the caller pops it.
    void popResult(int key, std::optional<int> swapKey = std::nullopt);
    // What a tap on key does.
    void tap(int key);
    // The swap question for key.
    QString swapQuestion(int key) const;

private:
    QWidget* keyButton(int key, int size);

    TKD::UiContext& m_ctx;
    Result m_result;
    TKL::Ivr::IvrConfig m_menu;
    bool m_edit;
    std::optional<int> m_currentKey;
    std::vector<int> m_free;
};

} // namespace Tallik::CallFlow
