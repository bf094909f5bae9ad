// Unit tables of the everyday conversions: temperature scales, weight, length and cooking.
#pragma once

#include <iterator>
#include <string_view>

#include "data/unit_table.h"

namespace vantiro::data {

/// Temperature scales in list order; vantiro::TemperatureScale names the rows.
// clang-format off
inline constexpr std::u16string_view kTemperatureScales[] = {
    u"Celsius",
    u"Fahrenheit",
    u"Kelvin",
    u"Rankine",
    u"Reaumur",
};
// clang-format on
static_assert(std::size(kTemperatureScales) == 5);

/// The other names a question may call each scale by, row by row, "|" between them; the first
/// is the symbol a short answer writes after the number.
// clang-format off
inline constexpr std::u16string_view kTemperatureScaleOtherNames[] = {
    u"°C|degC|deg C|C|centigrade|degree Celsius|degrees Celsius",
    u"°F|degF|deg F|F|degree Fahrenheit|degrees Fahrenheit",
    u"K|degK|kelvins",
    u"°R|degR|R|°Ra|Ra|degree Rankine|degrees Rankine",
    u"°Ré|°Re|Re|Réaumur|degree Reaumur|degrees Reaumur",
};
// clang-format on
static_assert(std::size(kTemperatureScaleOtherNames) == std::size(kTemperatureScales));

/// Weight (Mass), factors in kilograms. Rows 0 to 4 are the short list, row 5 separates it
/// from the full list (rows 6 to 29).
// clang-format off
inline constexpr UnitRow kWeight[] = {
    {u"gram", 0.001, u"g|gramme"},
    {u"kilogram (kg)", 1.0, u"kilo|kilos|kgs", u"kilogram"},
    {u"milligram (mg)", 1e-06, u"mgs", u"milligram"},
    {u"ounce (oz)", 0.02834952313, u"ozs", u"ounce"},
    {u"pound (lb)", 0.45359237, u"lbs", u"pound"},
    {kMoreBelowText, 0.0},
    {u"carat", 0.0002, u"ct"},
    {u"centigram", 1e-05},
    {u"decigram", 0.0001},
    {u"dyne", 1.019716213e-06},
    {u"grain", 6.479891e-05, u"gr"},
    {u"gram", 0.001},
    {u"kilogram (kg)", 1.0, {}, u"kilogram"},
    {u"microgram", 1e-09, u"µg|mcg"},
    {u"milligram (mg)", 1e-06, {}, u"milligram"},
    {u"ounce (oz)", 0.02834952313, {}, u"ounce"},
    {u"ounce(oz)-troy", 0.031103475, u"troy ounce|ozt", u"troy ounce"},
    {u"pennyweight", 0.00155517384},
    {u"pound (lb)", 0.45359237, {}, u"pound"},
    {u"pound(lb)-troy", 0.3732417, u"troy pound", u"troy pound"},
    {u"poundal", 0.01408671957},
    {u"quarter", 11.33980925},
    {u"quarter(UK)", 12.70058636, {}, u"UK quarter"},
    {u"slug", 14.59390294},
    {u"stone", 5.669904625, u"st"},
    {u"stone(UK)", 6.35029318, {}, u"stone"},
    {u"ton(long)", 1016.046909, u"long ton|UK ton", u"long ton"},
    {u"ton(metric)", 1000.0, {}, u"metric ton"},
    {u"ton(short)", 907.18474, u"short ton|US ton", u"short ton"},
    {u"tonne", 1000.0, u"t|metric ton"},
};
// clang-format on
static_assert(std::size(kWeight) == 30);
static_assert(kWeight[5].name == kMoreBelowText);

/// Length (Distance), factors in metres. Rows 0 to 7 are the short list, row 8 separates it
/// from the full list (rows 9 to 28).
// clang-format off
inline constexpr UnitRow kLength[] = {
    {u"centimeter (cm)", 0.01, {}, u"centimeter"},
    {u"foot (ft)", 0.3048, {}, u"foot"},
    {u"inch (in)", 0.0254, {}, u"inch"},
    {u"kilometer (km)", 1000.0, {}, u"kilometer"},
    {u"meter (m)", 1.0, {}, u"meter"},
    {u"mile", 1609.344, u"mi"},
    {u"millimeter (mm)", 0.001, {}, u"millimeter"},
    {u"yard", 0.9144, u"yd"},
    {kMoreBelowText, 0.0},
    {u"angstrom", 1e-10, u"Å"},
    {u"astron. unit(AU)", 149597900000.0, {}, u"astronomical unit"},
    {u"centimeter (cm)", 0.01, {}, u"centimeter"},
    {u"decimeter (dm)", 0.1, {}, u"decimeter"},
    {u"fermi", 1e-15},
    {u"foot (ft)", 0.3048, {}, u"foot"},
    {u"furlong", 201.168},
    {u"hectometer", 100.0, u"hm"},
    {u"inch (in)", 0.0254, {}, u"inch"},
    {u"kilometer (km)", 1000.0, {}, u"kilometer"},
    {u"light year (ly)", 9460730000000000.0, u"lightyear", u"light year"},
    {u"meter (m)", 1.0, {}, u"meter"},
    {u"micrometer", 1e-06, u"µm|micron"},
    {u"mile", 1609.344},
    {u"millimeter (mm)", 0.001, {}, u"millimeter"},
    {u"nautical mile", 1852.0, u"nmi"},
    {u"parsec", 3.085678e+16, u"pc"},
    {u"planck", 1.6e-35},
    {u"rod", 5.02921},
    {u"yard", 0.9144},
};
// clang-format on
static_assert(std::size(kLength) == 29);
static_assert(kLength[8].name == kMoreBelowText);

/// Cooking measures, factors in cubic metres. No short list; no row has the factor 1.0.
// clang-format off
inline constexpr UnitRow kCooking[] = {
    {u"10 can", 0.00378541178},
    {u"2.5 can", 0.000946352946},
    {u"coffee spoon", 1.2322305e-06},
    {u"cup", 0.0002365882365, u"c"},
    {u"cup(UK)", 0.0002841306426, {}, u"UK cup"},
    {u"dash", 3.080576e-07},
    {u"deciliter (dl)", 0.0001, {}, u"deciliter"},
    {u"dess.spoon(UK)", 1.183877678e-05, {}, u"UK dessert spoon"},
    {u"dessertspoon", 9.857843188e-06},
    {u"dram-fluid", 3.6966914e-06, {}, u"fluid dram"},
    {u"drop", 5e-08},
    {u"gallon", 0.003785411784, u"gal|US gallon"},
    {u"gallon(UK)", 0.00454609, u"imperial gallon|UK gallon", u"UK gallon"},
    {u"gill", 0.0001182941183},
    {u"gill(UK)", 0.0001420653213, {}, u"UK gill"},
    {u"inch³", 1.6387064e-05, {}, u"cubic inch"},
    {u"liter (lt)", 0.001, u"l|L", u"liter"},
    {u"milliliter/cc", 1e-06, u"ml|cc|milliliter", u"milliliter"},
    {u"ounce-fluid(UK)", 2.841306426e-05, u"UK fluid ounce|imperial fluid ounce", u"UK fluid ounce"},
    {u"ounce-fluid(US)", 2.957352956e-05, u"fl oz|fluid ounce|US fluid ounce", u"US fluid ounce"},
    {u"pinch", 6.161152e-07},
    {u"pint(UK)", 0.0005682612853, u"imperial pint|UK pint", u"UK pint"},
    {u"pint(US)-dry", 0.0005506105, {}, u"US dry pint"},
    {u"pint(US)-liq.", 0.000473176473, u"pint|pt|US pint", u"US liquid pint"},
    {u"quart(UK)", 0.001136522571, u"imperial quart|UK quart", u"UK quart"},
    {u"quart-dry", 0.001101221, {}, u"dry quart"},
    {u"quart-liq.", 0.000946352946, u"quart|qt|US quart", u"liquid quart"},
    {u"tablespoon", 1.478676478e-05, u"tbsp|tbs"},
    {u"tablespoon(UK)", 1.775816516e-05, {}, u"UK tablespoon"},
    {u"teaspoon", 4.928921594e-06, u"tsp"},
    {u"teaspoon(UK)", 5.919388388e-06, {}, u"UK teaspoon"},
};
// clang-format on
static_assert(std::size(kCooking) == 31);

}  // namespace vantiro::data
