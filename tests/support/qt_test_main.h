// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main function of a test program with widgets does: a
// QApplication on the offscreen platform (unless the environment names
// another), then every test. qt_test_main.cpp is that main function; a
// program that must prepare something first writes its own around this.
#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace aerimon::test {

inline int RunQtTests(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Never a real printer: points the print system at a scheduler that does not
// exist, so none is reachable from the tests.
inline void KeepPrintersOutOfReach() { qputenv("CUPS_SERVER", "/nonexistent/aerimon-no-cups"); }

}  // namespace aerimon::test
