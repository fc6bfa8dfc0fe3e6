#pragma once
// Tallik::CallFlow::FlowChooseTemplate: the "New flow" dialog (600 x 600): the four ready-made
// templates and "Start from scratch" as tiles; a template's tile loads its name and description
// and shows them with the onboarding steps; "Got it" closes the dialog and hands the template id
// over, "Start from scratch" hands over 0 at once. The handler runs after the dialog is closed.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKL {
class TallikServerRequest;
}

namespace Tallik::CallFlow {

class FlowChooseTemplate : public QWidget {
public:
    using Handler = std::function<void(int templateId)>;
    struct Template {
        int id;
        const char* title;
        const char* text;
        const char* icon;
    };
    static const Template kTemplates[5];
    // The width of the intro and of the description view.
    static constexpr int kTextWidth = 450;

    FlowChooseTemplate(TKD::UiContext& ctx, Handler handler);
    ~FlowChooseTemplate() override;
    static FlowChooseTemplate* show(TKD::UiContext& ctx, Handler handler);

    bool showsDescription() const { return m_name && m_description; }
    void tapTile(int id);
    void back();
    void gotIt();
    void closeDialog();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    QWidget* titleRow();
    QWidget* tiles();
    QWidget* descriptionView();

    TKD::UiContext& m_ctx;
    Handler m_handler;
    std::optional<QString> m_name;
    std::optional<QString> m_description;
    std::optional<int> m_templateId;
    std::shared_ptr<TKL::TallikServerRequest> m_request;
    QVBoxLayout* m_layout;
};

} // namespace Tallik::CallFlow
