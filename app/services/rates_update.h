// Runs the helper program vantiro-rates, which fetches today's rates and stores them in the
// state folder. It keeps the network, TLS and XML code out of the window's process.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace vantiro::qt {

/// The helper beside the program, or in the installed library folder; empty when neither is.
QString RatesHelperPath();

/// The helper's arguments for the state folder and, if one was chosen, the source.
QStringList RatesHelperArguments(const std::filesystem::path& folder,
                                 const std::optional<QString>& source);

/// Runs the helper with its output on the program's own (for --update-rates) and returns its
/// exit status.
int RunRatesHelperInForeground(const std::filesystem::path& folder,
                               const std::optional<QString>& source);

/// Runs the helper while a modal box over `window` shows the progress with a Cancel button
/// that ends it; the window's event loop runs meanwhile. Returns the helper's one line, or
/// what stopped it.
QString RunRatesHelperWithProgress(QWidget* window, const std::filesystem::path& folder,
                                   const std::optional<QString>& source);

}  // namespace vantiro::qt
