// The converter window: the category box, the two unit lists, the caption, input and result
// fields over the keypad picture, and the menu strip below them. All behaviour lives in
// vantiro::ConverterLogic; the window only forwards what the user does to it.
#pragma once

#include <QDialog>
#include <map>
#include <span>

#include "app/qt_screen.h"
#include "app/sound_player.h"
#include "window/converter_logic.h"
#include "window/menu.h"

class QAction;
class QActionGroup;
class QMenu;

namespace vantiro::qt {

class Announcer;
class MenuStrip;

class CConverterDlg : public QDialog {
  Q_OBJECT

 public:
  /// Height of the menu strip below the client area (vantiro::kClientWidth by
  /// kClientHeight), in logical pixels.
  static constexpr int kMenuStripHeight = 26;

  explicit CConverterDlg(StateFiles files, QWidget* parent = nullptr);
  ~CConverterDlg() override;

  /// Initialises the dialog, shows the window modally until it ends, saves the state for
  /// an OK or a cancel and returns the result (vantiro::kResultOk or kResultCancel).
  int Run();
  /// Initialises the dialog and shows the window without a modal loop of its own.
  void Start();

  ConverterLogic& logic() { return logic_; }
  const ConverterWidgets& widgets() const { return widgets_; }
  const SoundPlayer& sounds() const { return sounds_; }
  MenuStrip* strip() const { return menu_strip_; }
  /// The menu item that sends `command`, or nullptr.
  QAction* CommandAction(int command) const;
  /// Ends the window with result 1 (Ctrl+Return).
  QAction* OkAction() const { return ok_action_; }

 public slots:
  /// Brings the window (and a box it shows) to the front; a second start asks for this. On
  /// Wayland the compositor lets a window come forward with an activation token handed over
  /// from the start that asked.
  void bringToFront(const QString& activation_token = QString());
  /// A close request from the system: closes open menus and boxes, then the window.
  void requestClose();
  void accept() override;
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// Tab and Shift+Tab go on to the next control that keeps the focus: a field whose focus
  /// rule passes the focus on still receives it, and the walk continues after it.
  bool focusNextPrevChild(bool next) override;

 private slots:
  void onFirstFrameShown();
  void onCategoryActivated();
  void onFromListChosen();
  void onToListChosen();
  void onInputEdited();
  void onInputFocused();
  void onResultFocused();
  void onFromCaptionFocused();
  void onToCaptionFocused();
  void onCommandTriggered(QAction* action);
  void onKeypadKeyDown(int key);
  void onKeypadKeyUp();

 private:
  ConverterWidgets CreateWidgets();
  MenuStrip* CreateMenuStrip();
  void AddMenuItems(QMenu* menu, std::span<const MenuItem> items);
  void ConnectSignals();
  /// The window's icon and the key clicks, loaded after the first frame.
  void LoadDeferredResources();
  /// Arms, once, the zero timer that runs LoadDeferredResources.
  void ScheduleDeferredLoad();
  /// Shows the background picture drawn for the window's device pixel ratio, unless it is
  /// already shown (the pressed keys follow by themselves when next shown).
  void ShowBackground(ConverterWidgets& widgets);
  /// Names the lists and captions for what they show (units, or the columns of a chart) and
  /// lets the keypad follow the category.
  void DescribeCategory();
  /// What a reader hears of the answer for `texts`.
  QString AnswerWords(const ScreenTexts& texts) const;

  SoundPlayer sounds_;
  /// The device pixel ratio the background picture was made for.
  qreal background_ratio_ = 0.0;
  bool screen_watched_ = false;
  bool deferred_load_scheduled_ = false;
  QActionGroup* commands_;
  std::map<int, QAction*> command_actions_;
  ConverterWidgets widgets_;
  MenuStrip* menu_strip_;
  QAction* ok_action_;
  QAction* open_menu_action_;
  Announcer* announcer_;
  QtScreen screen_;
  ConverterLogic logic_;
};

}  // namespace vantiro::qt
