// Conversions between rows of the scientific unit tables, down to the exact double and its
// result text.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "core/entry_text.h"
#include "data/scientific_units_a.h"
#include "data/scientific_units_b.h"

namespace vantiro::data {
namespace {

// One conversion inside one table: value is in the unit of row from, and quotient and text are
// what the same amount must give in the unit of row to.
struct ConversionCase {
  const char* name;
  UnitTable table;
  // Rows are chosen by index because a name can occur twice in a table: kPressure has "atmosphere"
  // at rows 0 and 8, and "PSI" at rows 6 and 30.
  std::size_t from;
  // The name expected at that index. If rows are inserted or reordered, the test fails on the name
  // and so points at the table's order and not at the arithmetic.
  std::u16string_view from_name;
  std::size_t to;
  std::u16string_view to_name;
  // Mostly 1.0, which makes the quotient the ratio of the two factors. Other amounts serve cases
  // such as 760 torr, which gives 0.9999999998420922 and must show as 1.
  double value;
  double quotient;           // the exact double the conversion yields
  std::u16string_view text;  // the result text shown for it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

// Many of these land one step off a round number (cut decimals, factors rounded to a few
// digits); the result text must still show the round number.
// clang-format off
constexpr ConversionCase kCases[] = {
    {"CircleToDegree", kAngle, 7, u"circle", 8, u"degree", 1.0, 360.0, u"360"},
    {"DegreeToRadian", kAngle, 0, u"degree", 3, u"radian", 90.0, 1.5707963268794, u"1.57079633"},
    {"RevolutionToMinute", kAngle, 4, u"revolution", 2, u"minute", 1.0, 21600.000000000862, u"21600"},
    {"DegreeToMinute", kAngle, 0, u"degree", 2, u"minute", 1.0, 60.0000000000024, u"60"},
    {"GigabyteToMegabyte", kComputerMemory, 3, u"gigabyte", 7, u"megabyte", 1.0, 1024.0, u"1024"},
    {"KilobyteToBit", kComputerMemory, 5, u"kilobyte", 0, u"bit", 1.0, 8192.0, u"8192"},
    {"YottabyteToByte", kComputerMemory, 12, u"yottabyte", 1, u"byte", 1.0, 1.20892582e+24, u"1.20892582e+24"},
    {"TerabyteToGigabyte", kComputerMemory, 10, u"terabyte", 3, u"gigabyte", 1.0, 1024.0000002086163, u"1024"},
    {"GramPerCm3ToKgPerM3", kDensity, 1, u"gram/cm³", 6, u"kg/m³", 1.0, 1000.0000000000001, u"1000"},
    {"PoundPerFoot3ToGramPerCm3", kDensity, 14, u"pound/foot³", 1, u"gram/cm³", 1.0, 0.016018463375091514, u"0.0160184634"},
    {"JoulePerCmToNewton", kForce, 2, u"joule/cm", 8, u"newton", 1.0, 100.0, u"100"},
    {"PoundForceToNewton", kForce, 10, u"pound force", 8, u"newton", 1.0, 4.448221615, u"4.44822161"},
    {"M3PerHourToLiterPerMin", kFlow, 19, u"m³/hour", 16, u"liter/min", 1.0, 16.666666666666664, u"16.6666667"},
    {"CfmToLiterPerSec", kFlow, 4, u"foot³/min (CFM)", 17, u"liter/sec", 1.0, 0.47194744316666665, u"0.471947443"},
    {"AmpereHourToCoulomb", kCharge, 1, u"ampere·hour", 4, u"coulomb", 1.0, 3600.0, u"3600"},
    {"RpmToDegreePerSec", kAngularVelocity, 12, u"RPM", 3, u"degree/sec", 1.0, 6.0, u"6"},
    {"MicrofaradToPicofarad", kCapacitance, 4, u"microfarad", 5, u"picofarad", 1.0, 1000000.0, u"1000000"},
    {"HectareToAcre", kArea, 3, u"hectare", 0, u"acre", 1.0, 2.4710436922532533, u"2.47104369"},
    {"TownshipToSection", kArea, 27, u"township(US)", 26, u"section", 1.0, 36.000000003861025, u"36"},
    {"KilowattHourToBtu", kEnergy, 13, u"kilowatt·hour", 0, u"BTU(IT)", 1.0, 3412.141631898989, u"3412.14163"},
    {"NutritionCalorieToCalorie", kEnergy, 3, u"calorie(nutriti.)", 2, u"calorie(IT)", 1.0, 1000.0000000000001, u"1000"},
    {"FlameToFootCandle", kIllumination, 1, u"flame", 2, u"foot·candle", 1.0, 3.9999999990709694, u"4"},
    {"AtmosphereToPsiShortList", kPressure, 0, u"atmosphere", 6, u"PSI", 1.0, 14.695948775872306, u"14.6959488"},
    {"AtmosphereToPsiFullList", kPressure, 8, u"atmosphere", 30, u"PSI", 1.0, 14.695948775872306, u"14.6959488"},
    {"TorrToAtmosphere", kPressure, 33, u"torr", 0, u"atmosphere", 760.0, 0.9999999998420922, u"1"},
    {"BarToMillibar", kPressure, 1, u"bar", 21, u"millibar", 1.0, 1000.0, u"1000"},
    {"KnotToKmPerHour", kSpeed, 3, u"knot", 2, u"km/hour", 1.0, 1.851999999999984, u"1.852"},
    {"KmPerHourToMilePerHour", kSpeed, 2, u"km/hour", 7, u"mile/hour", 100.0, 62.1371192237334, u"62.1371192"},
    {"FortnightToDay", kTime, 3, u"fortnight", 1, u"day", 1.0, 14.0, u"14"},
    {"YearToMonth", kTime, 17, u"year(365 days)", 10, u"month", 1.0, 12.0, u"12"},
    {"CenturyToYear", kTime, 0, u"century", 17, u"year(365 days)", 1.0, 100.0, u"100"},
    {"ReynToPoundForceSecPerInch2", kViscosityDynamic, 20, u"Reyn", 19, u"pound-f·sec/in²", 1.0, 1.0, u"1"},
    {"PoiseToCentipoise", kViscosityDynamic, 13, u"poise", 0, u"centipoise", 1.0, 100.0, u"100"},
    {"StokeToCentistoke", kViscosityKinematic, 5, u"stoke", 1, u"centistoke", 1.0, 100.00000000000001, u"100"},
    {"GallonToLiter", kVolume, 12, u"gallon", 19, u"liter (lt)", 1.0, 3.785411784, u"3.78541178"},
    {"HogsheadToGallon", kVolume, 17, u"hogshead", 12, u"gallon", 1.0, 63.000000002113374, u"63"},
    {"StereToMeter3", kVolume, 28, u"stere", 20, u"meter³", 1.0, 1.0, u"1"},
    {"BushelToPeck", kVolumeDry, 1, u"bushel", 3, u"peck", 1.0, 4.000000000227021, u"4"},
    {"HorsepowerToKilowatt", kPower, 13, u"horsepower (hp)", 21, u"kilowatt (kw)", 1.0, 0.7456998716000001, u"0.745699872"},
    {"MbhToBtuPerHour", kPower, 22, u"MBH", 0, u"BTU/hour(IT)", 1.0, 1000.0, u"1000"},
};
// clang-format on

class ScientificConversionTest : public testing::TestWithParam<ConversionCase> {};

// Runs once for each row of kCases and checks the row names, then the double, then its text, so a
// failure tells which of the three went wrong.
TEST_P(ScientificConversionTest, GivesExactQuotientAndResultText) {
  const ConversionCase& c = GetParam();
  // These are ASSERTs because the lines below index the table; an EXPECT would carry on and read
  // past its end.
  ASSERT_LT(c.from, c.table.size());
  ASSERT_LT(c.to, c.table.size());
  EXPECT_EQ(std::u16string(c.table[c.from].name), std::u16string(c.from_name));
  EXPECT_EQ(std::u16string(c.table[c.to].name), std::u16string(c.to_name));

  // Multiply first, then divide, as the converter does.
  const double result = (c.table[c.from].factor * c.value) / c.table[c.to].factor;
  // Exact equality is meant: EXPECT_DOUBLE_EQ would let a few last-place steps pass. For gram/cm³
  // to kg/m³ the expected 1000.0000000000001 is the double next to 1000, so dividing before
  // multiplying, or a slightly different factor, can already fail here.
  EXPECT_EQ(result, c.quotient);
  // The text keeps nine significant digits and drops trailing zeros: 62.1371192237334 gives
  // 62.1371192, and 1.851999999999984 rounds to 1.85200000 and shows as 1.852. Leading zeros do
  // not count, so 0.016018463375091514 gives 0.0160184634. A million stays in plain digits, while
  // 1.20892582e+24 keeps its exponent.
  EXPECT_EQ(vantiro::FormatResult(result), std::u16string(c.text));
}

// Makes a separate test of each row, so one wrong conversion does not hide the others.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ScientificConversionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConversionCase>& test_info) {
                           // The case name becomes part of the test's name, so names in kCases
                           // must be unique and hold only letters, digits and underscores.
                           return std::string(test_info.param.name);
                         });

}  // namespace
}  // namespace vantiro::data
