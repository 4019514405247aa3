#pragma once

#include "common/Desktop.h"

#include <QSize>
#include <exception>

class QWidget;

namespace pimalorvesta {

// Both windows: a fixed client area, centred on the screen, in the program's 13-pixel font.
void SetUpFixedWindow(QWidget& window, const QSize& clientSize);

// Runs one user action. Whatever it throws ends the action and is shown in an error box; nothing may
// travel on into Qt's event loop.
template <typename Action> void RunGuarded(Desktop& desktop, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        desktop.ShowError(error.what());
    } catch (...) {
        desktop.ShowError("The action failed for an unknown reason.");
    }
}

} // namespace pimalorvesta
