// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: writes the window icon (an XPM compiled into the program) as
// the PNG that desktop icon themes expect, so that the installed icon is
// made from the same pixels and never drifts from the window's.
//   aerimon-icon-png INPUT.xpm OUTPUT.png
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT.png\n", argv[0]);
    return 2;
  }
  QImage icon;
  if (!icon.load(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
