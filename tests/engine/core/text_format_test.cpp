/*
 * Checks text formatting against literal strings: plain numbers, numbered placeholders, fixed
 * decimals and braces that open no placeholder. The later tests fill a table of Case, where each
 * row is formatted as the table is built, and then compare the rows in one loop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/text_format.h"

using namespace ke;

namespace
{

// Enumerators count from 0 and are printed as that number, so their order fixes the "mode 2" and
// "1" wanted below.
enum class Mode
{
    Main,
    FBmode,
    YWDmode
};

struct Cell
{
    int x, y;
};

// Stands in Cell's own namespace, so a template elsewhere can find it by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& o, const Cell& c)
{
    return o << '(' << c.x << ',' << c.y << ')';
}

struct Case
{
    std::string got;
    const char* want;
};

} // namespace

TEST(TextFormat, NumbersAndPlaceholders)
{
    EXPECT_EQ(FormatInt(-42), "-42");
    // At most seven significant digits are kept: 12345678 has eight and becomes 1.234568E+07,
    // while 1234567 stays plain. The same limit hides the float error in 0.1f. Small values turn
    // to an exponent between 0.0001 and 0.00001.
    const std::pair<double, const char*> general[] = {
        {10, "10"},           {9.5, "9.5"},
        {0.1f, "0.1"},        {29.983334f, "29.98333"},
        {1234567, "1234567"}, {12345678, "1.234568E+07"},
        {0.0001, "0.0001"},   {0.00001, "1E-05"},
        {-2.25, "-2.25"},     {0, "0"},
    };
    for (auto [v, s] : general) EXPECT_EQ(FormatGeneral(v), s) << v;
    EXPECT_EQ(Format("{0}/{1}", 4, 10), "4/10");
    EXPECT_EQ(Format("+{0}", 30), "+30");
    EXPECT_EQ(Format("{0}%", 95), "95%");
    EXPECT_EQ(Format("x{0} {1}", 2, "gold"), "x2 gold");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
    EXPECT_EQ(Format("{2} {x} {", 1), "{2} {x} {"); // no argument: left as written
    EXPECT_EQ(Format("{0}", 9.5f), "9.5");
}

TEST(TextFormat, EachKindOfArgument)
{
    // Integers are exempt from the seven-digit limit, hence the two 64-bit extremes. An int8_t
    // prints as a number although a char prints as a letter.
    const Case cases[] = {
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}", 'x'), "x"},
        {Format("{0}", int8_t(-5)), "-5"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("mode {0}", Mode::YWDmode), "mode 2"},
        {Format("{0}", 0.7f), "0.7"},
        {Format("{0}", 29.983334f), "29.98333"},
        {Format("{0}", 0.1 + 0.2), "0.3"},
        {Format("{0}", 1e20f), "1E+20"},
        {Format("{0}{1}{2}", "a", std::string("b"), std::string_view("c")), "abc"},
        {Format("at {0}", Cell{2, -3}), "at (2,-3)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, FixedDecimalsOnlyForNumbers)
{
    // F without a count means two decimals, and 15 is the largest count accepted. The last digit
    // is rounded, so 2.6 gives 3 and 2.75 gives 2.8. Text, bools and enums ignore the style.
    const Case cases[] = {
        {Format("{0:F2}s", 1.5f), "1.50s"},
        {Format("{0:F0}", 2.6), "3"},
        {Format("{0:f1}", -1.26), "-1.3"},
        {Format("{0:F}", 1), "1.00"},
        {Format("{0:F15}", 0.5), "0.500000000000000"},
        {Format("{0:F16}", 0.5), "0.5"}, // too many decimals: the plain text
        {Format("{0:X4}", 12), "12"},    // other styles: the plain text
        {Format("{0:F2}", "gold"), "gold"},
        {Format("{0:F2}", true), "True"},
        {Format("{0:F2}", Mode::FBmode), "1"},
        {Format("{1:F1}/{0}", 3, 2.75f), "2.8/3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, BracesThatAreNotPlaceholdersStayAsWritten)
{
    // An index is one to four digits directly after the brace; a space, a sign or nothing there
    // leaves the text alone. Doubled braces give a single one, with or without arguments.
    const Case cases[] = {
        {Format("{{0}} is {0}", 5), "{0} is 5"},
        {Format("}} {{"), "} {"},
        {Format("a } b", 5), "a } b"},
        {Format("{1} missing", 5), "{1} missing"},
        {Format("open {0", 5), "open {0"},
        {Format("{ 0}", 5), "{ 0}"},
        {Format("{}", 5), "{}"},
        {Format("{:F2}", 5), "{:F2}"},
        {Format("{-1}", 5), "{-1}"},
        {Format("{00000}", 5), "{00000}"}, // more than four digits
        {Format("{0000}", 5), "5"},
        {Format("{x{0}", 5), "{x5"}, // the scan goes on after a brace that opens nothing
        {Format("no args"), "no args"},
        {Format(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
