#pragma once

#include "common/Desktop.h"

#include <QSize>

class QWidget;

namespace pimalorvesta {

// Both windows: a fixed client area, centred on the screen, in the program's 13-pixel font.
void SetUpFixedWindow(QWidget& window, const QSize& clientSize);

} // namespace pimalorvesta
