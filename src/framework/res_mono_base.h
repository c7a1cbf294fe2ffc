// ResMonoBase: a component made from a template, remembering the resource path it came from.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace ZevBasic::Common
{

class ResMonoBase : public ke::Component
{
public:
    /// The resource path of the template this object was made from.
    std::string ResPath;
};

} // namespace ZevBasic::Common
