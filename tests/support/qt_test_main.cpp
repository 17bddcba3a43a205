// SPDX-License-Identifier: GPL-3.0-or-later
// The main function of the Qt test programs that need nothing before their
// tests run.
#include "support/qt_test_main.h"

int main(int argc, char** argv) { return aerimon::test::RunQtTests(argc, argv); }
