// Unit tables of the scientific categories from Acceleration to Illumination.
#pragma once

#include <iterator>

#include "data/unit_table.h"

namespace vantiro::data {

/// Acceleration, factors in metres per second squared.
// clang-format off
inline constexpr UnitRow kAcceleration[] = {
    {u"cm/sec²", 0.01, {}, u"cm per second squared"},
    {u"foot/sec²", 0.3048, u"ft/s²|ft/sec²", u"foot per second squared"},
    {u"free fall", 9.80665, u"g0|standard gravity"},
    {u"galileo(Gal)", 0.01, {}, u"galileo"},
    {u"gravitational", 9.80665},
    {u"inch/sec²", 0.0254, {}, u"inch per second squared"},
    {u"km/hour·sec", 0.2777777777777778, {}, u"km per hour second"},
    {u"meter/sec²", 1.0, u"m/s²|m/sec²", u"meter per second squared"},
    {u"mile/hour·min", 0.007450666666666667, {}, u"mile per hour minute"},
    {u"mile/hour·sec", 0.44704, {}, u"mile per hour second"},
    {u"yard/sec²", 0.9144, {}, u"yard per second squared"},
};
// clang-format on
static_assert(std::size(kAcceleration) == 11);

/// Angle, factors in degrees.
// clang-format off
inline constexpr UnitRow kAngle[] = {
    {u"degree", 1.0, u"°|deg"},
    {u"grad", 0.9, u"gradian"},
    {u"minute", 0.016666666666666, u"arcminute|arcmin"},
    {u"radian", 57.29577951, u"rad"},
    {u"revolution", 360.0},
    {u"second", 0.000277777777777, u"arcsecond|arcsec"},
    {kMoreBelowText, 0.0},
    {u"circle", 360.0},
    {u"degree", 1.0},
    {u"gon", 0.9},
    {u"grad", 0.9},
    {u"mil", 0.05625},
    {u"minute", 0.016666666666666},
    {u"octant", 45.0},
    {u"point", 11.25},
    {u"quadrant", 90.0},
    {u"radian", 57.29577951},
    {u"revolution", 360.0},
    {u"right angle", 90.0},
    {u"second", 0.000277777777777},
    {u"sextant", 60.0},
    {u"sign", 30.0},
    {u"turn", 360.0},
};
// clang-format on
static_assert(std::size(kAngle) == 23);
// Row 6 separates the short list (rows 0 to 5) from the full list (rows 7 to 22), and its factor
// 0.0 marks no unit. The size check alone would not notice a row moved from one side to the other,
// so this pins the position: a seventh short row would push the separator to index 7, and both
// checks would need new numbers. Each short row stands again in the full list with the same
// factor, so a changed factor has to be changed twice, as for "radian" in rows 3 and 16. The other
// names are given in the short rows alone.
static_assert(kAngle[6].name == kMoreBelowText);

/// Angular Velocity, factors in degrees per second.
// clang-format off
inline constexpr UnitRow kAngularVelocity[] = {
    {u"degree/day", 1.1574074074074073e-05, {}, u"degree per day"},
    {u"degree/hour", 0.0002777777777777778, {}, u"degree per hour"},
    {u"degree/min", 0.016666666666666666, {}, u"degree per minute"},
    {u"degree/sec", 1.0, u"°/s|deg/s", u"degree per second"},
    {u"radian/day", 0.0006631455961805556, {}, u"radian per day"},
    {u"radian/hour", 0.015915494308333333, {}, u"radian per hour"},
    {u"radian/min", 0.9549296585, {}, u"radian per minute"},
    {u"radian/sec", 57.29577951, u"rad/s|rad/sec", u"radian per second"},
    {u"revolution/day", 0.004166666666666667, {}, u"revolution per day"},
    {u"revolution/hour", 0.1, {}, u"revolution per hour"},
    {u"revolution/min", 6.0, u"rev/min", u"revolution per minute"},
    {u"revolution/sec", 360.0, {}, u"revolution per second"},
    {u"RPM", 6.0},
};
// clang-format on
static_assert(std::size(kAngularVelocity) == 13);

/// Area, factors in square metres.
// clang-format off
inline constexpr UnitRow kArea[] = {
    {u"acre", 4046.873, u"ac"},
    {u"centimeter²(cm²)", 0.0001, u"square centimeter", u"square centimeter"},
    {u"foot² (ft²)", 0.09290304, u"square foot|square feet|sq ft|sqft", u"square foot"},
    {u"hectare", 10000.0, u"ha"},
    {u"inch² (in²)", 0.00064516, u"square inch|sq in", u"square inch"},
    {u"kilometer² (km²)", 1000000.0, u"square kilometer|sq km", u"square kilometer"},
    {u"meter² (m²)", 1.0, u"square meter|sq m", u"square meter"},
    {u"mile²", 2589988.11, u"mi²|square mile|sq mi", u"square mile"},
    {u"yard²", 0.83612736, u"yd²|square yard|sq yd", u"square yard"},
    {kMoreBelowText, 0.0},
    {u"acre", 4046.873},
    {u"are", 100.0},
    {u"barn", 1e-28},
    {u"centimeter²(cm²)", 0.0001, {}, u"square centimeter"},
    {u"circular inch", 0.0005067074791},
    {u"circular mil", 5.067074791e-10},
    {u"decimeter² (dm²)", 0.01, {}, u"square decimeter"},
    {u"foot² (ft²)", 0.09290304, {}, u"square foot"},
    {u"hectare", 10000.0},
    {u"inch² (in²)", 0.00064516, {}, u"square inch"},
    {u"kilometer² (km²)", 1000000.0, {}, u"square kilometer"},
    {u"meter² (m²)", 1.0, {}, u"square meter"},
    {u"mile²", 2589988.11, {}, u"square mile"},
    {u"millimeter² (mm²)", 1e-06, u"square millimeter", u"square millimeter"},
    {u"rod²", 25.29285264, {}, u"square rod"},
    {u"rood", 1011.714106},
    {u"section", 2589988.11},
    {u"township(US)", 93239571.97, {}, u"US township"},
    {u"yard²", 0.83612736, {}, u"square yard"},
};
// clang-format on
static_assert(std::size(kArea) == 29);
// Row 9 separates the short list (rows 0 to 8) from the full list (rows 10 to 28), which makes 9 +
// 1 + 19 = 29 rows. The nine short units come again below with equal factors, and a pair must be
// edited together: "acre" is 4046.873 in rows 0 and 10. Their other names are written once, in the
// short row; "millimeter²" carries its own in the full list because it has no short row. A row
// added above the separator shifts this index, while one added below it changes just the size.
static_assert(kArea[9].name == kMoreBelowText);

/// Capacitance, factors in farads.
// clang-format off
inline constexpr UnitRow kCapacitance[] = {
    {u"abfarad", 1000000000.0},
    {u"EMU-capacitance", 1000000000.0, {}, u"EMU capacitance"},
    {u"ESU-capacitance", 1.11265e-12, {}, u"ESU capacitance"},
    {u"farad", 1.0, u"F"},
    {u"microfarad", 1e-06, u"µF|uF"},
    {u"picofarad", 1e-12, u"pF"},
    {u"statfarad", 1.11265e-12},
};
// clang-format on
static_assert(std::size(kCapacitance) == 7);

/// Charge, factors in coulombs.
// clang-format off
inline constexpr UnitRow kCharge[] = {
    {u"abcoulomb", 10.0},
    {u"ampere·hour", 3600.0, u"Ah|amp hour", u"ampere hour"},
    {u"ampere·min", 60.0, {}, u"ampere minute"},
    {u"ampere·sec", 1.0, u"As", u"ampere second"},
    {u"coulomb", 1.0, u"C"},
    {u"faraday", 96485.31},
    {u"franklin", 3.335641e-10},
    {u"statcoulomb", 3.335641e-10},
};
// clang-format on
static_assert(std::size(kCharge) == 8);

/// Computer Memory, factors in bytes.
// clang-format off
inline constexpr UnitRow kComputerMemory[] = {
    {u"bit", 0.125, u"b"},
    {u"byte", 1.0, u"B"},
    {u"exabyte", 1.152921505e+18, u"EB|EiB"},
    {u"gigabyte", 1073741824.0, u"GB|GiB"},
    {u"kilobit", 128.0, u"kbit"},
    {u"kilobyte", 1024.0, u"kB|KB|KiB"},
    {u"megabit", 131072.0, u"Mbit"},
    {u"megabyte", 1048576.0, u"MB|MiB"},
    {u"nibble", 0.5},
    {u"petabyte", 1125899907000000.0, u"PB|PiB"},
    {u"terabyte", 1099511628000.0, u"TB|TiB"},
    {u"word", 2.0},
    {u"yottabyte", 1.20892582e+24},
    {u"zettabyte", 1.180591621e+21},
};
// clang-format on
static_assert(std::size(kComputerMemory) == 14);

/// Conductance, factors in siemens.
// clang-format off
inline constexpr UnitRow kConductance[] = {
    {u"abmho", 1000000000.0},
    {u"gemmho", 1e-06},
    {u"kilosiemens", 1000.0},
    {u"megasiemens", 1000000.0},
    {u"mho", 1.0},
    {u"micromho", 1e-06},
    {u"microsiemens", 1e-06},
    {u"millisiemens", 0.001},
    {u"nanosiemens", 1e-09},
    {u"siemens", 1.0, u"S"},
    {u"statmho", 1.11265e-12},
};
// clang-format on
static_assert(std::size(kConductance) == 11);

/// Density, factors in kilograms per cubic metre.
// clang-format off
inline constexpr UnitRow kDensity[] = {
    {u"grain/gallon", 0.017118061045270944, {}, u"grain per gallon"},
    {u"gram/cm³", 1000.0000000000001, u"g/cm³|g/cc|g/ml", u"gram per cubic cm"},
    {u"gram/liter", 1.0, u"g/l|g/L", u"gram per liter"},
    {u"gram/m³", 0.001, {}, u"gram per cubic meter"},
    {u"gram/mm³", 1000000.0, {}, u"gram per cubic mm"},
    {u"kg/cm³", 1000000.0, {}, u"kg per cubic cm"},
    {u"kg/m³", 1.0, u"kilogram/meter³|kilogram/m³", u"kg per cubic meter"},
    {u"milligram/cm³", 1.0, {}, u"milligram per cubic cm"},
    {u"milligram/liter", 0.001, {}, u"milligram per liter"},
    {u"milligram/m³", 1e-06, {}, u"milligram per cubic meter"},
    {u"milligram/mm³", 999.9999999999999, {}, u"milligram per cubic mm"},
    {u"ounce/foot³", 1.0011539611197928, {}, u"ounce per cubic foot"},
    {u"ounce/gallon", 7.489151708626899, {}, u"ounce per gallon"},
    {u"ounce/inch³", 1729.9940446928138, {}, u"ounce per cubic inch"},
    {u"pound/foot³", 16.018463375091514, {}, u"pound per cubic foot"},
    {u"pound/gal.(UK)", 99.7763726631017, {}, u"pound per UK gallon"},
    {u"pound/gal.(US)", 119.82642731689663, {}, u"pound per US gallon"},
    {u"pound/inch³", 27679.904710203125, {}, u"pound per cubic inch"},
    {u"pound/yard³", 0.5932764212453674, {}, u"pound per cubic yard"},
    {u"ton/yard³", 1186.5528424907347, {}, u"ton per cubic yard"},
};
// clang-format on
static_assert(std::size(kDensity) == 20);

/// Energy, factors in joules.
// clang-format off
inline constexpr UnitRow kEnergy[] = {
    {u"BTU(IT)", 1055.055853, u"BTU|Btu", u"IT BTU"},
    {u"BTU(thermo.)", 1054.35, {}, u"thermochemical BTU"},
    {u"calorie(IT)", 4.1868, u"cal", u"IT calorie"},
    {u"calorie(nutriti.)", 4186.8, {}, u"nutritional calorie"},
    {u"calorie(thermo.)", 4.184, {}, u"thermochemical calorie"},
    {u"electron volt (eV)", 1.602177e-19, u"electronvolt", u"electron volt"},
    {u"erg", 1e-07},
    {u"foot poundal", 0.04214011},
    {u"foot·pound-f", 1.355817948, {}, u"foot pound force"},
    {u"hp·hour", 2684519.537, {}, u"hp hour"},
    {u"joule", 1.0, u"J"},
    {u"kilocalorie(IT)", 4186.8, u"kcal|food calorie", u"IT kilocalorie"},
    {u"kilocalorie(th)", 4184.0, {}, u"thermochemical kilocalorie"},
    {u"kilowatt·hour", 3600000.0, u"kWh|kW·h", u"kilowatt hour"},
    {u"MBTU", 1055055.853},
    {u"megawatt·hour", 3600000000.0, u"MWh", u"megawatt hour"},
    {u"newton·meter", 1.0, {}, u"newton meter"},
    {u"therm", 105506000.0},
    {u"ton(explosives)", 4184000000.0, {}, u"ton of explosives"},
    {u"ton·hour(refrig.)", 12660670.23, {}, u"ton hour of refrigeration"},
    {u"watt·hour", 3600.0, u"Wh", u"watt hour"},
    {u"watt·sec", 1.0, {}, u"watt second"},
};
// clang-format on
static_assert(std::size(kEnergy) == 22);

/// Flow, factors in cubic metres per second.
// clang-format off
inline constexpr UnitRow kFlow[] = {
    {u"cm³/hour", 2.7777777777777777e-10, {}, u"cubic cm per hour"},
    {u"cm³/min", 1.6666666666666667e-08, {}, u"cubic cm per minute"},
    {u"cm³/sec", 1e-06, {}, u"cubic cm per second"},
    {u"foot³/hour", 7.865790719444445e-06, {}, u"cubic foot per hour"},
    {u"foot³/min (CFM)", 0.0004719474431666667, {}, u"cubic foot per minute"},
    {u"foot³/sec", 0.02831684659, {}, u"cubic foot per second"},
    {u"gal(UK)/day", 5.2616782407407406e-08, {}, u"UK gallon per day"},
    {u"gal(UK)/hour", 1.2628027777777779e-06, {}, u"UK gallon per hour"},
    {u"gal(UK)/min", 7.576816666666667e-05, {}, u"UK gallon per minute"},
    {u"gal(UK)/sec", 0.00454609, {}, u"UK gallon per second"},
    {u"gal/day", 4.381263638888889e-08, {}, u"gallon per day"},
    {u"gal/hour", 1.0515032733333334e-06, {}, u"gallon per hour"},
    {u"gal/min", 6.30901964e-05, u"gpm|gallon/min", u"gallon per minute"},
    {u"gal/sec", 0.003785411784, {}, u"gallon per second"},
    {u"liter/day", 1.1574074074074074e-08, {}, u"liter per day"},
    {u"liter/hour", 2.7777777777777776e-07, {}, u"liter per hour"},
    {u"liter/min", 1.6666666666666667e-05, u"l/min|L/min|lpm", u"liter per minute"},
    {u"liter/sec", 0.001, u"l/s|L/s", u"liter per second"},
    {u"m³/day", 1.1574074074074073e-05, {}, u"cubic meter per day"},
    {u"m³/hour", 0.0002777777777777778, {}, u"cubic meter per hour"},
    {u"m³/min", 0.016666666666666666, {}, u"cubic meter per minute"},
    {u"m³/sec", 1.0, u"m³/s", u"cubic meter per second"},
    {u"milliliter/hour", 2.7777777777777777e-10, {}, u"milliliter per hour"},
    {u"milliliter/min", 1.6666666666666667e-08, {}, u"milliliter per minute"},
    {u"milliliter/sec", 1e-06, {}, u"milliliter per second"},
    {u"ounce(UK)/hour", 7.892517850000001e-09, {}, u"UK fluid ounce per hour"},
    {u"ounce(UK)/min", 4.73551071e-07, {}, u"UK fluid ounce per minute"},
    {u"ounce(UK)/sec", 2.841306426e-05, {}, u"UK fluid ounce per second"},
    {u"ounce/hour", 8.214869322222223e-09, {}, u"ounce per hour"},
    {u"ounce/min", 4.928921593333333e-07, {}, u"ounce per minute"},
    {u"ounce/sec", 2.957352956e-05, {}, u"ounce per second"},
    {u"yard³/hour", 0.00021237634944444445, {}, u"cubic yard per hour"},
    {u"yard³/min", 0.012742580966666667, {}, u"cubic yard per minute"},
    {u"yard³/sec", 0.764554858, {}, u"cubic yard per second"},
};
// clang-format on
static_assert(std::size(kFlow) == 34);

/// Force, factors in newtons.
// clang-format off
inline constexpr UnitRow kForce[] = {
    {u"dyne", 1e-05, u"dyn"},
    {u"gram force", 0.00980665},
    {u"joule/cm", 100.0, {}, u"joule per cm"},
    {u"joule/meter", 1.0, {}, u"joule per meter"},
    {u"kg force", 9.80665, u"kgf|kilogram force|kilopond"},
    {u"kilonewton", 1000.0, u"kN"},
    {u"kip force", 4448.221615},
    {u"millinewton", 0.001},
    {u"newton", 1.0, u"N"},
    {u"ounce force", 0.278013851},
    {u"pound force", 4.448221615, u"lbf|pound-force"},
    {u"ton force", 8896.443231},
    {u"ton(long) force", 9964.016418, {}, u"long ton force"},
};
// clang-format on
static_assert(std::size(kForce) == 13);

/// Illumination, factors in lux.
// clang-format off
inline constexpr UnitRow kIllumination[] = {
    {u"cm·candle", 10000.0, {}, u"cm candle"},
    {u"flame", 43.05564167},
    {u"foot·candle", 10.76391042, u"fc|footcandle", u"foot candle"},
    {u"lumen/cm²", 10000.0, {}, u"lumen per square cm"},
    {u"lumen/foot²", 10.76391042, {}, u"lumen per square foot"},
    {u"lumen/m²", 1.0, {}, u"lumen per square meter"},
    {u"lux", 1.0, u"lx"},
    {u"meter·candle", 1.0, {}, u"meter candle"},
    {u"nox", 0.001},
    {u"phot", 10000.0},
};
// clang-format on
static_assert(std::size(kIllumination) == 10);

}  // namespace vantiro::data
