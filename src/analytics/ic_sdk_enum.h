// IcSdkEnum: the flags that select analytics back ends; CurrencyEnum: the currencies of a purchase.
#pragma once

namespace InformationCollection
{

/// Flags selecting back ends: 0 reaches every back end, otherwise a back end is reached when its flag
/// is in the set. The single-bit values 2, 8, 16 … 1024 name back ends this build does not contain.
enum class IcSdkEnum : int
{
    All = 0,
    Hume = 1, ///< the publisher's own analytics service; no back end in this build
    FacebookAnalytics = 4,
};

constexpr IcSdkEnum operator|(IcSdkEnum a, IcSdkEnum b)
{
    return IcSdkEnum(int(a) | int(b));
}

/// Whether the set `flags` addresses a back end whose flag is `backend`.
constexpr bool Reaches(IcSdkEnum flags, IcSdkEnum backend)
{
    return flags == IcSdkEnum::All || (int(flags) & int(backend)) != 0;
}

enum class CurrencyEnum : int
{
    USD = 0,
    CNY = 1,
    EUR = 2,
};

/// "USD", "CNY", "EUR" (back ends get the currency by name); "" outside the enum.
constexpr const char* CurrencyName(CurrencyEnum c)
{
    switch (c)
    {
    case CurrencyEnum::USD:
        return "USD";
    case CurrencyEnum::CNY:
        return "CNY";
    case CurrencyEnum::EUR:
        return "EUR";
    }
    return "";
}

} // namespace InformationCollection
