// The converter window: the category box, the two unit lists, the caption, input and result
// fields over the keypad picture, and the menu strip below them. All behaviour lives in
// vantiro::ConverterLogic; the window only forwards what the user does to it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/rates_update.h"
#include "app/services/sound_player.h"
#include "app/widgets/widgets.h"
#include "app/window/qt_clipboard.h"
#include "app/window/qt_screen.h"
#include "core/standard_streams.h"
#include "logic/converter_logic.h"
#include "logic/menu.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

namespace vantiro::qt {

class MenuStrip;

class CConverterDlg : public QDialog {
  Q_OBJECT

 public:
  /// Height of the menu strip below the client area (vantiro::kClientWidth by
  /// kClientHeight), in logical pixels.
  static constexpr int kMenuStripHeight = 26;

  /// `files` are the state files; `rates_source` is where the rates updates read the rates
  /// from (the bytes of --rates-source), nothing for the bank's own file.
  explicit CConverterDlg(StateFiles files, std::optional<std::string> rates_source = std::nullopt,
                         QWidget* parent = nullptr);
  ~CConverterDlg() override;

  /// Initialises the dialog, shows the window modally until it ends, saves the state for
  /// an OK or a cancel (asking what to do when that fails) and returns the result
  /// (vantiro::kResultOk or kResultCancel).
  int Run();
  /// False when the state was to be saved at the end and the user closed without it.
  bool saved() const { return saved_; }
  /// Initialises the dialog and shows the window without a modal loop of its own.
  void Start();
  /// The conversion Run or Start shows once the window has started (--show-conversion).
  void ShowAtStart(ConversionRequest request) { conversion_at_start_ = std::move(request); }

  ConverterLogic& logic() { return logic_; }
  const ConverterWidgets& widgets() const { return widgets_; }
  const SoundPlayer& sounds() const { return sounds_; }
  const QtRatesUpdater& RatesService() const { return rates_updater_; }
  MenuStrip* strip() const { return menu_strip_; }
  /// The menu item that sends `command`, or nullptr.
  QAction* CommandAction(int command) const;
  /// Ends the window with result 1 (Ctrl+Return).
  QAction* OkAction() const { return ok_action_; }

 public slots:
  /// Brings the window (and a box it shows) to the front; a second start asks for this. On
  /// Wayland the compositor lets a window come forward with an activation token handed over
  /// from the start that asked; on X11 the start's startup id ends the launcher's busy
  /// cursor and tells the window manager which launch asked.
  void bringToFront(const QString& activation_token = QString(),
                    const QString& startup_id = QString());
  /// Shows the conversion that `request` writes (a ConversionRequest's text), as the desktop's
  /// search asks through a later start; nothing happens for one that is not valid, or while
  /// the window shows a box of its own, which keeps what it is asking about.
  void showConversion(const QString& request);
  /// A close request from the system: closes open menus and boxes, then the window.
  void requestClose();
  void accept() override;
  void reject() override;
  /// Another run has stored new rates in the state folder (vantiro --update-rates): the
  /// window shows them at once and saves them, not its old ones, when it closes. Rates the
  /// update did not carry stay as the window has them, with any edit not yet saved.
  void takeUpRatesFromDisk();

 signals:
  /// Run has saved the state (or the user closed without it): nothing of it is left to do.
  void stateSaved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// The focus reaching the keypad opens the sound device, as a press on a key does.
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Tab and Shift+Tab go on to the next control that keeps the focus: a field whose focus
  /// rule passes the focus on still receives it, and the walk continues after it.
  bool focusNextPrevChild(bool next) override;

 private slots:
  void onFirstFrameShown();
  void onAutoUpdateTime();
  void onCategoryActivated();
  void onCategoryChosenByKey();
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
  /// Has `menu`, labelled `label`, tell its name to readers as it opens.
  void TellOpening(QMenu* menu, std::u16string_view label);
  /// Sets the check mark of every menu item that shows a choice.
  void ShowChecks();
  void ConnectSignals();
  /// Starts the logic, and shows the conversion asked for at start.
  void Initialise();
  /// The window's icon and the key clicks, loaded after the first frame.
  void LoadDeferredResources();
  /// Arms, once, the zero timer that runs LoadDeferredResources.
  void ScheduleDeferredLoad();
  /// Shows the background picture drawn for the window's device pixel ratio, unless it is
  /// already shown (the pressed keys follow by themselves when next shown).
  void ShowBackground(ConverterWidgets& widgets);
  void OnCategoryChosen(InputSource source);
  void OnListChosen(ListControl list, InputSource source);
  /// The row `list` shows now: its current row, -1 for none.
  int ShownRow(ListControl list) const;
  /// A control's row changed otherwise than by a pick the logic has heard of (the logic's own
  /// writes raise nothing): where it now differs from the logic's, it is told as a tap.
  void FollowShownRow(ListControl list);
  /// How the keys of `list` pass over the rows that cannot be chosen.
  RowChooser RowChooserOf(ListControl list) const;
  /// The stylus up on the keypad, from the mouse or a key: the key acts.
  void ReleaseKeypad();

  SoundPlayer sounds_;
  /// The device pixel ratio the background picture was made for.
  qreal background_ratio_ = 0.0;
  bool screen_watched_ = false;
  bool deferred_load_scheduled_ = false;
  bool saved_ = true;
  /// The category box's last choice and when it came.
  int last_activated_row_ = -1;
  QElapsedTimer last_activation_;
  /// The system asked the window to close (a signal, the end of the session).
  bool close_requested_ = false;
  QActionGroup* commands_;
  std::map<int, QAction*> command_actions_;
  /// The menu items that show a choice, and which.
  std::vector<std::pair<QAction*, MenuCheck>> checks_;
  ConverterWidgets widgets_;
  MenuStrip* menu_strip_;
  QAction* ok_action_;
  /// Ctrl+Q and Ctrl+W: the window closes as by Escape or its close button.
  QAction* close_action_;
  QAction* open_menu_action_;
  /// Twice a day, the automatic rates update looks whether newer rates may be out.
  QTimer* auto_update_timer_;
  QtScreen screen_;
  QtRatesUpdater rates_updater_;
  QtClipboard clipboard_;
  /// What was not read or saved, said on standard error.
  StandardErrorLog log_;
  ConverterLogic logic_;
  std::optional<ConversionRequest> conversion_at_start_;
  /// The input's text as the last edit left it, kept to reuse its storage.
  std::u16string edited_input_;
};

}  // namespace vantiro::qt
