#pragma once
// Tallik::Contacts::ProfileEditorMixin: a page base (ViewPage or a page derived from it) that edits
// a profile with a ProfileEditor: its body, its Save button and the release of the editors on
// disposal. The page sets the editor's sections and flags, loads its model and implements
// doSaveProfile and the other hooks of ProfileEditorHost.
#include "Tallik/Contacts/ProfileEditor.h"
#include "Tallik/Contacts/ProfileEditorHost.h"
#include "Tallik/Utils/ViewPage.h"

#include <utility>

namespace Tallik::Contacts {

template <class Base>
class ProfileEditorMixin : public Base, public ProfileEditorHost {
public:
    // ctx, then the base's own arguments (ViewPage: withPadding).
    template <class... BaseArgs>
    explicit ProfileEditorMixin(TKD::UiContext& ctx, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), editor(ctx, *this)
    {}

    QWidget* createWidget(Utils::ViewController&, QWidget* parent) override { return editor.createWidget(parent); }
    QWidget* rightButton(QWidget* parent) override { return editor.rightButton(parent); }
    bool refreshWidget() override { return editor.refreshInPlace(); }
    void onPageDispose() override
    {
        editor.onPageDispose();
        Base::onPageDispose();
    }
    std::shared_ptr<Utils::ViewPage> editorPage() override { return this->shared_from_this(); }

    ProfileEditor editor;
};

// The layering onto ViewPage.
using ProfileEditorPage = ProfileEditorMixin<Utils::ViewPage>;

} // namespace Tallik::Contacts
