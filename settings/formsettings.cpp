/*
 * Reads the [Form] section of the settings file into FormSettings at start-up and corrects each
 * value the window cannot use. A saved position whose title strip lies on no screen is replaced by
 * a spot in the primary screen, and the upload pause is held to 0..MaxUploadPauseMs. Each
 * correction adds one translated sentence to `corrections`. reachableOnScreen asks stripOnScreen
 * about every screen, and placeOnScreen falls back only when no screen passes.
 */
#include "settings/formsettings.h"

#include "settings/inifile.h"

#include <QCoreApplication>

#include <algorithm>

namespace oxa {

namespace {

const QString FormSection = QStringLiteral("Form");
constexpr int DefaultOffset = 200;
constexpr qint64 TitleStripHeight = 24;
constexpr qint64 MinVisibleWidth = 100;

QString tr(const char *text) {
    return QCoreApplication::translate("FormSettings", text);
}

// The sums run in qint64, so x + width and y + 24 cannot overflow near the ends of int. The
// visible overlap must reach min(width, 100): a 50-wide window with only 30 pixels on the screen
// fails.
bool stripOnScreen(qint64 x, qint64 y, qint64 width, const QRect &screen) {
    const qint64 left = std::max<qint64>(x, screen.x());
    const qint64 right = std::min<qint64>(x + width, qint64(screen.x()) + screen.width());
    const bool wholeHeight = y >= screen.y() && y + TitleStripHeight <= qint64(screen.y()) + screen.height();
    return wholeHeight && right - left >= std::min(width, MinVisibleWidth);
}

} // namespace

bool reachableOnScreen(const QPoint &position, const QSize &size, const QList<QRect> &screens) {
    return std::any_of(screens.cbegin(), screens.cend(), [&](const QRect &screen) {
        // The width is held to at least 1, so a window of zero or negative width still needs one
        // pixel of its strip on a screen.
        return stripOnScreen(position.x(), position.y(), std::max(size.width(), 1), screen);
    });
}

QPoint placeOnScreen(const QPoint &wanted, const QSize &size, const QList<QRect> &screens) {
    if (screens.isEmpty() || reachableOnScreen(wanted, size, screens))
        return wanted;
    const QRect &primary = screens.first();
    // A 1800-wide window on a 1920-wide primary screen gets x = 120 (clamped from 1920 - 1800), so
    // its right edge meets the screen's. A window wider than the screen gets 0.
    const int x = std::clamp(primary.width() - size.width(), 0, DefaultOffset);
    const int y = std::clamp(primary.height() - size.height(), 0, DefaultOffset);
    return primary.topLeft() + QPoint(x, y);
}

QString codePageSetting(const IniFile &ini) {
    return ini.readString(QStringLiteral("CodePage"), QStringLiteral("Name"), QString());
}

int readUploadPause(const IniFile &ini, QStringList &corrections) {
    // A missing key gives 1000 ms. Both messages name the value as read, before the clamp below.
    const int pause = ini.readInteger(FormSection, QStringLiteral("WaitSer"), 1000);
    if (pause > MaxUploadPauseMs)
        corrections << tr("Settings: WaitSer=%1 is longer than %2 ms; uploads pause %2 ms before each ASEND: "
                          "step.")
                           .arg(pause)
                           .arg(MaxUploadPauseMs);
    else if (pause < 0)
        corrections
            << tr("Settings: WaitSer=%1 is below 0; uploads do not pause before ASEND: steps.").arg(pause);
    return std::clamp(pause, 0, MaxUploadPauseMs);
}

FormSettings readFormSettings(const IniFile &ini, const QSize &windowSize, const QList<QRect> &screens) {
    FormSettings settings;
    const QPoint wanted(ini.readInteger(FormSection, QStringLiteral("Left"), DefaultOffset),
                        ini.readInteger(FormSection, QStringLiteral("Top"), DefaultOffset));
    settings.position = placeOnScreen(wanted, windowSize, screens);
    // A correction is reported only when placeOnScreen moved the position. When the screen list is
    // empty, the position is kept and nothing is reported.
    if (settings.position != wanted)
        settings.corrections << tr("Settings: the window position Left=%1, Top=%2 is off every screen; the "
                                   "window is placed on the primary screen.")
                                    .arg(wanted.x())
                                    .arg(wanted.y());

    settings.uploadPause = readUploadPause(ini, settings.corrections);

    // Any nonzero integer turns the service buttons on.
    settings.serviceButtons = ini.readBool(FormSection, QStringLiteral("Inicializace"), false);
    settings.port = ini.readString(FormSection, QStringLiteral("Port"), QString());
    return settings;
}

} // namespace oxa
