// A converter over the in-memory screen with short names for the actions of key stories and
// readers of what the window shows.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "calculator/keys.h"
#include "window/converter_driver.h"

namespace vantiro::testing {

class Converter : public ConverterDriver {
 public:
  using ConverterDriver::ConverterDriver;

  void Category(int index) { ChooseCategory(index); }
  void From(int row) { PickRow(ListControl::kFrom, row); }
  void To(int row) { PickRow(ListControl::kTo, row); }
  void Key(int number) { TapKey(number); }
  void Keys(std::initializer_list<int> numbers) {
    for (const int number : numbers) TapKey(number);
  }

  std::u16string Input() const { return screen().Texts().input; }
  std::u16string Result() const { return screen().Texts().result; }
  std::u16string FromCaption() const { return screen().Texts().from_caption; }
  std::u16string ToCaption() const { return screen().Texts().to_caption; }
  int FromRow() const { return screen().Selection(ListControl::kFrom); }
  int ToRow() const { return screen().Selection(ListControl::kTo); }
  int CurrentCategory() const { return screen().Selection(ListControl::kCategory); }
  const ConverterState& state() const { return logic().state(); }
};

// Key numbers by face, for readable key stories.
inline constexpr int k0 = 1000, k1 = 1001, k2 = 1002, k3 = 1010, k4 = 1011, k5 = 1012, k6 = 1013,
                     k7 = 1014, k8 = 1015, k9 = 1016, kPoint = 1017, kPlus = 1018, kMinus = 1019,
                     kTimes = 1020, kDivide = 1021, kEquals = 1022, kSign = 1023, kRoot = 1024,
                     kInverse = 1025, kPercent = 1026, kBack = 1027, kClearEntry = 1028,
                     kClear = 1029, kMemClear = 1030, kMemRecall = 1031, kMemAdd = 1032,
                     kSwap = 1033;

}  // namespace vantiro::testing
