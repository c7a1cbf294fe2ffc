// What the controller's toast (GameMain::Tip) calls on the message screen.
#pragma once

#include <string>

namespace kest
{

/// Resource path of the message screen.
inline constexpr const char* kUISimpleMsgPath = "Assets/Glimmer/Resources/Game/UI/UISimpleMsg.prefab";

/// The message screen: shows `value` rising by `yOffset` over `time` seconds; with `count` 1 a text
/// already showing is not shown again.
class ISimpleMsg
{
public:
    virtual ~ISimpleMsg() = default;
    virtual void ShowSimpleMsg(const std::string& value, int fontSize, float yOffset, float time,
                               int count) = 0;
};

} // namespace kest
