// GetVersionText: shows the version label (see VersionText) on its object's text.
#pragma once

#include "engine/core/component.h"

namespace ke
{
class Text;
}

namespace kest
{

class GetVersionText : public ke::Component
{
public:
    /// The text it writes to; its own object's Text when unset.
    ke::Ref<ke::Text> text;

    void Awake() override;
};

} // namespace kest
