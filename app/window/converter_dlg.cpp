#include "app/window/converter_dlg.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/accessibility/accessibility.h"
#include "app/qt_text.h"
#include "app/widgets/appearance.h"
#include "app/widgets/fixed_size_keeper.h"
#include "app/widgets/keypad_view.h"
#include "app/widgets/menu_strip.h"
#include "app/widgets/pictures.h"
#include "app/widgets/widgets.h"
#include "app/window/x11_startup.h"
#include "calculator/keys.h"
#include "logic/spoken_words.h"

namespace vantiro::qt {
namespace {

// Where the controls sit over the background picture, in logical pixels (x, y, w, h).
constexpr QRect kCategoryRect(4, 4, 173, 21);
constexpr QRect kFromListRect(4, 28, 116, 88);
constexpr QRect kToListRect(123, 28, 116, 88);
constexpr QRect kFromCaptionRect(4, 116, 116, 21);
constexpr QRect kToCaptionRect(123, 116, 112, 21);
constexpr QRect kInputRect(4, 131, 116, 21);
constexpr QRect kResultRect(123, 131, 116, 21);

/// Keeps the input within the entry cap without a surrogate pair cut in two, however its text
/// comes in: typed, pasted by the field itself or set by the program.
class EntryCapValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    const auto length = static_cast<qsizetype>(EntryCapLength(std::u16string_view(
        reinterpret_cast<const char16_t*>(input.utf16()), static_cast<std::size_t>(input.size()))));
    if (length < input.size()) {
      input.truncate(length);
      position = std::min(position, static_cast<int>(length));
    }
    return Acceptable;
  }
};

/// Twelve hours.
constexpr int kAutoUpdateIntervalMs = 12 * 60 * 60 * 1000;

QString KeyPictureName(int number) { return QStringLiteral("key_%1").arg(number); }

/// The label as the menu shows it: its mnemonic marked with '&'.
QString MenuText(std::u16string_view label, char16_t mnemonic) {
  QString text = ToQString(label);
  const qsizetype at = mnemonic != 0 ? text.indexOf(QChar(mnemonic)) : -1;
  if (at >= 0) text.insert(at, QLatin1Char('&'));
  return text;
}

UnitList* CreateList(QWidget* parent, const QRect& rect) {
  auto* list = new UnitList(parent);
  list->setGeometry(rect);
  list->setSortingEnabled(false);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A scroll bar only when the rows do not all fit; a row still too long ends in an ellipsis.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setTextElideMode(Qt::ElideRight);
  // The scroll bar fills its whole rectangle, so Qt need not repaint the picture beneath it
  // whenever a new chart changes its range.
  list->verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
  return list;
}

FieldEdit* SetUpField(FieldEdit* field, const QRect& rect, bool read_only) {
  field->setGeometry(rect);
  field->setAlignment(Qt::AlignCenter);
  field->setReadOnly(read_only);
  return field;
}

FieldEdit* CreateField(QWidget* parent, const QRect& rect, bool read_only) {
  return SetUpField(new FieldEdit(parent), rect, read_only);
}

/// A caption looks like a label on the background picture: no frame and no ground.
FieldEdit* CreateCaption(QWidget* parent, const QRect& rect) {
  FieldEdit* caption = SetUpField(new CaptionField(parent), rect, true);
  caption->setFrame(false);
  caption->setContextMenuPolicy(Qt::NoContextMenu);
  QPalette palette = caption->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  caption->setPalette(palette);
  // The input and the result cover the lower part of the caption boxes.
  caption->setTextMargins(0, 0, 0, 6);
  return caption;
}

}  // namespace

CConverterDlg::CConverterDlg(StateFiles files, std::optional<std::string> rates_source,
                             QWidget* parent)
    : QDialog(parent),
      commands_(new QActionGroup(this)),
      widgets_(CreateWidgets()),
      menu_strip_(CreateMenuStrip()),
      ok_action_(new QAction(this)),
      close_action_(new QAction(this)),
      open_menu_action_(new QAction(this)),
      auto_update_timer_(new QTimer(this)),
      screen_(widgets_),
      rates_updater_(this, std::move(rates_source)),
      logic_(screen_, std::move(files), rates_updater_, clipboard_, sounds_, log_, [] {
        const QDate today = QDate::currentDate();
        return UpdateTime{QDateTime::currentSecsSinceEpoch(),
                          {today.year(), today.month(), today.day()}};
      }) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Vantiro"));
  setFixedSize(kClientWidth, kClientHeight + kMenuStripHeight);
  setSizeGripEnabled(false);
  new FixedSizeKeeper(this);

  commands_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  ok_action_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  addAction(ok_action_);
  close_action_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});
  addAction(close_action_);
  open_menu_action_->setShortcut(QKeySequence(Qt::Key_F10));
  addAction(open_menu_action_);
  auto_update_timer_->setObjectName(QStringLiteral("autoUpdateTimer"));
  auto_update_timer_->setInterval(kAutoUpdateIntervalMs);
  ConnectSignals();
}

CConverterDlg::~CConverterDlg() = default;

ConverterWidgets CConverterDlg::CreateWidgets() {
  ConverterWidgets w;
  w.window = this;

  // Created bottom to top: the background first, the input and the result last.
  w.background = new QLabel(this);
  w.background->setGeometry(0, 0, kClientWidth, kClientHeight);
  // From the top left corner: at some ratios the picture is a little larger than the area.
  w.background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  w.background->setAttribute(Qt::WA_TransparentForMouseEvents);

  for (const Key& key : kKeyTable) {
    w.key_images.emplace(key.number, new KeyImage(KeyPictureName(key.pressed_image), this));
  }
  // Above the pressed pictures, so its focus ring shows over them.
  w.keypad = new KeypadView([this] { return logic_.engine().KeypadEnabled(); }, this);

  w.from_caption = CreateCaption(this, kFromCaptionRect);
  w.to_caption = CreateCaption(this, kToCaptionRect);
  w.from_list = CreateList(this, kFromListRect);
  w.to_list = CreateList(this, kToListRect);

  w.category = new CategoryBox(this);
  w.category->setGeometry(kCategoryRect);
  w.category->setMaxVisibleItems(14);
  w.category->setInsertPolicy(QComboBox::NoInsert);

  w.input = CreateField(this, kInputRect, false);
  w.input->setMaxLength(static_cast<int>(kInputMaxLength));
  w.input->setValidator(new EntryCapValidator(w.input));
  w.result = CreateField(this, kResultRect, true);
  ShowBackground(w);

  w.announcer = new Announcer(this);
  w.announcer->lower();

  // Tab order: result, input, the two lists, the category box, the keypad, the captions.
  setTabOrder(w.result, w.input);
  setTabOrder(w.input, w.from_list);
  setTabOrder(w.from_list, w.to_list);
  setTabOrder(w.to_list, w.category);
  setTabOrder(w.category, w.keypad);
  setTabOrder(w.keypad, w.from_caption);
  setTabOrder(w.from_caption, w.to_caption);
  return w;
}

MenuStrip* CConverterDlg::CreateMenuStrip() {
  auto* strip = new MenuStrip(this);
  strip->setGeometry(0, kClientHeight, kClientWidth, kMenuStripHeight);
  strip->setAccessibleName(QStringLiteral("Menu"));
  for (const MenuButton& button : kMenuBar) {
    auto* menu = new QMenu(strip);
    AddMenuItems(menu, button.items);
    strip->AddMenu(MenuText(button.label, button.mnemonic), menu);
    TellOpening(menu, button.label);
  }
  return strip;
}

void CConverterDlg::TellOpening(QMenu* menu, std::u16string_view label) {
  // Readers hear which menu opened before its first item.
  connect(menu, &QMenu::aboutToShow, this, [this, notice = ToQString(MenuOpenedNotice(label))] {
    widgets_.announcer->AnnounceAtOnce(notice);
  });
}

void CConverterDlg::AddMenuItems(QMenu* menu, std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (!item.submenu.empty()) {
      QMenu* submenu = menu->addMenu(MenuText(item.label, item.mnemonic));
      AddMenuItems(submenu, item.submenu);
      TellOpening(submenu, item.label);
    } else {
      QAction* action = menu->addAction(MenuText(item.label, item.mnemonic));
      action->setData(item.command);
      if (item.check != MenuCheck::kNone) {
        action->setCheckable(true);
        checks_.emplace_back(action, item.check);
      }
      commands_->addAction(action);
      if (!item.shortcuts.empty()) {
        action->setShortcuts(QKeySequence::listFromString(
            QString::fromLatin1(item.shortcuts.data(),
                                static_cast<qsizetype>(item.shortcuts.size())),
            QKeySequence::PortableText));
        // Shortcuts act in the window while their menu is closed.
        addAction(action);
      }
      command_actions_.emplace(item.command, action);
    }
  }
}

void CConverterDlg::ConnectSignals() {
  connect(widgets_.category, &QComboBox::activated, this, &CConverterDlg::onCategoryActivated);
  connect(widgets_.category, &CategoryBox::chosenByKey, this,
          &CConverterDlg::onCategoryChosenByKey);
  connect(widgets_.from_list, &UnitList::rowChosen, this, &CConverterDlg::onFromListChosen);
  connect(widgets_.to_list, &UnitList::rowChosen, this, &CConverterDlg::onToListChosen);
  connect(widgets_.from_list, &UnitList::rowChosenByKey, this,
          [this] { OnListChosen(ListControl::kFrom, InputSource::kKey); });
  connect(widgets_.to_list, &UnitList::rowChosenByKey, this,
          [this] { OnListChosen(ListControl::kTo, InputSource::kKey); });
  // Checked once the event that moved the row is handled, when a pick has told the logic.
  connect(
      widgets_.category, &QComboBox::currentIndexChanged, this,
      [this] { FollowShownRow(ListControl::kCategory); }, Qt::QueuedConnection);
  // A key that reaches the box while its list is open moves its title without a notification
  // (on Wayland the window, not the list, gets the keys).
  connect(
      widgets_.category, &CategoryBox::listClosed, this,
      [this] { FollowShownRow(ListControl::kCategory); }, Qt::QueuedConnection);
  connect(
      widgets_.from_list, &QListWidget::currentRowChanged, this,
      [this] { FollowShownRow(ListControl::kFrom); }, Qt::QueuedConnection);
  connect(
      widgets_.to_list, &QListWidget::currentRowChanged, this,
      [this] { FollowShownRow(ListControl::kTo); }, Qt::QueuedConnection);
  widgets_.from_list->SetRowChooser(RowChooserOf(ListControl::kFrom));
  widgets_.to_list->SetRowChooser(RowChooserOf(ListControl::kTo));
  widgets_.category->SetRowChooser(RowChooserOf(ListControl::kCategory));
  connect(widgets_.input, &QLineEdit::textEdited, this, &CConverterDlg::onInputEdited);
  connect(widgets_.input, &FieldEdit::focusedByUser, this, &CConverterDlg::onInputFocused);
  connect(widgets_.result, &FieldEdit::focusedByUser, this, &CConverterDlg::onResultFocused);
  connect(widgets_.from_caption, &FieldEdit::focusedByUser, this,
          &CConverterDlg::onFromCaptionFocused);
  connect(widgets_.to_caption, &FieldEdit::focusedByUser, this, &CConverterDlg::onToCaptionFocused);
  connect(commands_, &QActionGroup::triggered, this, &CConverterDlg::onCommandTriggered);
  connect(ok_action_, &QAction::triggered, this, &CConverterDlg::accept);
  connect(close_action_, &QAction::triggered, this, &CConverterDlg::reject);
  connect(auto_update_timer_, &QTimer::timeout, this, &CConverterDlg::onAutoUpdateTime);
  connect(open_menu_action_, &QAction::triggered, menu_strip_,
          [this] { menu_strip_->openMenu(0); });
  connect(widgets_.keypad, &KeypadView::keyDown, this, &CConverterDlg::onKeypadKeyDown);
  connect(widgets_.keypad, &KeypadView::keyUp, this, &CConverterDlg::onKeypadKeyUp);
  widgets_.keypad->installEventFilter(this);
}

QAction* CConverterDlg::CommandAction(int command) const {
  auto found = command_actions_.find(command);
  return found != command_actions_.end() ? found->second : nullptr;
}

int CConverterDlg::Run() {
  Initialise();
  int result = exec();
  for (;;) {
    // The window leaves the screen before the save, which may wait seconds for the state
    // folder. Requests to the display (the hide among them) go out when the event loop is
    // about to block, and this thread now blocks on the save: they go out now.
    hide();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      emit dispatcher->aboutToBlock();
    }
    screen_.SetCloseFromUser(!close_requested_);
    saved_ = logic_.End(result, close_requested_);
    // After a failed save the user may go back to the window, with the work as it was.
    if (saved_ || !screen_.BackToWindowChosen()) break;
    result = exec();
  }
  emit stateSaved();
  return result;
}

void CConverterDlg::Start() {
  Initialise();
  show();
  // A window shown without its own event loop may take its activation before its first paint;
  // its icon is there by the time the caller's event loop has run once.
  ScheduleDeferredLoad();
}

void CConverterDlg::Initialise() {
  logic_.Initialise();
  if (conversion_at_start_) logic_.ShowConversion(*std::exchange(conversion_at_start_, {}));
  ShowChecks();
  widgets_.keypad->AvailabilityChanged();
}

void CConverterDlg::LoadDeferredResources() {
  ApplyProgramIcon();
  sounds_.Preload();
}

void CConverterDlg::bringToFront(const QString& activation_token, const QString& startup_id) {
  if (isMinimized()) showNormal();
  raise();
  // A box the window shows comes forward over it and takes the activation.
  QWidget* modal = QApplication::activeModalWidget();
  QWidget* target = modal != nullptr && modal != this ? modal : this;
  if (target != this) {
    activateWindow();
    target->raise();
  }
  // Qt's Wayland activation takes the token from XDG_ACTIVATION_TOKEN and removes it; a
  // compositor without activation leaves it unused, and it is not kept for later.
  const bool hand_over = !activation_token.isEmpty() &&
                         QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (hand_over) qputenv("XDG_ACTIVATION_TOKEN", activation_token.toLatin1());
  if (!startup_id.isEmpty()) CompleteX11Startup(*target, startup_id.toLatin1());
  target->activateWindow();
  if (hand_over) qunsetenv("XDG_ACTIVATION_TOKEN");
}

void CConverterDlg::showConversion(const QString& request) {
  const std::optional<ConversionRequest> conversion = ReadConversionRequest(request.toStdString());
  QWidget* modal = QApplication::activeModalWidget();
  if (!conversion || (modal != nullptr && modal != this)) return;
  // An open list or menu would show what the conversion replaces.
  CloseOpenPopups();
  logic_.ShowConversion(*conversion);
  widgets_.keypad->AvailabilityChanged();
}

void CConverterDlg::requestClose() {
  close_requested_ = true;
  CloseOpenPopups();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QDialog*>(top);
    if (box != nullptr && box != this && box->isVisible()) box->reject();
  }
  close();
}

void CConverterDlg::takeUpRatesFromDisk() { logic_.TakeUpUpdatedRates(); }

void CConverterDlg::accept() { done(kResultOk); }

void CConverterDlg::reject() { done(kResultCancel); }

void CConverterDlg::paintEvent(QPaintEvent* event) {
  // The icon and the clicks load once the first frame is on screen (the zero timer runs after
  // this paint and its flush), so they do not delay the start.
  ScheduleDeferredLoad();
  QDialog::paintEvent(event);
}

void CConverterDlg::showEvent(QShowEvent* event) {
  // The window now has its screen: the pictures follow its device pixel ratio from here on.
  ShowBackground(widgets_);
  if (!screen_watched_ && windowHandle() != nullptr) {
    screen_watched_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { ShowBackground(widgets_); });
  }
  QDialog::showEvent(event);
}

void CConverterDlg::ShowBackground(ConverterWidgets& widgets) {
  const qreal ratio = devicePixelRatio();
  if (ratio == background_ratio_) return;
  background_ratio_ = ratio;
  const QPixmap picture = LoadPicture(QStringLiteral("background_144"), ratio);
  widgets.background->setPixmap(picture);
  // The two fields paint the picture under their rounded corners themselves. This relies on
  // the captions' bottom margin: they draw nothing in the rows the fields cover.
  widgets.input->SetUnderlay(picture);
  widgets.result->SetUnderlay(picture);
}

void CConverterDlg::ScheduleDeferredLoad() {
  if (deferred_load_scheduled_) return;
  deferred_load_scheduled_ = true;
  QTimer::singleShot(0, this, &CConverterDlg::onFirstFrameShown);
}

void CConverterDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  const int x = static_cast<int>(std::floor(event->position().x()));
  const int y = static_cast<int>(std::floor(event->position().y()));
  // The click plays at the release: the device has the time of the tap to open.
  if (KeypadView::kArea.contains(x, y)) sounds_.OpenDevice();
  logic_.OnStylusDown(x, y);
  event->accept();
}

void CConverterDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mouseReleaseEvent(event);
  ReleaseKeypad();
  event->accept();
}

void CConverterDlg::keyPressEvent(QKeyEvent* event) {
  // Enter in the input field does not end the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool CConverterDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widgets_.keypad && event->type() == QEvent::FocusIn) sounds_.OpenDevice();
  return QDialog::eventFilter(watched, event);
}

bool CConverterDlg::focusNextPrevChild(bool next) {
  QWidget* candidate = focusWidget();
  if (candidate == nullptr) return QDialog::focusNextPrevChild(next);
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Each control of the chain once at most.
  for (const QWidget* start = candidate;;) {
    candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    if (candidate == start) return true;
    if (candidate->window() != this || !candidate->isVisible() || !candidate->isEnabled() ||
        (candidate->focusPolicy() & Qt::TabFocus) == 0 || candidate->focusProxy() != nullptr) {
      continue;
    }
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (focusWidget() == candidate) return true;
  }
}

void CConverterDlg::onFirstFrameShown() {
  LoadDeferredResources();
  // Once the first frame is out, and from then on twice a day.
  onAutoUpdateTime();
  auto_update_timer_->start();
}

void CConverterDlg::onAutoUpdateTime() { logic_.OnAutoUpdateTime(); }

void CConverterDlg::onCategoryActivated() {
  // Qt's list tells one Return twice, some tens of milliseconds apart; the second changes
  // nothing and must not be told again. A user cannot open the list and choose again as fast.
  const int row = widgets_.category->currentIndex();
  if (row == last_activated_row_ && last_activation_.isValid() &&
      last_activation_.elapsed() < QApplication::doubleClickInterval()) {
    return;
  }
  last_activated_row_ = row;
  last_activation_.start();
  OnCategoryChosen(InputSource::kTap);
}

void CConverterDlg::onCategoryChosenByKey() { OnCategoryChosen(InputSource::kKey); }

void CConverterDlg::OnCategoryChosen(InputSource source) {
  logic_.OnCategoryChanged(widgets_.category->currentIndex(), source);
  widgets_.keypad->AvailabilityChanged();
}

void CConverterDlg::onFromListChosen() { OnListChosen(ListControl::kFrom, InputSource::kTap); }

void CConverterDlg::onToListChosen() { OnListChosen(ListControl::kTo, InputSource::kTap); }

void CConverterDlg::OnListChosen(ListControl list, InputSource source) {
  logic_.OnListChanged(list, ShownRow(list), source);
}

int CConverterDlg::ShownRow(ListControl list) const {
  switch (list) {
    case ListControl::kCategory:
      return widgets_.category->currentIndex();
    case ListControl::kFrom:
      return widgets_.from_list->currentRow();
    case ListControl::kTo:
      break;
  }
  return widgets_.to_list->currentRow();
}

void CConverterDlg::FollowShownRow(ListControl list) {
  if (ShownRow(list) == logic_.engine().Rows(list).Selection()) return;
  if (list == ListControl::kCategory) {
    OnCategoryChosen(InputSource::kTap);
  } else {
    OnListChosen(list, InputSource::kTap);
  }
}

RowChooser CConverterDlg::RowChooserOf(ListControl list) const {
  const ConversionEngine& engine = logic_.engine();
  return RowChooser{[&engine, list](int row, int direction) {
                      return engine.ChoosableRowToward(list, row, direction);
                    },
                    [&engine, list](int current, const QString& typed) {
                      return engine.FindChoosableRowByTyping(list, current, ToU16String(typed));
                    }};
}

void CConverterDlg::onInputEdited() {
  // Every change of the field that the program did not make: typing, a paste, an undo or a
  // redo, a drop, an input method's text.
  AssignU16String(widgets_.input->text(), edited_input_);
  switch (widgets_.input->EditByKey()) {
    case FieldEdit::WholeTextEdit::kNone:
      logic_.OnInputChanged(edited_input_);
      return;
    case FieldEdit::WholeTextEdit::kPaste:
      logic_.OnInputChanged(edited_input_, InputEdit::kPasted);
      return;
    case FieldEdit::WholeTextEdit::kUndo:
      logic_.OnInputChanged(edited_input_, InputEdit::kUndone);
      return;
    case FieldEdit::WholeTextEdit::kRedo:
      logic_.OnInputChanged(edited_input_, InputEdit::kRedone);
      return;
  }
}

void CConverterDlg::onInputFocused() { logic_.OnFocusReceived(Control::kInput); }

void CConverterDlg::onResultFocused() { logic_.OnFocusReceived(Control::kResult); }

void CConverterDlg::onFromCaptionFocused() { logic_.OnFocusReceived(Control::kFromCaption); }

void CConverterDlg::onToCaptionFocused() { logic_.OnFocusReceived(Control::kToCaption); }

void CConverterDlg::onCommandTriggered(QAction* action) {
  logic_.OnCommand(action->data().toInt());
  ShowChecks();
}

void CConverterDlg::ShowChecks() {
  // The check marks show the choices as the logic keeps them.
  for (const auto& [action, check] : checks_) action->setChecked(logic_.Checked(check));
}

void CConverterDlg::onKeypadKeyDown(int key) {
  sounds_.OpenDevice();
  logic_.OnKeyDown(key);
}

void CConverterDlg::onKeypadKeyUp() { ReleaseKeypad(); }

void CConverterDlg::ReleaseKeypad() { logic_.OnKeyUp(); }

}  // namespace vantiro::qt
