/*
 * Puts one chapter's pictures on an enemy by way of tables of member pointers. DressEnemy picks
 * the ordinary or the elite table and reads a sprite path out of the chapter row through each
 * pointer. A Dresser then loads the path and hands the sprite to the model's material, the enemy's
 * own renderer or a named child of the doll. Every step checks its own target and its own load, so
 * one absent picture or part leaves the others unaffected.
 */
#include "tasks/enemy_dressing.h"

#include <string>

#include "data/chapter_cfg.h"
#include "enemies/kest_enemy.h"
#include "engine/core/game.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace kest
{

namespace
{

using Art = std::string ChapterItem::*;

/// Where one kind of enemy takes each picture of the chapter row.
struct DressColumn
{
    // Path below the enemy's transform. MainTexture skips the picture when nothing is found there.
    const char* mesh; ///< the model part whose material shows the living enemy
    Art img, imgDead, body, head, armLeft, handLeft, armRight, handRight, leg, foot;
};

// The initialisers are matched to the fields by position, and every pointer has the same type, so
// two swapped entries would still compile and show the wrong picture.
constexpr DressColumn kOrdinary{"Skin/cilke2/renzhe",
                                &ChapterItem::enemy_Img,
                                &ChapterItem::enemy_Img_Dead,
                                &ChapterItem::enemy_Doll_Body,
                                &ChapterItem::enemy_Doll_Head,
                                &ChapterItem::enemy_Doll_Arm_Left,
                                &ChapterItem::enemy_Doll_Hand_Left,
                                &ChapterItem::enemy_Doll_Arm_Right,
                                &ChapterItem::enemy_Doll_Hand_Right,
                                &ChapterItem::enemy_Doll_Leg,
                                &ChapterItem::enemy_Doll_Foot};

constexpr DressColumn kElite{"Skin/renzhe2/Plane002",
                             &ChapterItem::enemyJY_Img,
                             &ChapterItem::enemyJY_Img_Dead,
                             &ChapterItem::enemyJY_Doll_Body,
                             &ChapterItem::enemyJY_Doll_Head,
                             &ChapterItem::enemyJY_Doll_Arm_Left,
                             &ChapterItem::enemyJY_Doll_Hand_Left,
                             &ChapterItem::enemyJY_Doll_Arm_Right,
                             &ChapterItem::enemyJY_Doll_Hand_Right,
                             &ChapterItem::enemyJY_Doll_Leg,
                             &ChapterItem::enemyJY_Doll_Foot};

struct Dresser
{
    ke::AssetLoader& loader;

    ke::SpriteHandle Load(const std::string& path) const
    {
        return path.empty() ? ke::SpriteHandle{} : loader.Load<ke::Sprite>(path);
    }

    // Assigns after a successful load, so a null handle never replaces the sprite already shown.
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

    // A renderer with a material gets the picture through its "_MainTex" slot; one without a
    // material gets it as its plain sprite.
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
    const DressColumn& col = elite ? kElite : kOrdinary;
    Dresser d{ke::Game::Current()->Service<ke::AssetLoader>()};
    ke::GameObject* doll = enemy.dollPar.Get();
    d.MainTexture(enemy.gameObject(), col.mesh, c.*col.img);
    d.Sprite(enemy.spriteRenderer.Get(), c.*col.imgDead);
    // The doll is tested here because it is dereferenced at once; Part makes that test itself for
    // the calls below.
    if (doll) d.Sprite(doll->GetComponent<ke::SpriteRenderer>(), c.*col.body);
    d.Part(doll, "head", c.*col.head);
    d.Part(doll, "armL", c.*col.armLeft);
    d.Part(doll, "armL/handL", c.*col.handLeft);
    d.Part(doll, "armR", c.*col.armRight);
    d.Part(doll, "armR/handR", c.*col.handRight);
    // The chapter has one leg and one foot picture, so both sides share them, while arms and hands
    // have a left and a right one.
    d.Part(doll, "legL", c.*col.leg);
    d.Part(doll, "legR", c.*col.leg);
    d.Part(doll, "legL/footL", c.*col.foot);
    d.Part(doll, "legR/footR", c.*col.foot);
}

} // namespace kest
