// Qt's display scaling, turned off before Qt starts.
#include "platform/windows/Display.h"

#include <QByteArray>
#include <QtGlobal>

void PrepareDisplay() {
    // Scaling by the resolution the platform reports (X resources, the font resolution).
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    // Factors set in the environment apply even with the above off: a window at (100, 100) would show
    // at (75, 75) with a factor of 0.75, its child windows at yet other places.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_USE_PHYSICAL_DPI");
    // The standard controls' fonts measure as on the 96-dpi screen the forms are laid out for; a
    // different font resolution would also bring scaling back where the platform derives it from it.
    qputenv("QT_FONT_DPI", QByteArrayLiteral("96"));
}
