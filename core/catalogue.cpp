/*
 * Holds the fixed table of conversion categories and answers questions about their rows. An
 * entry's place in kEntries is its CategoryIndex, so the order of the rows is part of the data:
 * links between entries and the heading constants depend on it. Small constexpr builders fill in
 * the fields each kind needs, static_asserts check the finished table while it compiles, and the
 * accessors at the end choose between units and row lists by the entry's kind.
 */
#include "core/catalogue.h"

#include <array>
#include <string_view>

#include "data/clothing_charts.h"
#include "data/currency.h"
#include "data/everyday_units.h"
#include "data/nutrition_charts.h"
#include "data/scientific_units_a.h"
#include "data/scientific_units_b.h"
#include "data/symbol_charts.h"

namespace vantiro {
namespace {

using data::ChartTable;
using data::TextColumn;
using data::UnitTable;

// A heading has no rows, and its link of -1 means no partner. The two spoken columns are left out
// here and in the other builders, so they start empty and the spoken-word accessors fall back on
// the visible rows.
constexpr CatalogueEntry HeadingEntry(std::u16string_view title) {
  return {title, CategoryKind::Heading, {}, {}, {}, -1, {}};
}
constexpr CatalogueEntry ChartEntry(std::u16string_view title, ChartTable chart,
                                    ChartHint hint = {}) {
  return {title, CategoryKind::Chart, chart.left, chart.right, {}, -1, hint};
}
// Both sides show the same scale list. The link has no default here, unlike in LinearEntry, so
// each temperature entry has to name its partner.
constexpr CatalogueEntry TemperatureEntry(std::u16string_view title, CategoryIndex linked) {
  return {title,
          CategoryKind::Temperature,
          data::kTemperatureScales,
          data::kTemperatureScales,
          {},
          linked,
          {}};
}
// The rows live in `units` alone and both row lists stay empty, which is why the accessors below
// must test for Linear before they touch a list.
constexpr CatalogueEntry LinearEntry(std::u16string_view title, UnitTable units,
                                     CategoryIndex linked = -1) {
  return {title, CategoryKind::Linear, {}, {}, units, linked, {}};
}

// The blanks inside the quotes of these captions are part of the text; those at the outer ends of
// the last four hints are counted by the asserts below.
constexpr ChartHint kAsciiHint{u" -->\"For Computers :", u"press Alt + Number\""};
constexpr ChartHint kRomanHint{u"\"1998 = 1000+900+", u"90+8 = MCMXCVIII\""};
constexpr ChartHint kMilitaryHint{u"\"Standard Time P.M.", u"= Military Time - 12\""};
constexpr ChartHint kCaloriesHint{u"      Note :  \"Calories", u"per serving\"           "};
constexpr ChartHint kActivityHint{u"            \"Activity ---", u"-->(1 hour)\"              "};
constexpr ChartHint kBodyWeightHint{u"       Note :  \"Height", u"vs. Weight\"           "};
constexpr ChartHint kCupSizeHint{u"     Note :  \"Cup Size", u"stays the same\"      "};

// clang-format off
constexpr std::array<CatalogueEntry, kCategoryCount> kEntries{{
    HeadingEntry(u"------- Daily Conversions -------"),
    ChartEntry(u"Ascii Code (0 - 127)", data::kAsciiLow, kAsciiHint),
    ChartEntry(u"Ascii Code (128 - 255)", data::kAsciiHigh, kAsciiHint),
    ChartEntry(u"Roman Numerals (Date)", data::kRomanNumerals, kRomanHint),
    ChartEntry(u"Military Time-Standard Time", data::kMilitaryTime, kMilitaryHint),
    TemperatureEntry(u"Temperature", 45),
    LinearEntry(u"Weight (Mass)", data::kWeight, 52),
    LinearEntry(u"Length (Distance)", data::kLength, 41),
    LinearEntry(u"Cooking", data::kCooking),
    ChartEntry(u"Food Calories", data::kFoodCalories, kCaloriesHint),
    ChartEntry(u"McDonald's & Burger King", data::kFastFoodA, kCaloriesHint),
    ChartEntry(u"KFC & TACO BELL", data::kFastFoodB, kCaloriesHint),
    ChartEntry(u"WENDY'S & Subway", data::kFastFoodC, kCaloriesHint),
    ChartEntry(u"Calories Burned (1 hour)", data::kCaloriesBurned, kActivityHint),
    ChartEntry(u"Ideal Body Weight (Range)", data::kIdealBodyWeight, kBodyWeightHint),
    ChartEntry(u"Bra Size", data::kBraSize, kCupSizeHint),
    ChartEntry(u"Children's Clothing", data::kChildrensClothing),
    ChartEntry(u"Children's Shoes", data::kChildrensShoes),
    ChartEntry(u"Men's Shirts", data::kMensShirts),
    ChartEntry(u"Men's Shoes", data::kMensShoes),
    ChartEntry(u"Men's Suits", data::kMensSuits),
    ChartEntry(u"Women's Blouses, Sweater.", data::kWomensBlouses),
    ChartEntry(u"Women's Dresses, Coats", data::kWomensDresses),
    ChartEntry(u"Women's Skirts", data::kWomensDresses),
    ChartEntry(u"Women's Shoes", data::kWomensShoes),
    {u"-Currency Converter-", CategoryKind::Currency, data::kCurrencyList, data::kCurrencyList, {}, -1, {},
     data::kCurrencySpokenNames, data::kCurrencySpokenNames},
    {u"-Update Currency (Manual)-", CategoryKind::RateEditor, data::kRateEditorList, data::kRateEditorTarget, {}, -1, {},
     data::kRateEditorSpokenNames, data::kRateEditorTargetSpoken},
    HeadingEntry(u"---- Scientific Conversions ---"),
    LinearEntry(u"Acceleration", data::kAcceleration),
    LinearEntry(u"Angle", data::kAngle),
    LinearEntry(u"Angular Velocity", data::kAngularVelocity),
    LinearEntry(u"Area", data::kArea),
    LinearEntry(u"Capacitance", data::kCapacitance),
    LinearEntry(u"Charge", data::kCharge),
    LinearEntry(u"Computer Memory", data::kComputerMemory),
    LinearEntry(u"Conductance", data::kConductance),
    LinearEntry(u"Density", data::kDensity),
    LinearEntry(u"Energy", data::kEnergy),
    LinearEntry(u"Flow", data::kFlow),
    LinearEntry(u"Force", data::kForce),
    LinearEntry(u"Illumination", data::kIllumination),
    LinearEntry(u"Length (Distance)", data::kLength, 7),
    LinearEntry(u"Power", data::kPower),
    LinearEntry(u"Pressure", data::kPressure),
    LinearEntry(u"Speed (Velocity)", data::kSpeed),
    TemperatureEntry(u"Temperature", 5),
    LinearEntry(u"Time", data::kTime),
    LinearEntry(u"Torque", data::kTorque),
    LinearEntry(u"Viscosity-Dynamic", data::kViscosityDynamic),
    LinearEntry(u"Viscosity-Kinematic", data::kViscosityKinematic),
    LinearEntry(u"Volume", data::kVolume),
    LinearEntry(u"Volume-Dry", data::kVolumeDry),
    LinearEntry(u"Weight (Mass)", data::kWeight, 6),
}};
// clang-format on

// Each table's row count is checked where the table is defined (data/), and the rows each
// entry shows by the catalogue tests.

consteval bool PairsAreMutual() {
  // Links are plain positions, so a row inserted above a linked entry shifts it and the numbers
  // must follow. Temperature at 5 names 45, and 45 must name 5 back under the same title; a
  // one-sided link fails. A link past the end of the table does not compile either, because the
  // index is evaluated at compile time.
  for (int i = 0; i < kCategoryCount; ++i) {
    const int p = kEntries[i].linked_with;
    if (p >= 0 && (kEntries[p].linked_with != i || kEntries[p].title != kEntries[i].title)) {
      return false;
    }
  }
  return true;
}
static_assert(PairsAreMutual(), "linked entries must name each other and share a title");

// Every unit is said plainly (see data::UnitRow), and every spoken column names each row.
consteval bool UnitsAreSaidPlainly() {
  for (const CatalogueEntry& entry : kEntries) {
    if (!data::SaidPlainly(entry.units)) return false;
    // A spoken column is either absent or as long as the rows it speaks for. FromUnitWords and
    // ToUnitWords index it with the visible row's number, so a shorter column would be read past
    // its end.
    if (!entry.from_spoken.empty() && entry.from_spoken.size() != entry.from_rows.size()) {
      return false;
    }
    if (!entry.to_spoken.empty() && entry.to_spoken.size() != entry.to_rows.size()) return false;
  }
  return true;
}
static_assert(UnitsAreSaidPlainly(),
              "a unit is said with marks a reader names, or rows go unnamed");

// Text of nothing but blanks counts in full, since no other character is found.
constexpr std::size_t LeadingBlanks(std::u16string_view s) {
  const auto n = s.find_first_not_of(u' ');
  return n == std::u16string_view::npos ? s.size() : n;
}
// For blank text find_last_not_of returns npos, and unsigned wraparound makes the result the whole
// size: three blanks give 3 - 1 + 1 = 3.
constexpr std::size_t TrailingBlanks(std::u16string_view s) {
  return s.size() - 1 - s.find_last_not_of(u' ');
}
// Pins the padding of the captions, so an edit that trims or realigns the strings stops the build.
// A deliberate change of padding needs its number changed here too.
static_assert(LeadingBlanks(kCaloriesHint.from_caption) == 6);
static_assert(TrailingBlanks(kCaloriesHint.to_caption) == 11);
static_assert(LeadingBlanks(kActivityHint.from_caption) == 12);
static_assert(TrailingBlanks(kActivityHint.to_caption) == 14);
static_assert(LeadingBlanks(kBodyWeightHint.from_caption) == 7);
static_assert(TrailingBlanks(kBodyWeightHint.to_caption) == 11);
static_assert(LeadingBlanks(kCupSizeHint.from_caption) == 5);
static_assert(TrailingBlanks(kCupSizeHint.to_caption) == 6);
// Ties the two heading constants to the table: a row added above a heading without moving its
// constant puts another kind at that index and fails here.
static_assert(kEntries[kFirstHeading].kind == CategoryKind::Heading &&
              kEntries[kSecondHeading].kind == CategoryKind::Heading);

}  // namespace

// For a linear entry both sides count the same units, so any unit can be converted to any other;
// in the other kinds the two lists may differ in length.
int CatalogueEntry::FromRowCount() const {
  return static_cast<int>(kind == CategoryKind::Linear ? units.size() : from_rows.size());
}
int CatalogueEntry::ToRowCount() const {
  return static_cast<int>(kind == CategoryKind::Linear ? units.size() : to_rows.size());
}
// `row` is not checked here or in the three accessors below; it must be from 0 up to, but not
// including, the row count of the same side.
std::u16string_view CatalogueEntry::FromRowText(int row) const {
  return kind == CategoryKind::Linear ? units[row].name : from_rows[row];
}
std::u16string_view CatalogueEntry::ToRowText(int row) const {
  return kind == CategoryKind::Linear ? units[row].name : to_rows[row];
}

std::u16string_view CatalogueEntry::FromUnitWords(int row) const {
  if (kind == CategoryKind::Linear) return units[row].SpokenName();
  // The spoken column wins where there is one, as for the currency entries; otherwise the visible
  // text is spoken. The compile-time length check makes each visible row valid in the spoken
  // column too.
  return from_spoken.empty() ? from_rows[row] : from_spoken[row];
}
std::u16string_view CatalogueEntry::ToUnitWords(int row) const {
  if (kind == CategoryKind::Linear) return units[row].SpokenName();
  return to_spoken.empty() ? to_rows[row] : to_spoken[row];
}

// The index is not checked, so test a doubtful one with IsCatalogueIndex first, as IsInputEditable
// does. The reference points into the constant table and stays valid for the whole run.
const CatalogueEntry& Catalogue(CategoryIndex index) { return kEntries[index]; }

// An index outside the catalogue counts as not editable. Charts and headings take no typed number;
// every other kind does, the rate editor included.
bool IsInputEditable(CategoryIndex index) {
  if (!IsCatalogueIndex(index)) return false;
  const CategoryKind kind = kEntries[index].kind;
  return kind != CategoryKind::Chart && kind != CategoryKind::Heading;
}

}  // namespace vantiro
