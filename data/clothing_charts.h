// Reference charts of clothing and shoe sizes in the USA, European, UK and French systems.
#pragma once

#include <iterator>
#include <string_view>

#include "data/unit_table.h"

namespace vantiro::data {

// Bra sizes: USA to European and European to French (left), USA to French (right).
// clang-format off
inline constexpr std::u16string_view kBraSizeLeft[] = {
    u"(USA)<-->(Eur)",
    u"    30 <--> 65",
    u"    32 <--> 70",
    u"    34 <--> 75",
    u"    36 <--> 80",
    u"    38 <--> 85",
    u"(USA)<-->(Eur)",
    u"    40 <--> 90",
    u"    42 <--> 95",
    u"    44 <--> 100",
    u" (Eur)<-->(Fra)",
    u"    65 <--> 80",
    u"    70 <--> 85",
    u"    75 <--> 90",
    u"    80 <--> 95",
    u"    85 <--> 100",
    u" (Eur)<-->(Fra)",
    u"    90 <--> 105",
    u"    95 <--> 110",
    u"  100 <--> 115",
};
// Each row joins two rows of the left column: USA 30 is European 65, and European 65 is French 80,
// hence 30 <--> 80. A changed size therefore has to be changed in every row that mentions it, in
// both columns.
inline constexpr std::u16string_view kBraSizeRight[] = {
    u"(USA)<-->(Fra)",
    u"    30 <--> 80",
    u"    32 <--> 85",
    u"    34 <--> 90",
    u"    36 <--> 95",
    u"    38 <--> 100",
    u"(USA)<-->(Fra)",
    u"    40 <--> 105",
    u"    42 <--> 110",
    u"    44 <--> 115",
};
// clang-format on
static_assert(std::size(kBraSizeLeft) == 20);
// The array length is deduced from the rows, so this assertion is what ties it to a fixed count.
// Ten rows are eight sizes and two headings; the left column has 20 because it holds two such
// blocks.
static_assert(std::size(kBraSizeRight) == 10);
// The left column comes first in the braces. Both arrays have static storage, so they exist for
// the whole run of the program.
inline constexpr ChartTable kBraSize{kBraSizeLeft, kBraSizeRight};

// Children's clothing: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kChildrensClothingLeft[] = {
    u"(USA)<-->(Eur)",
    u"     3 <--> 98 ",
    u"     4 <--> 104 ",
    u"     5 <--> 110 ",
    u"     6 <--> 116 ",
    u"   6X <--> 122 ",
    u" (Eur)<-->(UK)",
    u"    98 <--> 18 ",
    u"  104 <--> 20 ",
    u"  110 <--> 22 ",
    u"  116 <--> 24 ",
    u"  122 <--> 26 ",
};
// The size 6X is why a row cannot be read as a pair of plain numbers. It follows the same chain as
// the others: 6X to 122 on the left, 122 to 26 below it, so 6X to 26 here.
inline constexpr std::u16string_view kChildrensClothingRight[] = {
    u"(USA)<-->(UK)",
    u"     3 <--> 18 ",
    u"     4 <--> 20 ",
    u"     5 <--> 22 ",
    u"     6 <--> 24 ",
    u"   6X <--> 26 ",
};
// clang-format on
static_assert(std::size(kChildrensClothingLeft) == 12);
// Five sizes under a single heading make 6 rows, half of the left column's 12. A new size adds one
// row here and two on the left, and both assertions change with it.
static_assert(std::size(kChildrensClothingRight) == 6);
// The columns pair by position: row r here matches rows r and r + 6 on the left, so row 1 (3 <-->
// 18) belongs to 3 <--> 98 and 98 <--> 18.
inline constexpr ChartTable kChildrensClothing{kChildrensClothingLeft, kChildrensClothingRight};

// Children's shoes: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kChildrensShoesLeft[] = {
    u"(USA)<-->(Eur)",
    u"      8 <--> 24 ",
    u"      9 <--> 25 ",
    u"    10 <--> 27 ",
    u"    11 <--> 28 ",
    u"    12 <--> 29 ",
    u"(USA)<-->(Eur)",
    u"    13 <--> 30 ",
    u"      1 <--> 32 ",
    u"      2 <--> 33 ",
    u"      3 <--> 34 ",
    u" (Eur)<-->(UK)",
    u"    24 <--> 7 ",
    u"    25 <--> 8 ",
    u"    27 <--> 9 ",
    u"    28 <--> 10 ",
    u"    29 <--> 11 ",
    u" (Eur)<-->(UK)",
    u"    30 <--> 12 ",
    u"    32 <--> 13 ",
    u"    33 <--> 1 ",
    u"    34 <--> 2 ",
};
// The numbering starts again after 13, so USA 1 is the size above 13, not the smallest. The UK
// column restarts one row later: USA 1 is UK 13 and USA 2 is UK 1. Keep the rows in this order,
// since sorting them by number would mix small and large sizes.
inline constexpr std::u16string_view kChildrensShoesRight[] = {
    u"(USA)<-->(UK)",
    u"      8 <--> 7 ",
    u"      9 <--> 8 ",
    u"    10 <--> 9 ",
    u"    11 <--> 10 ",
    u"    12 <--> 11 ",
    u"(USA)<-->(UK)",
    u"    13 <--> 12 ",
    u"      1 <--> 13 ",
    u"      2 <--> 1 ",
    u"      3 <--> 2 ",
};
// clang-format on
static_assert(std::size(kChildrensShoesLeft) == 22);
// Nine sizes and two headings. The second heading stands after the fifth size, and in both blocks
// of the left column too.
static_assert(std::size(kChildrensShoesRight) == 11);
// Only the European numbers rise all the way through, from 24 to 34, with 26 and 31 absent from
// the chart.
inline constexpr ChartTable kChildrensShoes{kChildrensShoesLeft, kChildrensShoesRight};

// Men's shirts: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kMensShirtsLeft[] = {
    u"(USA)<-->(Eur)",
    u"    14 <--> 36 ",
    u" 14.5 <--> 37 ",
    u"    15 <--> 38 ",
    u" 15.5 <--> 39 ",
    u"    16 <--> 41 ",
    u"(USA)<-->(Eur)",
    u" 16.5 <--> 42 ",
    u"    17 <--> 43 ",
    u" 17.5 <--> 44 ",
    u" (Eur)<-->(UK)",
    u"    36 <--> 14 ",
    u"    37 <--> 14.5 ",
    u"    38 <--> 15 ",
    u"    39 <--> 15.5 ",
    u"    41 <--> 16 ",
    u" (Eur)<-->(UK)",
    u"    42 <--> 16.5 ",
    u"    43 <--> 17 ",
    u"    44 <--> 17.5 ",
};
// USA and UK shirt sizes are equal in every row, so both steps on the left use the same pairs in
// opposite directions: 14.5 to 37, then 37 to 14.5.
inline constexpr std::u16string_view kMensShirtsRight[] = {
    u"(USA)<-->(UK)",
    u"    14 <--> 14 ",
    u" 14.5 <--> 14.5 ",
    u"    15 <--> 15 ",
    u" 15.5 <--> 15.5 ",
    u"    16 <--> 16 ",
    u"(USA)<-->(UK)",
    u" 16.5 <--> 16.5 ",
    u"    17 <--> 17 ",
    u" 17.5 <--> 17.5 ",
};
// clang-format on
static_assert(std::size(kMensShirtsLeft) == 20);
// Eight sizes and two headings, against 20 rows for the two blocks on the left.
static_assert(std::size(kMensShirtsRight) == 10);
// The European numbers rise by one for each half size except from 15.5 to 16, where they go from
// 39 to 41. They cannot be filled in by counting up.
inline constexpr ChartTable kMensShirts{kMensShirtsLeft, kMensShirtsRight};

// Men's shoes: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kMensShoesLeft[] = {
    u"(USA)<-->(Eur)",
    u"      5 <--> 37 ",
    u"      6 <--> 38 ",
    u"      7 <--> 39.5 ",
    u"      8 <--> 41 ",
    u"      9 <--> 42 ",
    u"(USA)<-->(Eur)",
    u"    10 <--> 43 ",
    u"    11 <--> 44.5 ",
    u"    12 <--> 46 ",
    u"    13 <--> 47 ",
    u" (Eur)<-->(UK)",
    u"    37 <--> 4 ",
    u"    38 <--> 5 ",
    u" 39.5 <--> 6 ",
    u"    41 <--> 7 ",
    u"    42 <--> 8 ",
    u" (Eur)<-->(UK)",
    u"    43 <--> 9 ",
    u" 44.5 <--> 10 ",
    u"    46 <--> 11 ",
    u"    47 <--> 12 ",
};
// The UK size is the USA size less one throughout, which allows a quick check of the left column:
// USA 7 is 39.5, and 39.5 is UK 6.
inline constexpr std::u16string_view kMensShoesRight[] = {
    u"(USA)<-->(UK)",
    u"     5 <--> 4 ",
    u"     6 <--> 5 ",
    u"     7 <--> 6 ",
    u"     8 <--> 7 ",
    u"     9 <--> 8 ",
    u"(USA)<-->(UK)",
    u"    10 <--> 9 ",
    u"    11 <--> 10 ",
    u"    12 <--> 11 ",
    u"    13 <--> 12 ",
};
// clang-format on
static_assert(std::size(kMensShoesLeft) == 22);
// Nine sizes and two headings; the left column repeats that block for its second pair of systems,
// giving 22.
static_assert(std::size(kMensShoesRight) == 11);
// European steps are uneven, with half sizes at 39.5 and 44.5, so these rows need their own values
// rather than a fixed offset from the USA size.
inline constexpr ChartTable kMensShoes{kMensShoesLeft, kMensShoesRight};

// Men's suits: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kMensSuitsLeft[] = {
    u"(USA)<-->(Eur)",
    u"    30 <--> 40",
    u"    32 <--> 42",
    u"    34 <--> 44",
    u"    36 <--> 46",
    u"    38 <--> 48",
    u"(USA)<-->(Eur)",
    u"    40 <--> 50",
    u"    42 <--> 52",
    u"    44 <--> 54",
    u"    46 <--> 56",
    u"    48 <--> 58",
    u" (Eur)<-->(UK)",
    u"    40 <--> 30",
    u"    42 <--> 32",
    u"    44 <--> 34",
    u"    46 <--> 36",
    u"    48 <--> 38",
    u" (Eur)<-->(UK)",
    u"    50 <--> 40",
    u"    52 <--> 42",
    u"    54 <--> 44",
    u"    56 <--> 46",
    u"    58 <--> 48",
};
// USA and UK suit sizes are the same number, and the European one is 10 higher: 30 to 40 on the
// left, then 40 back to 30.
inline constexpr std::u16string_view kMensSuitsRight[] = {
    u"(USA)<-->(UK)",
    u"    30 <--> 30",
    u"    32 <--> 32",
    u"    34 <--> 34",
    u"    36 <--> 36",
    u"    38 <--> 38",
    u"(USA)<-->(UK)",
    u"    40 <--> 40",
    u"    42 <--> 42",
    u"    44 <--> 44",
    u"    46 <--> 46",
    u"    48 <--> 48",
};
// clang-format on
static_assert(std::size(kMensSuitsLeft) == 24);
// Ten sizes in two groups of five, each under its own heading, make 12 rows.
static_assert(std::size(kMensSuitsRight) == 12);
// Row r of the right column corresponds to rows r and r + 12 of the left one; inserting a row in
// only one block would break that match.
inline constexpr ChartTable kMensSuits{kMensSuitsLeft, kMensSuitsRight};

// Women's blouses and sweaters: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kWomensBlousesLeft[] = {
    u"(USA)<-->(Eur)",
    u"     8 <--> 36",
    u"    10 <--> 38",
    u"    12 <--> 40",
    u"    14 <--> 42",
    u"    16 <--> 44",
    u"(USA)<-->(Eur)",
    u"    18 <--> 46",
    u"    20 <--> 48",
    u"    22 <--> 50",
    u"    24 <--> 52",
    u"    26 <--> 54",
    u" (Eur)<-->(UK)",
    u"    36 <--> 30",
    u"    38 <--> 32",
    u"    40 <--> 34",
    u"    42 <--> 36",
    u"    44 <--> 38",
    u" (Eur)<-->(UK)",
    u"    46 <--> 40",
    u"    48 <--> 42",
    u"    50 <--> 44",
    u"    52 <--> 46",
    u"    54 <--> 48",
};
// Both offsets are constant: European is USA plus 28 and UK is USA plus 22. USA 8 is thus European
// 36 and UK 30, and the left column's second block subtracts 6.
inline constexpr std::u16string_view kWomensBlousesRight[] = {
    u"(USA)<-->(UK)",
    u"     8 <--> 30",
    u"    10 <--> 32",
    u"    12 <--> 34",
    u"    14 <--> 36",
    u"    16 <--> 38",
    u"(USA)<-->(UK)",
    u"    18 <--> 40",
    u"    20 <--> 42",
    u"    22 <--> 44",
    u"    24 <--> 46",
    u"    26 <--> 48",
};
// clang-format on
static_assert(std::size(kWomensBlousesLeft) == 24);
// Ten sizes and two headings. Changing the count here calls for twice the change in the left
// column's assertion.
static_assert(std::size(kWomensBlousesRight) == 12);
// The same number means different sizes in different systems: 40 is European for USA 12 but UK for
// USA 18, so a row is only readable with its heading.
inline constexpr ChartTable kWomensBlouses{kWomensBlousesLeft, kWomensBlousesRight};

// Women's dresses, coats and skirts: USA to European and European to UK (left), USA to UK
// (right).
// clang-format off
inline constexpr std::u16string_view kWomensDressesLeft[] = {
    u"(USA)<-->(Eur)",
    u"      3 <--> 36",
    u"      5 <--> 38",
    u"      7 <--> 38",
    u"      9 <--> 40",
    u"    11 <--> 40",
    u"(USA)<-->(Eur)",
    u"    12 <--> 42",
    u"    13 <--> 42",
    u"    14 <--> 44",
    u"    15 <--> 44",
    u"    16 <--> 46",
    u"(USA)<-->(Eur)",
    u"    18 <--> 48",
    u" (Eur)<-->(UK)",
    u"    36 <--> 8",
    u"    38 <--> 10",
    u"    38 <--> 11",
    u"    40 <--> 12",
    u"    40 <--> 13",
    u" (Eur)<-->(UK)",
    u"    42 <--> 14",
    u"    42 <--> 15",
    u"    44 <--> 16",
    u"    44 <--> 17",
    u"    46 <--> 18",
    u" (Eur)<-->(UK)",
    u"    48 <--> 20",
};
// This column settles what the left one leaves open. European 38 stands for both USA 5 and USA 7,
// and leads to both UK 10 and UK 11; only the row order pairs 5 with 10 and 7 with 11. The same
// holds for 40, 42 and 44, so these repeated rows are not duplicates to remove.
inline constexpr std::u16string_view kWomensDressesRight[] = {
    u"(USA)<-->(UK)",
    u"      3 <--> 8",
    u"      5 <--> 10",
    u"      7 <--> 11",
    u"      9 <--> 12",
    u"    11 <--> 13",
    u"(USA)<-->(UK)",
    u"    12 <--> 14",
    u"    13 <--> 15",
    u"    14 <--> 16",
    u"    15 <--> 17",
    u"    16 <--> 18",
    u"(USA)<-->(UK)",
    u"    18 <--> 20",
};
// clang-format on
static_assert(std::size(kWomensDressesLeft) == 28);
// Eleven sizes need a third heading, which stands over USA 18 alone: 11 + 3 = 14 rows, and 28 on
// the left.
static_assert(std::size(kWomensDressesRight) == 14);
// Row r here goes with rows r and r + 14 on the left: row 3 (7 <--> 11) with 7 <--> 38 and 38 <-->
// 11.
inline constexpr ChartTable kWomensDresses{kWomensDressesLeft, kWomensDressesRight};

// Women's shoes: USA to European and European to UK (left), USA to UK (right).
// clang-format off
inline constexpr std::u16string_view kWomensShoesLeft[] = {
    u"(USA)<-->(Eur)",
    u"      4 <--> 35",
    u"      5 <--> 36",
    u"      6 <--> 37",
    u"      7 <--> 38",
    u"      8 <--> 39",
    u"(USA)<-->(Eur)",
    u"      9 <--> 40",
    u"    10 <--> 41",
    u"    11 <--> 42",
    u" (Eur)<-->(UK)",
    u"    35 <--> 2.5",
    u"    36 <--> 3.5",
    u"    37 <--> 4.5",
    u"    38 <--> 5.5",
    u"    39 <--> 6.5",
    u" (Eur)<-->(UK)",
    u"    40 <--> 7.5",
    u"    41 <--> 8.5",
    u"    42 <--> 9.5",
};
// UK is USA less 1.5 in each row, and European is USA plus 31: USA 4 is 35, and 35 is UK 2.5.
inline constexpr std::u16string_view kWomensShoesRight[] = {
    u"(USA)<-->(UK)",
    u"      4 <--> 2.5",
    u"      5 <--> 3.5",
    u"      6 <--> 4.5",
    u"      7 <--> 5.5",
    u"      8 <--> 6.5",
    u"(USA)<-->(UK)",
    u"      9 <--> 7.5",
    u"    10 <--> 8.5",
    u"    11 <--> 9.5",
};
// clang-format on
static_assert(std::size(kWomensShoesLeft) == 20);
// Eight sizes and two headings, half of the 20 rows on the left.
static_assert(std::size(kWomensShoesRight) == 10);
// All the UK sizes end in .5 while the other two systems use whole numbers, so rounding the UK
// side would lose the match.
inline constexpr ChartTable kWomensShoes{kWomensShoesLeft, kWomensShoesRight};

}  // namespace vantiro::data
