// The About box: logo, program name and version, the maker's lines and an OK button, and under
// them which currency rates are in use.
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
