// The About box: logo, program name and version, the maker's lines, which currency rates are
// in use and an OK button.
#pragma once

#include <QDialog>

namespace vantiro::qt {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  CAboutDlg(const QString& rates_in_use, QWidget* parent);

  static constexpr int kWidth = 240;
  static constexpr int kHeight = 276;
};

}  // namespace vantiro::qt
