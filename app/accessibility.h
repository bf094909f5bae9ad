// What screen readers and other assistive tools see of the converter window beyond Qt's
// own interfaces: the keypad as 27 push buttons, the captions as read-only labels, and the
// menu strip as a menu bar whose buttons open their menus.
#pragma once

namespace vantiro::qt {

/// Installs the interfaces; call once, before the first window is shown.
void InstallAccessibility();

}  // namespace vantiro::qt
