#pragma once
// Tallik::Utils::PhoneNumberEdit: one phone row of the profile editor: a page-unique id, the
// number it was made from, its text and its kind (1 mobile, 2 home, 3 work).
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Widgets/Text/TextController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Tallik::Utils {

struct PhoneNumberEdit {
    int id = 0;
    TKD::Zaz::ZazPhoneNumberInfo info;
    std::shared_ptr<Widgets::TextController> controller;
    uint32_t type = 0;
    // The row's kind label as last built: the anchor of the kind menu.
    QPointer<QWidget> kindLabel;

    PhoneNumberEdit(int rowId, TKD::Zaz::ZazPhoneNumberInfo number)
        : id(rowId),
          info(std::move(number)),
          controller(std::make_shared<Widgets::TextController>(info.raw)),
          type(info.kind)
    {}
    // "Mobile", "Home", "Work", else "Phone".
    static QString typeLabel(uint32_t kind);
};

} // namespace Tallik::Utils
