#include "battle/HealthBars.h"

#include <algorithm>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/Render.h"
#include "engine/World.h"

void HealthBars::frame() {
    for (size_t i = 0; i < bars.size(); ++i) {
        // Nobody at this place of the turn order, or taken out of the battle: no bar.
        const RUK_HeroBoard* c = battle->combatant(int(i));
        const bool shown = c && c->isAlive && battle->myCam;
        bars[i]->setActive(shown);
        if (!shown) continue;
        // Models stand upright on the screen over their feet (only the feet and the height are
        // projected), so the bar goes straight up from the feet by the projected height.
        const engine::Vec3 p = c->object().position();
        const auto* model = c->object().get<engine::Billboard>();
        const float up = (model ? model->height : 0) + lift;
        const engine::Vec3 feet = battle->myCam->worldToScreenPoint(p);
        const engine::Vec3 top = battle->myCam->worldToScreenPoint({p.x, p.y + up, p.z});
        const float rise = engine::distance(engine::Vec2{top.x, top.y}, {feet.x, feet.y});
        bars[i]->setScreenPosition({feet.x, feet.y - rise});
        fills[i]->fillAmount =
            c->maxHealth > 0 ? std::clamp(c->health / c->maxHealth, 0.0f, 1.0f) : 0;
        const bool enemy = c->type == HeroType::Enemy;
        fills[i]->color = enemy ? kEnemy : kHero;
        if (i < marks.size()) marks[i]->setActive(enemy);
    }
}
