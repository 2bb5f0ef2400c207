#include "state/RUK_Text.h"

#include <nlohmann/json.hpp>

void RUK_Text::start() {
    if (meshText) {
        meshText->text = text;
        meshText->color = colorText;
    }
    if (myAnim) myAnim->crossFade(indexAnim, 0);
}

void RUK_Text::dumpFields(nlohmann::json& out) const {
    out["text"] = text;
    out["color"] = colorText.hex();
    const engine::Object* p = object().parent();
    out["parent"] = p ? p->name : std::string();
}
