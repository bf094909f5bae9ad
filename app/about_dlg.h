// The About box: logo, program name and version, the maker's lines and an OK button.
#pragma once

#include <QDialog>

namespace vantiro::qt {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);

  static constexpr int kWidth = 240;
  static constexpr int kHeight = 258;
};

}  // namespace vantiro::qt
