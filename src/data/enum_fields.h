// Table enums read from JSON by name or by number, and only to a value the enum lists: a row with an
// unknown weapon type fails to load with its file and field instead of carrying a value no code expects.
#pragma once

#include <string>

#include "engine/assets/fields.h"

namespace kest
{

/// Field traits for an enum with a complete ke::EnumNames table.
template <class E>
struct CheckedEnumTraits
{
    static bool Parse(const ke::Json& j, E& v, ke::ParseContext& c)
    {
        if (j.is_number_integer())
        {
            const auto n = j.get<int64_t>();
            for (auto& [e, name] : ke::EnumNames<E>::names)
                if (int64_t(e) == n)
                {
                    v = e;
                    return true;
                }
            return c.Fail(ke::Str("value ", n, " is not one of ", Listed()));
        }
        if (j.is_string())
        {
            const std::string s = j.get<std::string>();
            for (auto& [e, name] : ke::EnumNames<E>::names)
                if (s == name)
                {
                    v = e;
                    return true;
                }
            return c.Fail(ke::Str("unknown value \"", s, "\" (expected one of ", Listed(), ")"));
        }
        return c.Fail(ke::Str("expected one of ", Listed(), ", got ", ke::JsonTypeName(j)));
    }

    static std::string Listed()
    {
        std::string out;
        for (auto& [e, name] : ke::EnumNames<E>::names)
        {
            if (!out.empty()) out += ", ";
            out += name;
        }
        return out;
    }
};

} // namespace kest

/// Makes the table reader use CheckedEnumTraits for enum E (after its EnumNames specialisation).
#define KEST_CHECKED_ENUM_FIELD(E)                                                                           \
    template <>                                                                                              \
    struct ke::FieldTraits<E> : kest::CheckedEnumTraits<E>                                                   \
    {                                                                                                        \
    }
