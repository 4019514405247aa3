#pragma once

#include <QSize>

class QWidget;

namespace pimalorvesta {

// Every window: a fixed client area, centred on the screen, in the program's 13-pixel font. Called
// before the window's controls exist, so they take the font as they are created instead of each being
// told of the change afterwards.
void SetUpFixedWindow(QWidget& window, const QSize& clientSize);

// The same at the client size of the window's form.
template <typename Form> void SetUpFixedWindow(QWidget& window) {
    SetUpFixedWindow(window, QSize(Form::kWindow.ClientWidth, Form::kWindow.ClientHeight));
}

} // namespace pimalorvesta
