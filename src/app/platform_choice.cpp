// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

namespace aerimon::app {

// The order of the tests is the rule: with both DISPLAY and WAYLAND_DISPLAY set, X11 is tested
// first and the answer is "xcb".
std::string_view PlatformFor(const SessionDisplays& session) {
  if (session.platformChosen) return {};
  if (session.x11) return "xcb";
  if (session.wayland) return "wayland";
  return {};
}

void ChoosePlatform() {
  // A QT_QPA_PLATFORM that is set but empty still counts as chosen; an empty display variable
  // counts as absent.
  const SessionDisplays session{
      qEnvironmentVariableIsSet("QT_QPA_PLATFORM"),
      !qEnvironmentVariableIsEmpty("DISPLAY"),
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
  };
  const std::string_view platform = PlatformFor(session);
  if (!platform.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), qsizetype(platform.size())));
}

}  // namespace aerimon::app
