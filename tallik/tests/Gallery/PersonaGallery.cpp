// The persona header of a signed-in user (Ann, two numbers; Bob, verified), its selector popup
// over the window, and the persona drop-down.
#include "GalleryShots.h"
#include "Persona/PersonaFixture.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"
#include "Tallik/Widgets/Persona/PersonaSelector.h"

using namespace Tallik::Widgets;

namespace {

class PersonaGallery : public PersonaFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since ctx, root() and start() all come from it.
        PersonaFixture::SetUp();
        contactFlags[200] = 2;
        start();
        QWidget* r = root();
        // Filling the background makes Qt paint the palette's Window colour behind the header and
        // the popup, so the pictures stand on white whatever the system palette is.
        r->setAutoFillBackground(true);
        QPalette pal = r->palette();
        pal.setColor(QPalette::Window, Qt::white);
        r->setPalette(pal);
        // The header is a child of root(), so Qt deletes it together with that widget.
        header = new PersonaHeader(*ctx, nullptr, r);
        header->setGeometry(0, 0, 360, 70);
        header->show();
        turn();
    }

    PersonaHeader* header = nullptr;
};

TEST_F(PersonaGallery, HeaderAndSelector)
{
    Gallery::golden(*header, "persona_header");
    header->_showSelector();
    turn();
    ASSERT_EQ(items(), 1u);
    Gallery::shoot(*root(), "persona_selector_popup");
}

TEST_F(PersonaGallery, DropDown)
{
    QWidget* box = PersonaSelector::build(*ctx, client().mainPersona(), [](const auto&) {});
    // setParent() hands the box over to root() and leaves it hidden, so show() has to come after
    // it.
    box->setParent(root());
    box->setGeometry(20, 100, 300, 70);
    box->show();
    turn();
    Gallery::shoot(*box, "persona_drop_down");
}

} // namespace
