// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which window-system platform the program asks Qt for, chosen before the
// application object exists.
//
// On a Wayland session a client may neither place its window nor bring
// itself back from another program's request; under X11 it can do both, so
// the window can be centred and a second start can restore the running
// window. Where the session offers an X server beside Wayland (XWayland,
// DISPLAY set) the program therefore takes it, unless the user has chosen a
// platform. Where only Wayland is there, it runs natively.
#include <string_view>

namespace aerimon::app {

struct SessionDisplays {
  bool platformChosen;  // QT_QPA_PLATFORM set (the user's choice stands)
  bool x11;             // DISPLAY set and not empty
  bool wayland;         // WAYLAND_DISPLAY set and not empty
};

// The platform plugin to ask for, or empty to leave Qt's own choice.
std::string_view PlatformFor(const SessionDisplays& session);

// Reads the environment and, where PlatformFor names a plugin, sets
// QT_QPA_PLATFORM for this process. Call before QApplication.
void ChoosePlatform();

}  // namespace aerimon::app
