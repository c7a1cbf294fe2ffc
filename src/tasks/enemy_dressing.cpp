/*
 * Swaps an enemy's sprites for those named in a chapter row, in three places: the living body's
 * skin, the dead sprite and the parts of the doll. DressEnemy picks the elite or the ordinary
 * columns and passes each path to a Dresser, which loads the sprite and assigns it. A missing
 * object or a sprite that does not load skips just that assignment, so the rest of the enemy is
 * still dressed.
 */
#include "tasks/enemy_dressing.h"

#include "data/chapter_cfg.h"
#include "enemies/kest_enemy.h"
#include "engine/core/game.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace kest
{

namespace
{

struct Dresser
{
    ke::AssetLoader& loader;

    ke::SpriteHandle Load(const std::string& path) const
    {
        // An empty path gives an empty handle, which the callers take as "leave the current art".
        return path.empty() ? ke::SpriteHandle{} : loader.Load<ke::Sprite>(path);
    }

    void Sprite(ke::SpriteRenderer* sr, const std::string& path) const
    {
        if (!sr) return;
        if (ke::SpriteHandle s = Load(path)) sr->sprite = std::move(s);
    }

    void Part(ke::GameObject* root, const char* childPath, const std::string& path) const
    {
        if (!root) return;
        if (ke::Transform* t = root->transform()->Find(childPath))
            Sprite(t->gameObject()->GetComponent<ke::SpriteRenderer>(), path);
    }

    // Puts the sprite into the "_MainTex" slot of the renderer's shared material, or on the
    // renderer itself when it has no material. The enemy must not be null here, unlike the root in
    // Part.
    void MainTexture(ke::GameObject* enemy, const char* childPath, const std::string& path) const
    {
        ke::Transform* t = enemy->transform()->Find(childPath);
        auto* sr = t ? t->gameObject()->GetComponent<ke::SpriteRenderer>() : nullptr;
        if (!sr) return;
        ke::SpriteHandle s = Load(path);
        if (!s) return;
        if (ke::Material* m = sr->sharedMaterial())
            m->SetSprite("_MainTex", std::move(s));
        else
            sr->sprite = std::move(s);
    }
};

} // namespace

void DressEnemy(KestEnemy& enemy, const ChapterItem& c, bool elite)
{
    // Needs a current game on this thread, because the loader is one of its services.
    Dresser d{ke::Game::Current()->Service<ke::AssetLoader>()};
    ke::GameObject* doll = enemy.dollPar.Get();
    if (elite)
    {
        d.MainTexture(enemy.gameObject(), "Skin/renzhe2/Plane002", c.enemyJY_Img);
        d.Sprite(enemy.spriteRenderer.Get(), c.enemyJY_Img_Dead);
        if (doll) d.Sprite(doll->GetComponent<ke::SpriteRenderer>(), c.enemyJY_Doll_Body);
        d.Part(doll, "head", c.enemyJY_Doll_Head);
        d.Part(doll, "armL", c.enemyJY_Doll_Arm_Left);
        d.Part(doll, "armL/handL", c.enemyJY_Doll_Hand_Left);
        d.Part(doll, "armR", c.enemyJY_Doll_Arm_Right);
        d.Part(doll, "armR/handR", c.enemyJY_Doll_Hand_Right);
        d.Part(doll, "legL", c.enemyJY_Doll_Leg);
        // Legs share one sprite, and so do feet; arms and hands have separate left and right
        // columns.
        d.Part(doll, "legR", c.enemyJY_Doll_Leg);
        d.Part(doll, "legL/footL", c.enemyJY_Doll_Foot);
        d.Part(doll, "legR/footR", c.enemyJY_Doll_Foot);
        return;
    }
    d.MainTexture(enemy.gameObject(), "Skin/cilke2/renzhe", c.enemy_Img);
    d.Sprite(enemy.spriteRenderer.Get(), c.enemy_Img_Dead);
    if (doll) d.Sprite(doll->GetComponent<ke::SpriteRenderer>(), c.enemy_Doll_Body);
    d.Part(doll, "head", c.enemy_Doll_Head);
    d.Part(doll, "armL", c.enemy_Doll_Arm_Left);
    d.Part(doll, "armL/handL", c.enemy_Doll_Hand_Left);
    d.Part(doll, "armR", c.enemy_Doll_Arm_Right);
    d.Part(doll, "armR/handR", c.enemy_Doll_Hand_Right);
    d.Part(doll, "legL", c.enemy_Doll_Leg);
    d.Part(doll, "legR", c.enemy_Doll_Leg);
    d.Part(doll, "legL/footL", c.enemy_Doll_Foot);
    d.Part(doll, "legR/footR", c.enemy_Doll_Foot);
}

} // namespace kest
