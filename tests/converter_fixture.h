// A converter over the in-memory screen with short names for the actions of key stories and
// readers of what the window shows.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "calculator/keys.h"
#include "logic/converter_driver.h"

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

}  // namespace vantiro::testing
