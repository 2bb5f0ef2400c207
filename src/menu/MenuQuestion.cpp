/*
 * Puts a question in front of a costly menu step and keeps that step as a function until the
 * player answers. askRecruit and askDiscard decide whether a question is needed; if not, they run
 * the step directly, otherwise ask fills the window and stores the step in m_onYes. That member is
 * also the window's state: yes and no act only while it is set, and close clears it before the
 * closing animation ends. RecruitFlourish and KeepYesAway are driven by their frame calls, one
 * timing the greeting, the other moving a window away from the finger as it opens.
 */
#include "menu/MenuQuestion.h"

#include <algorithm>
#include <cmath>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

// Replaces every occurrence of the field. The search resumes behind the inserted value, so a value
// that itself contains the mark cannot loop forever. In "Hire {hero}?" with the value "Ana", the
// mark is found at 5 and the search goes on from 8.
std::string fillWord(std::string text, const std::string& field, const std::string& value) {
    const std::string mark = "{" + field + "}";
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void RecruitFlourish::show(RUK_Menu& menu, int heroId) {
    const RUK_GameMaster& gm = *menu.gameMaster;
    const int p = gm.getPositionCharListByID(heroId);
    // A hero the catalogue does not know gets no greeting.
    if (p < 0) return;
    const RUK_Hero& h = gm.charList[size_t(p)];
    icon->sprite = h.heroIcon;
    title->text = fillWord(gm.getWord("RECRUIT_WELCOME"), "hero", h.heroName);
    hint->text = gm.getWord("RECRUIT_HINT");
    if (menu.sourceMenu && !menu.itemClip.empty()) menu.sourceMenu->playOneShot(menu.itemClip);
    m_age = 0;
    root->setActive(true);
    // Sets the scale and alpha at once, so the plate does not appear with the values its last
    // showing ended on. It must follow setActive, because frame returns early while the root is
    // hidden.
    frame();
}

void RecruitFlourish::frame() {
    if (!root->activeSelf()) return;
    m_age += world().time.deltaTime;
    // The picture pops in past its size and settles; the whole plate fades in its last half
    // second.
    const float t = std::min(m_age / 0.35f, 1.0f);
    // The scale is 0.4 at the start, 0.775 at t = 0.5 and 1 from 0.35 seconds on.
    const float scale = t < 1 ? 0.4f + 0.8f * t - 0.2f * t * t * t : 1.0f;
    icon->object().setLocalScale({scale, scale, 1});
    // The clamp holds alpha at 1 until 1.9 seconds; at 2.15 it is 0.5, and at 2.4 it reaches 0 and
    // the plate is hidden.
    const float alpha = std::clamp((kSeconds - m_age) / 0.5f, 0.0f, 1.0f);
    for (engine::Graphic* g :
         {static_cast<engine::Graphic*>(icon), static_cast<engine::Graphic*>(title),
          static_cast<engine::Graphic*>(hint)})
        g->color.a = alpha;
    if (auto* plate = root->get<engine::Image>()) plate->color.a = 0.97f * alpha;
    if (m_age >= kSeconds) root->setActive(false);
}

void KeepYesAway::frame() {
    const uint64_t now = world().time.frameCount;
    // This relies on frame not running while the window is hidden. After a run in frame 100, a run
    // in 101 is the same opening, while a run in 160 is a new one.
    const bool opened = m_lastFrame + 1 != now;  // hidden since the last frame it ran
    m_lastFrame = now;
    if (!opened) return;
    // The home position is taken once, before the first shift, so that later shifts do not add up.
    if (!m_home) {
        m_homePosition = panel->localPosition();
        m_home = true;
    }
    // The panel goes home before the button is measured, since an earlier opening may have left it
    // shifted.
    panel->setLocalPosition(m_homePosition);
    const engine::Vec2 finger = world().input().pointer;
    engine::ScreenRect r = yes->screenRect();
    // The button's area grows by a quarter of its height on each side: 80 high gives a margin of
    // 20 and a tested height of 120.
    const float margin = r.h * 0.25f;
    r = {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
    if (!r.contains(finger)) return;
    // Up from its place, or down when it stands above the middle already.
    const float dy = m_homePosition.y > 0 ? -shift : shift;
    panel->setLocalPosition({m_homePosition.x, m_homePosition.y + dy, m_homePosition.z});
}

// onYes must hold a callable, because asking() takes an empty one for no question. An empty sprite
// name hides the picture.
void MenuQuestion::ask(const std::string& question, const std::string& sprite,
                       const std::string& yesKey, const std::string& yesSprite,
                       std::function<void()> onYes) {
    const RUK_GameMaster& gm = *menu->gameMaster;
    if (menu->sourceMenu && !menu->clicClip.empty()) menu->sourceMenu->playOneShot(menu->clicClip);
    text->text = question;
    picture->sprite = sprite;
    picture->enabled = !sprite.empty();
    yesText->text = gm.getWord(yesKey);
    yesButton->sprite = yesSprite;
    noText->text = gm.getWord("QUESTION_NO");
    m_onYes = std::move(onYes);
    root->setActive(true);
    anim->crossFade("OPEN", 0);
}

void MenuQuestion::askRecruit() {
    const RUK_GameMaster& gm = *menu->gameMaster;
    const int index = menu->indexCharButtonSelected;
    if (index < 0 || size_t(index) >= gm.charList.size()) return;
    const RUK_Hero& h = gm.charList[size_t(index)];
    // Short coins: the purchase answers with its own refusal.
    if (gm.coins < h.price) {
        menu->buyChar();
        return;
    }
    // The id is copied into the step, so the greeting concerns the hero that was asked about even
    // if the selection changes. It appears only if the record is marked as bought after buyChar.
    const int id = menu->indexCharSelected;
    std::string q = fillWord(gm.getWord("QUESTION_RECRUIT"), "hero", h.heroName);
    q = fillWord(q, "price", std::to_string(h.price));
    q += "\n" +
         fillWord(gm.getWord("QUESTION_COINS_LEFT"), "left", std::to_string(gm.coins - h.price));
    ask(q, h.heroIcon, "QUESTION_RECRUIT_YES", "button_green", [this, id] {
        menu->buyChar();
        const int k = menu->gameMaster->getPositionCharSavedListByID(id);
        if (k >= 0 && menu->gameMaster->charData[size_t(k)].buyed) flourish->show(*menu, id);
    });
}

// An empty result means no question: a bad or empty slot, an unknown item, or one that may go at
// once. The equipped test comes first, so an equipped epic item gets that question even when it is
// the last copy.
std::string MenuQuestion::discardQuestion() const {
    const RUK_GameMaster& gm = *menu->gameMaster;
    const int slot = menu->indexInventory;
    if (slot < 0 || size_t(slot) >= gm.inventory.size()) return "";
    const int32_t id = gm.inventory[size_t(slot)];
    const int p = id > 0 ? gm.getPositionInventoryListByID(id) : -1;
    if (p < 0) return "";
    const RUK_Item& item = gm.itemList[size_t(p)];
    const std::string name = gm.getWord(item.itemName);
    if (menu->getArtifactEquiped(id))
        return fillWord(gm.getWord("QUESTION_DISCARD_EQUIPPED"), "item", name);
    const auto copies = std::count(gm.inventory.begin(), gm.inventory.end(), id);
    if (item.itemEpicity == ItemEpicity::Epic && copies == 1)
        return fillWord(gm.getWord("QUESTION_DISCARD_LAST"), "item", name);
    return "";
}

void MenuQuestion::askDiscard() {
    const std::string q = discardQuestion();
    if (q.empty()) {
        menu->removeItemFromInventory();
        return;
    }
    const RUK_GameMaster& gm = *menu->gameMaster;
    // A non-empty question proves that the slot and the catalogue position are valid, so they are
    // used unchecked here.
    const int32_t id = gm.inventory[size_t(menu->indexInventory)];
    const RUK_Item& item = gm.itemList[size_t(gm.getPositionInventoryListByID(id))];
    ask(q, item.itemIcon, "QUESTION_DISCARD_YES", "button_red",
        [this] { menu->removeItemFromInventory(); });
}

void MenuQuestion::yes() {
    if (!asking()) return;
    // The step is moved out first because close clears m_onYes. It runs after close, so a step
    // that asks a new question does not have it cancelled. A second press finds asking() false.
    std::function<void()> step = std::move(m_onYes);
    close();
    step();
}

void MenuQuestion::no() {
    if (!asking()) return;
    if (menu->sourceMenu && !menu->clicClip.empty()) menu->sourceMenu->playOneShot(menu->clicClip);
    close();
}

void MenuQuestion::close() {
    m_onYes = nullptr;
    startSequence(closeWindow());
}

// The window pattern: it stays up through the close, so the press that closed it reaches
// nothing behind.
engine::Sequence MenuQuestion::closeWindow() {
    anim->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    // A new question may have been asked during the wait; m_onYes is then set again and the window
    // must stay up.
    if (!m_onYes) root->setActive(false);
}
