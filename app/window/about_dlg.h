// The About box: logo, program name and version, the maker's lines and an OK button, and under
// them which currency rates are in use.
#pragma once

#include <QDialog>

class QLabel;

namespace vantiro::qt {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  CAboutDlg(const QString& rates_in_use, QWidget* parent);

  static constexpr int kWidth = 240;
  /// The height with the rates text on one line; a longer text makes the box taller.
  static constexpr int kHeight = 276;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  static constexpr int kRatesLeft = 8;
  static constexpr int kRatesTop = 257;
  static constexpr int kRatesWidth = 224;
  static constexpr int kRatesLineHeight = 15;
  static constexpr int kBottomMargin = kHeight - kRatesTop - kRatesLineHeight;

  /// Gives the rates text the lines it needs, and the box the height they take.
  void FitRatesLine(QLabel* rates);
};

}  // namespace vantiro::qt
