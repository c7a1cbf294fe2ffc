/*
 * Turns type_info names into readable ones through the C++ ABI demangler, falling back to the raw
 * name when that fails, and can strip the enclosing scopes.
 */
#include "framework/type_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace ZevBasic
{

static std::string Demangle(const char* mangled)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string TypeName(const std::type_info& type)
{
    return Demangle(type.name());
}
std::string TypeName(std::type_index type)
{
    return Demangle(type.name());
}

std::string ShortTypeName(const std::type_info& type)
{
    std::string full = TypeName(type);
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    // For "A::B<C::D>" start moves to 3 at the first "::"; the second lies at depth 1 and is
    // ignored, giving "B<C::D>".
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i)
    {
        char c = full[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

} // namespace ZevBasic
