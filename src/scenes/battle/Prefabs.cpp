// The battle's templates: the tile, one combatant per look, the spell effects and the two
// floating texts, with the presentation the templates carry (no game rules).

#include "battle/FloatUp.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Particle.h"
#include "battle/RUK_SpellBoard.h"
#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "scenes/battle/BattleBuild.h"
#include "state/RUK_Text.h"

namespace scenes::battle {

using engine::Object;

namespace {

// The factory captures copies of the two settings it needs, so it can run long after this call
// without reading the settings again.
void registerTile(engine::World& world, const BattleSettings& s) {
    const float distance = s.distance;
    const std::string tileNormal = s.tileNormal;
    world.registerPrefab(kTilePrefab, [distance, tileNormal](engine::World& w) -> Object& {
        Object& o = w.create("Tile");
        auto& sr = o.add<engine::SpriteRenderer>();
        sr.sprite = tileNormal;
        // The picture is a little smaller than the tile spacing while the collider below covers
        // all of it. With a distance of 2 the picture is 1.88 wide, leaving a 0.12 gap between
        // neighbours, yet their colliders meet with no gap.
        sr.size = {distance * 0.94f, distance * 0.94f};
        auto& box = o.add<engine::BoxCollider>();
        box.size = {distance, distance, 0.05f};
        return o;
    });
}

// The look is captured by value, so each combatant made later has the values held at registration.
// The prefab name also becomes the new object's name.
void registerCombatant(engine::World& world, const std::string& prefab, const PrefabLook& l) {
    world.registerPrefab(prefab, [l, prefab](engine::World& w) -> Object& {
        Object& o = w.create(prefab);
        auto& b = o.add<engine::Billboard>();
        b.sprite = l.sprite;
        // Body height and the height of the child point both grow with scale, so the point keeps
        // its place on the body: a scale of 1.5 gives a height of 3.3 and a point at 1.5.
        b.height = 2.2f * l.scale;
        b.color = {l.tint[0], l.tint[1], l.tint[2], l.tint[3]};
        o.add<engine::Animator>(std::vector<std::string>{"IDLE", "WALK", "CAST", "DIE", "HIT"},
                                "IDLE");
        o.add<engine::NavAgent>().speed = l.speed;
        o.add<engine::SoundSource>();
        auto& hb = o.add<RUK_HeroBoard>();
        hb.timerSpellReturn = l.timerSpellReturn;
        hb.timerHitAnimation = l.timerHitAnimation;
        hb.deathClip = l.sound;
        Object& point = w.create("point", &o);
        point.setLocalPosition({0, 1.0f * l.scale, 0.3f});
        // The point is a child of this same object, so it moves along with the combatant that
        // holds the pointer.
        hb.point = &point;
        return o;
    });
}

// A thrown spell flies with its sound and explodes; a blow, a heal and an explosion show for a
// moment and go; a shield stays on its ally until it is spent.
void registerEffect(engine::World& world, const std::string& prefab, const PrefabLook& l) {
    using K = PrefabLook::Kind;
    // One factory serves every effect kind; the kind is tested when an instance is made, and
    // decides its height and which behaviour component it gets.
    world.registerPrefab(prefab, [l, prefab](engine::World& w) -> Object& {
        Object& o = w.create(prefab);
        auto& b = o.add<engine::Billboard>();
        b.sprite = l.sprite;
        b.color = {l.tint[0], l.tint[1], l.tint[2], l.tint[3]};
        // At equal scale a shield (2.4) stands slightly taller than a combatant (2.2). Kinds other
        // than shield and explosion use 1.0, so a blow at scale 1.5 is 1.5 high.
        b.height = (l.kind == K::shield ? 2.4f : l.kind == K::explosion ? 1.6f : 1.0f) * l.scale;
        auto& sound = o.add<engine::SoundSource>();
        sound.clip = l.sound;
        // A look without a sound still gets a source, but it is not asked to play on start.
        sound.playOnStart = !l.sound.empty();
        if (l.kind == K::projectile) {
            sound.loop = true;
            auto& sb = o.add<RUK_SpellBoard>();
            sb.speed = l.speed;
            sb.explotion = l.explosion;
            sb.heightEplotion = l.heightEplotion;
            sb.timerExplotion = l.timerExplotion;
        } else if (l.kind != K::shield && l.kind != K::explosion) {
            // Shields and explosions get neither this component nor RUK_SpellBoard, so their
            // template carries nothing that ends them.
            auto& p = o.add<RUK_Particle>();
            p.justDestroy = true;
            p.timer = 0;
        }
        return o;
    });
}

// The lambda keeps the prefab pointer, not a copy of the text, so the name passed in must live as
// long as the registered factory. The constants used below do.
void registerFloatingText(engine::World& world, const char* prefab, int fontSize) {
    world.registerPrefab(prefab, [prefab, fontSize](engine::World& w) -> Object& {
        Object& o = w.create(prefab);
        o.rect.sizeDelta = {1000, 160};
        Object& back = w.create("plate", &o);
        auto& plate = back.add<engine::Image>();
        plate.sprite = "panel";
        plate.color = {0.04f, 0.03f, 0.07f, 0.92f};
        plate.raycastTarget = false;
        back.rect.sizeDelta = floatingTextExtent("", fontSize);
        Object& face = w.create("face", &o);
        face.rect.sizeDelta = {1000, 160};
        auto& l = face.add<engine::Label>();
        l.fontSize = fontSize;
        l.bold = true;
        l.wrap = false;
        auto& anim = o.add<engine::Animator>(std::vector<std::string>{"RISE"}, "");
        auto& t = o.add<RUK_Text>();
        t.meshText = &l;
        t.myAnim = &anim;
        t.anims = {"RISE"};
        // The hash must come from the same name as the animator's state and the anims entry;
        // rename all three together.
        t.indexAnim = engine::Animator::stringToHash("RISE");
        auto& up = o.add<FloatUp>();
        up.label = &l;
        up.plate = &plate;
        return o;
    });
}

}  // namespace

// Call this before anything is created from these templates. The catalogue is only read during the
// call, because the factories hold their own copies.
void registerPrefabs(engine::World& w, const Catalogue& c) {
    registerTile(w, c.settings.battle);
    for (const auto& [name, look] : c.prefabs)
        if (look.kind == PrefabLook::Kind::combatant) registerCombatant(w, name, look);
    // Combatants were registered by the loop above, and menu models are left out altogether, so no
    // battle template exists for them.
    for (const auto& [name, look] : c.prefabs)
        if (look.kind != PrefabLook::Kind::combatant && look.kind != PrefabLook::Kind::menuModel)
            registerEffect(w, name, look);
    registerFloatingText(w, kMessagePrefab, 52);
    registerFloatingText(w, kCombatTextPrefab, 60);
}

}  // namespace scenes::battle
