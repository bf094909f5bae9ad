// Unit tables of the scientific categories from Power to Volume-Dry.
#pragma once

#include <iterator>

#include "data/unit_table.h"

namespace vantiro::data {

/// Power, factors in watts.
// clang-format off
inline constexpr UnitRow kPower[] = {
    {u"BTU/hour(IT)", 0.2930710702, u"BTU/h|BTU/hour", u"IT BTU per hour"},
    {u"BTU/hour(th)", 0.292875, {}, u"thermochemical BTU per hour"},
    {u"BTU/min(IT)", 17.58426421, {}, u"IT BTU per minute"},
    {u"BTU/min(th)", 17.5725, {}, u"thermochemical BTU per minute"},
    {u"BTU/sec(IT)", 1055.055853, {}, u"IT BTU per second"},
    {u"BTU/sec(th)", 1054.35, {}, u"thermochemical BTU per second"},
    {u"calorie/hour(IT)", 0.001163, {}, u"IT calorie per hour"},
    {u"calorie/hour(th)", 0.001162222222222, {}, u"thermochemical calorie per hour"},
    {u"calorie/min(IT)", 0.06978, {}, u"IT calorie per minute"},
    {u"calorie/min(th)", 0.069733333333333, {}, u"thermochemical calorie per minute"},
    {u"calorie/sec(IT)", 4.1868, {}, u"IT calorie per second"},
    {u"calorie/sec(th)", 4.184, {}, u"thermochemical calorie per second"},
    {u"erg/sec", 1e-07, {}, u"erg per second"},
    {u"horsepower (hp)", 745.6998716, u"horse power", u"horsepower"},
    {u"hp (boiler)", 9809.5, {}, u"boiler hp"},
    {u"kilocal./hour(IT)", 1.163, {}, u"IT kilocalorie per hour"},
    {u"kilocal./hour(th)", 1.16222222222222, {}, u"thermochemical kilocalorie per hour"},
    {u"kilocal./min(IT)", 69.78, {}, u"IT kilocalorie per minute"},
    {u"kilocal./min(th)", 69.73333333333333, {}, u"thermochemical kilocalorie per minute"},
    {u"kilocal./sec(IT)", 4186.8, {}, u"IT kilocalorie per second"},
    {u"kilocal./sec(th)", 4184.0, {}, u"thermochemical kilocalorie per second"},
    {u"kilowatt (kw)", 1000.0, u"kW", u"kilowatt"},
    {u"MBH", 293.0710702},
    {u"MBTU/hour", 293.0710702, {}, u"MBTU per hour"},
    {u"megawatt", 1000000.0, u"MW"},
    {u"pound·foot/hour", 0.0003766160968, {}, u"pound foot per hour"},
    {u"pound·foot/min", 0.02259696581, {}, u"pound foot per minute"},
    {u"pound·foot/sec", 1.355817948, {}, u"pound foot per second"},
    {u"ton(refrigerat.)", 3516.852842, {}, u"ton of refrigeration"},
    {u"watt (w)", 1.0, u"W", u"watt"},
};
// clang-format on
static_assert(std::size(kPower) == 30);

/// Pressure, factors in pascals.
// clang-format off
inline constexpr UnitRow kPressure[] = {
    {u"atmosphere", 101325.0, u"atm"},
    {u"bar", 100000.0},
    {u"foot water", 2989.067},
    {u"inch mercury", 3386.388158, u"inHg"},
    {u"kilopascal", 1000.0, u"kPa"},
    {u"pascal", 1.0, u"Pa"},
    {u"PSI", 6894.757293, u"lbf/in²|pound/inch² force"},
    {kMoreBelowText, 0.0},
    {u"atmosphere", 101325.0},
    {u"bar", 100000.0},
    {u"cm mercury", 1333.223684},
    {u"cm water", 98.0665},
    {u"dyne/cm²", 0.1, {}, u"dyne per square cm"},
    {u"foot water", 2989.067},
    {u"inch mercury", 3386.388158},
    {u"inch water", 249.0889},
    {u"kg/cm²", 98066.5, {}, u"kg per square cm"},
    {u"kg/m²", 9.80665, {}, u"kg per square meter"},
    {u"kg/mm²", 9806650.0, {}, u"kg per square mm"},
    {u"kilonewton/m²", 1000.0, {}, u"kilonewton per square meter"},
    {u"kilopascal", 1000.0},
    {u"millibar", 100.0, u"mbar|mb"},
    {u"mm mercury", 133.3223684, u"mmHg"},
    {u"mm water", 9.80665},
    {u"newton/cm²", 10000.0, {}, u"newton per square cm"},
    {u"newton/m²", 1.0, u"N/m²", u"newton per square meter"},
    {u"newton/mm²", 1000000.0, {}, u"newton per square mm"},
    {u"pascal", 1.0},
    {u"pound/foot²", 47.88025898, {}, u"pound per square foot"},
    {u"pound/inch²", 6894.757293, {}, u"pound per square inch"},
    {u"PSI", 6894.757293},
    {u"ton/foot²", 95760.51796, {}, u"ton per square foot"},
    {u"ton/inch²", 13789514.59, {}, u"ton per square inch"},
    {u"torr", 133.3223684, u"Torr"},
};
// clang-format on
static_assert(std::size(kPressure) == 34);
// Ties the divider to row 7, since a row's number is its position in the list. Rows 0 to 6 are the
// short list and rows 8 to 33 the full one, which repeats all seven common units: PSI stands at
// row 6 and again at row 30, with the same factor. A factor changed in one copy has to be changed
// in the other, or the same unit gives two results. Other names stay with the first copy only. The
// divider's 0.0 is a filler and no size, so it must not be used as a divisor. As an example of the
// factors, 1 bar is 100000 / 6894.757293, about 14.5 PSI.
static_assert(kPressure[7].name == kMoreBelowText);

/// Speed (Velocity), factors in metres per second.
// clang-format off
inline constexpr UnitRow kSpeed[] = {
    {u"foot/min", 0.00508, {}, u"foot per minute"},
    {u"foot/sec", 0.3048, u"ft/s|fps", u"foot per second"},
    {u"km/hour", 0.2777777777777778, u"km/h|kph|kmh|kmph", u"km per hour"},
    {u"knot", 0.51444444444444, u"kn|kt"},
    {u"mach", 331.46},
    {u"meter/min", 0.016666666666666666, {}, u"meter per minute"},
    {u"meter/sec", 1.0, u"m/s|mps", u"meter per second"},
    {u"mile/hour", 0.44704, u"mph|mi/h", u"mile per hour"},
    {kMoreBelowText, 0.0},
    {u"cm/hour", 2.777777777777778e-06, {}, u"cm per hour"},
    {u"cm/min", 0.00016666666666666666, {}, u"cm per minute"},
    {u"cm/sec", 0.01, {}, u"cm per second"},
    {u"foot/hour", 8.466666666666667e-05, {}, u"foot per hour"},
    {u"foot/min", 0.00508, {}, u"foot per minute"},
    {u"foot/sec", 0.3048, {}, u"foot per second"},
    {u"km/hour", 0.2777777777777778, {}, u"km per hour"},
    {u"km/min", 16.666666666666668, {}, u"km per minute"},
    {u"km/sec", 1000.0, {}, u"km per second"},
    {u"knot", 0.51444444444444},
    {u"light (C)", 299792458.0, u"speed of light", u"speed of light"},
    {u"mach", 331.46},
    {u"meter/hour", 0.0002777777777777778, {}, u"meter per hour"},
    {u"meter/min", 0.016666666666666666, {}, u"meter per minute"},
    {u"meter/sec", 1.0, {}, u"meter per second"},
    {u"mile/hour", 0.44704, {}, u"mile per hour"},
    {u"mile/min", 26.822400000000002, {}, u"mile per minute"},
    {u"mile/sec", 1609.344, {}, u"mile per second"},
    {u"yard/hour", 0.000254, {}, u"yard per hour"},
    {u"yard/min", 0.01524, {}, u"yard per minute"},
    {u"yard/sec", 0.9144, {}, u"yard per second"},
};
// clang-format on
static_assert(std::size(kSpeed) == 30);
// Ties the divider to row 8, after the eight common speeds; the full list runs from row 9 to row
// 29. The size check above still passes when a row moves from one side of the divider to the
// other, and this one then fails. A unit in both lists, such as km/hour at rows 2 and 15, needs
// its spoken text in both copies, because SpokenName looks only at its own row and would fall back
// to the list text with its slash. As an example of the factors, 90 km/hour is 90 *
// 0.2777777777777778 = 25 m/s, and 25 / 0.44704 is about 55.9 mile/hour.
static_assert(kSpeed[8].name == kMoreBelowText);

/// Time, factors in seconds.
// clang-format off
inline constexpr UnitRow kTime[] = {
    {u"century", 3153600000.0},
    {u"day", 86400.0, u"d"},
    {u"decade", 315360000.0},
    {u"fortnight", 1209600.0},
    {u"hour", 3600.0, u"h|hr"},
    {u"leap year(366 d)", 31622400.0, {}, u"leap year"},
    {u"microsecond", 1e-06, u"µs|us"},
    {u"millennium", 31536000000.0},
    {u"millisecond", 0.001, u"ms"},
    {u"minute", 60.0, u"min"},
    {u"month", 2628000.0, u"mo"},
    {u"nanosecond", 1e-09, u"ns"},
    {u"second", 1.0, u"s|sec"},
    {u"shake", 1e-08},
    {u"sidereal year", 31558149.5},
    {u"tropical year", 31556926.08},
    {u"week", 604800.0, u"wk"},
    {u"year(365 days)", 31536000.0, u"yr|year", u"year of 365 days"},
};
// clang-format on
static_assert(std::size(kTime) == 18);

/// Torque, factors in newton metres.
// clang-format off
inline constexpr UnitRow kTorque[] = {
    {u"dyne·cm", 1e-07, {}, u"dyne cm"},
    {u"kg-f·meter", 9.80665, {}, u"kg force meter"},
    {u"millinewton·m", 0.001, {}, u"millinewton meter"},
    {u"newton·meter", 1.0, u"N·m|Nm", u"newton meter"},
    {u"ounce-f·inch", 0.007061552, {}, u"ounce force inch"},
    {u"pound-f·foot", 1.355818, u"lbf·ft|ft·lb|lb·ft", u"pound force foot"},
    {u"pound-f·inch", 0.1129848, {}, u"pound force inch"},
};
// clang-format on
static_assert(std::size(kTorque) == 7);

/// Viscosity-Dynamic, factors in pascal seconds.
// clang-format off
inline constexpr UnitRow kViscosityDynamic[] = {
    {u"centipoise", 0.001, u"cP"},
    {u"decipoise", 0.01},
    {u"dyne·sec/cm²", 0.1, {}, u"dyne second per square cm"},
    {u"gram/cm·sec", 0.1, {}, u"gram per cm second"},
    {u"gram-f·sec/cm²", 98.0665, {}, u"gram force second per square cm"},
    {u"Hyl/meter·sec", 9.80665, {}, u"Hyl per meter second"},
    {u"kg/meter·hour", 0.000277777777777, {}, u"kg per meter hour"},
    {u"kg/meter·sec", 1.0, {}, u"kg per meter second"},
    {u"kg-f·sec/m²", 9.80665, {}, u"kg force second per square meter"},
    {u"millipascal·sec", 0.001, {}, u"millipascal second"},
    {u"millipoise", 0.0001},
    {u"newton·sec/m²", 1.0, {}, u"newton second per square meter"},
    {u"pascal·sec", 1.0, u"Pa·s", u"pascal second"},
    {u"poise", 0.1},
    {u"poiseuille", 1.0},
    {u"pound/foot·hour", 0.0004133789, {}, u"pound per foot hour"},
    {u"pound/foot·sec", 1.488163944, {}, u"pound per foot second"},
    {u"poundal·sec/ft²", 1.488163944, {}, u"poundal second per square foot"},
    {u"pound-f·sec/ft²", 47.88025898, {}, u"pound force second per square foot"},
    {u"pound-f·sec/in²", 6894.75729, {}, u"pound force second per square inch"},
    {u"Reyn", 6894.75729},
    {u"slug/foot·sec", 47.88025898, {}, u"slug per foot second"},
};
// clang-format on
static_assert(std::size(kViscosityDynamic) == 22);

/// Viscosity-Kinematic, factors in square metres per second.
// clang-format off
inline constexpr UnitRow kViscosityKinematic[] = {
    {u"centimeter²/sec", 0.0001, {}, u"square centimeter per second"},
    {u"centistoke", 1e-06, u"cSt"},
    {u"foot²/sec", 0.09290304, {}, u"square foot per second"},
    {u"meter²/sec", 1.0, {}, u"square meter per second"},
    {u"millimeter²/sec", 1e-06, {}, u"square millimeter per second"},
    {u"stoke", 0.0001, u"St"},
};
// clang-format on
static_assert(std::size(kViscosityKinematic) == 6);

/// Volume, factors in cubic metres.
// clang-format off
inline constexpr UnitRow kVolume[] = {
    {u"cc", 1e-06},
    {u"ccf", 2.831684659},
    {u"centiliter (cl)", 1e-05, {}, u"centiliter"},
    {u"centimeter³ (cc)", 1e-06, u"cm³|cubic centimeter", u"cubic centimeter"},
    {u"cord", 3.624556364},
    {u"cup", 0.0002365882365},
    {u"cup(UK)", 0.0002841306426, {}, u"UK cup"},
    {u"deciliter (dl)", 0.0001, {}, u"deciliter"},
    {u"dess.spoon(UK)", 1.183877678e-05, {}, u"UK dessert spoon"},
    {u"dessertspoon", 9.857843188e-06},
    {u"drop", 5e-08},
    {u"foot³", 0.02831684659, u"ft³|cubic foot|cubic feet|cu ft", u"cubic foot"},
    {u"gallon", 0.003785411784, u"gal|US gallon"},
    {u"gallon(UK)", 0.00454609, u"imperial gallon|UK gallon", u"UK gallon"},
    {u"gill", 0.0001182941183},
    {u"gill(UK)", 0.0001420653213, {}, u"UK gill"},
    {u"hectoliter", 0.1, u"hl"},
    {u"hogshead", 0.2384809424},
    {u"inch³", 1.6387064e-05, u"in³|cubic inch|cu in", u"cubic inch"},
    {u"liter (lt)", 0.001, u"l|L", u"liter"},
    {u"meter³", 1.0, u"m³|cubic meter", u"cubic meter"},
    {u"milliliter (ml/cc)", 1e-06, {}, u"milliliter"},
    {u"ounce", 2.957352956e-05, u"oz|fl oz|fluid ounce|US fluid ounce"},
    {u"ounce(UK)", 2.841306426e-05, u"UK fluid ounce|imperial fluid ounce", u"UK fluid ounce"},
    {u"pint", 0.000473176473, u"pt|US pint"},
    {u"pint(UK)", 0.0005682612853, u"imperial pint|UK pint", u"UK pint"},
    {u"quart", 0.000946352946, u"qt|US quart"},
    {u"quart(UK)", 0.001136522571, u"imperial quart|UK quart", u"UK quart"},
    {u"stere", 1.0},
    {u"tablespoon", 1.478676478e-05, u"tbsp|tbs"},
    {u"tablespoon(UK)", 1.775816516e-05, {}, u"UK tablespoon"},
    {u"teaspoon", 4.928921594e-06, u"tsp"},
    {u"teaspoon(UK)", 5.919388388e-06, {}, u"UK teaspoon"},
    {u"yard³", 0.764554858, u"yd³|cubic yard", u"cubic yard"},
};
// clang-format on
static_assert(std::size(kVolume) == 34);

/// Volume-Dry, factors in litres.
// clang-format off
inline constexpr UnitRow kVolumeDry[] = {
    {u"barrel", 115.6271236, u"bbl"},
    {u"bushel", 35.23907017, u"bu"},
    {u"liter (lt)", 1.0, u"l|L", u"liter"},
    {u"peck", 8.809767542, u"pk"},
    {u"pint", 0.5506104714},
    {u"quart", 1.101220943},
};
// clang-format on
static_assert(std::size(kVolumeDry) == 6);

}  // namespace vantiro::data
