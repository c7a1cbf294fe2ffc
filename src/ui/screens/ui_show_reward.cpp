/*
 * Opens the won-item screen and fills it in one go. Show creates the screen, loads the picture
 * only when its path is non-empty and the asset exists, and passes it with the title to Init,
 * which accepts an empty sprite.
 */
#include "ui/screens/ui_show_reward.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void UIShowReward::Init(ke::SpriteHandle sprite, const std::string& titleText)
{
    ke::Image* img = showImg.Get();
    if (img)
    {
        img->sprite = std::move(sprite);
        img->preserveAspect = true;
        // With no sprite the image component is switched off; its object stays active, so the
        // light below still hangs from it.
        img->SetEnabled(bool(img->sprite));
    }
    if (ke::Text* t = title.Get()) t->text = titleText;
    IGameMain* gm = IGameMain::Ins();
    if (!img || !gm) return;
    if (ke::GameObject* light = gm->CreateGameObjectPath(kShowRewardLight, img->transform()))
    {
        light->transform()->SetLocalScale({1, 1, 1});
        light->transform()->SetAsFirstSibling();
    }
}

UIShowReward* UIShowReward::Show(IGameMain& gm, const std::string& spritePath, const std::string& titleText)
{
    auto* screen = gm.CreateUIByPath<UIShowReward>(ui_paths::UIShowReward);
    if (!screen) return nullptr;
    ke::SpriteHandle sprite;
    if (!spritePath.empty() && gm.Assets && gm.Assets->Exists(spritePath))
        sprite = gm.Assets->Load<ke::Sprite>(spritePath);
    screen->Init(sprite, titleText);
    return screen;
}

} // namespace kest
