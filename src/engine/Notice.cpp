#include "engine/Notice.h"

#include "engine/Ui.h"

namespace engine {

namespace {

class NoticeTimer : public Component {
public:
    float left = 0;
    void frame() override {
        left -= world().time.unscaledDeltaTime;
        if (left <= 0) world().destroy(object());
    }
};

Object& element(World& w, const std::string& name, Object* parent, Vec2 size, Vec2 position) {
    Object& o = w.create(name, parent);
    o.rect.anchorMin = {0.5f, 1};
    o.rect.anchorMax = {0.5f, 1};
    o.rect.pivot = {0.5f, 1};
    o.rect.sizeDelta = size;
    o.setLocalPosition({position.x, position.y, 0});
    return o;
}

}  // namespace

void showNotice(World& w, const std::string& text, float seconds) {
    Object* root = w.findAny("Canvas_Notice");
    if (root && !root->destroyed()) {
        Object* t = w.findAny("notice");
        // One message at a time, so the plate never overflows: the latest is what counts.
        if (auto* l = t ? t->get<Label>() : nullptr) l->text = text;
        if (auto* timer = root->get<NoticeTimer>()) timer->left = seconds;
        return;
    }
    root = &w.create("Canvas_Notice");
    root->add<Canvas>().sortingOrder = 1000;
    root->add<NoticeTimer>().left = seconds;
    w.dontDestroyOnLoad(*root);
    // Below the top bar of the screens, where the level name and the pause button are.
    auto& plate = element(w, "noticePlate", root, {1000, 260}, {0, -135}).add<Image>();
    plate.color = {0.08f, 0.06f, 0.1f, 0.94f};
    plate.raycastTarget = false;
    auto& label = element(w, "notice", root, {940, 240}, {0, -145}).add<Label>();
    label.text = text;
    label.fontSize = 38;
    label.color = {1, 0.93f, 0.75f, 1};
    label.alignment = TextAnchor::MiddleCenter;
}

}  // namespace engine
