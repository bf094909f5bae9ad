#include "app/window/about_dlg.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "app/widgets/pictures.h"

namespace vantiro::qt {
namespace {

constexpr const char* kMakerLines =
    "Corvessa Labs 2026\n"
    "www.example.org/vantiro\n"
    "All rights reserved.";

constexpr const char* kMotto =
    "\"Measure twice and cut once,\n"
    "weigh the grain before the bread,\n"
    "count the miles before the road,\n"
    "read the hour before the bell,\n"
    "and every sum will come out true.\"\n"
    "\u2014 the Corvessa workshop rule";

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  label->setAlignment(align);
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(const QString& rates_in_use, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Vantiro"));
  // Told apart from the main window, whose title it shares.
  setAccessibleName(QStringLiteral("About Vantiro"));
  // White like the logo's ground.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  auto* logo = new QLabel(this);
  logo->setPixmap(LoadPicture(QStringLiteral("logo_180"), devicePixelRatio()));
  logo->setGeometry(95, 6, 50, 54);
  logo->setAccessibleName(QStringLiteral("Vantiro logo"));

  AddLabel(this, QStringLiteral("Vantiro for Pocket PC"), QRect(52, 62, 147, 15),
           Qt::AlignLeft | Qt::AlignVCenter);
  AddLabel(this, QStringLiteral("Version :   1.0"), QRect(82, 77, 147, 15),
           Qt::AlignLeft | Qt::AlignVCenter);
  AddLabel(this, QString::fromUtf8(kMakerLines), QRect(8, 94, 224, 45),
           Qt::AlignHCenter | Qt::AlignTop);
  AddLabel(this, QString::fromUtf8(kMotto), QRect(8, 142, 224, 88),
           Qt::AlignHCenter | Qt::AlignTop);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(85, 232, 70, 22);

  // Which currency rates are in use, under everything else the box has always shown: on as
  // many lines as the text needs, the box growing below them.
  QLabel* rates = AddLabel(this, QStringLiteral("Currency: %1").arg(rates_in_use),
                           QRect(kRatesLeft, kRatesTop, kRatesWidth, kRatesLineHeight),
                           Qt::AlignHCenter | Qt::AlignTop);
  rates->setObjectName(QStringLiteral("ratesInUse"));
  rates->setWordWrap(true);
  FitRatesLine(rates);
  ok->setDefault(true);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::FitRatesLine(QLabel* rates) {
  const int height = std::max(kRatesLineHeight, rates->heightForWidth(kRatesWidth));
  rates->resize(kRatesWidth, height);
  setFixedSize(kWidth, std::max(kHeight, kRatesTop + height + kBottomMargin));
}

void CAboutDlg::changeEvent(QEvent* event) {
  // A font that changes (another screen's settings) may need another number of lines.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    if (auto* rates = findChild<QLabel*>(QStringLiteral("ratesInUse"))) FitRatesLine(rates);
  }
  QDialog::changeEvent(event);
}

}  // namespace vantiro::qt
