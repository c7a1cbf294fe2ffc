// Readable names of C++ types, for messages and for objects named after a component type.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace ZevBasic
{

/// The demangled name, e.g. "ZevBasic::Common::CDMgr" or "int".
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
/// The name without namespaces or enclosing classes, e.g. "CDMgr".
std::string ShortTypeName(const std::type_info& type);

} // namespace ZevBasic
