#pragma once
// Tallik::Chat::NewPollWidget: the "New poll" dialog of the editor's add menu: a question of at
// most 100 user-perceived characters, the multiple-answers switch, two to five options (the
// third and later can be deleted) and "Create", enabled once the question and every option have
// text. At most one is on screen (a per-window record); closing it without "Create" drops what
// was typed. Thread: the UI thread of its window.
#include "TKD/Zaz/ZazPollInfo.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class TallikSwitch;
}

namespace Tallik::Chat {

class NewPollWidget : public QWidget {
public:
    static constexpr int kQuestionLimit = 100;
    static constexpr int kMaxOptions = 5;
    using OnCreate = std::function<void(const TKD::Zaz::ZazPollInfo&)>;

    static NewPollWidget* show(TKD::UiContext& ctx, OnCreate onCreate);
    static void hide(TKD::UiContext& ctx);
    // The dialog on screen, or none.
    static NewPollWidget* current(TKD::UiContext& ctx);

    NewPollWidget(TKD::UiContext& ctx, OnCreate onCreate, QWidget* parent = nullptr);
    ~NewPollWidget() override;

    bool _isReady2Send() const;
    QStringList getOptionTextList() const;
    void _addOption();
    void removeOption(int index);

    QLineEdit* questionField() const { return _question; }
    const std::vector<QLineEdit*>& optionFields() const { return _options; }
    // The option row's delete button, or none for the first two.
    QWidget* deleteButton(int index) const;
    QWidget* addOptionLink() const { return m_addOption; }
    QWidget* createButton() const { return m_create; }
    Widgets::TallikSwitch* multipleSwitch() const { return m_switch; }
    bool isMultiple() const { return _isMultiple; }
    void setMultiple(bool multiple);
    void create();

private:
    struct Record {
        explicit Record(TKD::UiContext&) {}
        QPointer<NewPollWidget> dialog;
    };
    void onQuestionChanged();
    void rebuild();

    TKD::UiContext& m_ctx;
    OnCreate onCreate;
    QLineEdit* _question = nullptr;
    std::vector<QLineEdit*> _options;
    std::vector<QWidget*> m_rows;
    bool _isMultiple = false;
    Widgets::TallikSwitch* m_switch = nullptr;
    QVBoxLayout* m_optionList = nullptr;
    QWidget* m_addOption = nullptr;
    QWidget* m_create = nullptr;
    QVBoxLayout* m_footer = nullptr;
};

} // namespace Tallik::Chat
