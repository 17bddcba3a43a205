// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/information_request.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QStringList>

#include "aerimon/version.h"

namespace aerimon::app {

std::optional<int> AnswerInformationRequest(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // "-platform xcb" is one option of Qt's, not "-p -l -a ..." (whose letters
  // would include -h or -v in other Qt options such as -reverse).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Psychrometric and velocity-pressure calculator for heating and ventilating\n"
      "engineers. It takes no arguments of its own; Qt's options (for example\n"
      "-platform) are passed on to Qt. One instance runs per desktop session: a\n"
      "second start brings the running window back. See aerimon(1)."));
  // Not addHelpOption(): its --help-all lists Qt's options, which need the
  // toolkit running.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help and exits."));
  parser.addOption(help);
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Displays the version and exits."));
  parser.addOption(version);
  // Unknown options are no error here: they are what the calculator ignored
  // before it knew any option, so only the two above are looked at.
  parser.parse(arguments);

  QString answer;
  if (parser.isSet(help)) {
    answer = parser.helpText();
    answer.replace(QStringLiteral("<executable_name>"), QStringLiteral("aerimon"));
  } else if (parser.isSet(version)) {
    answer = QStringLiteral("aerimon %1\n").arg(QLatin1String(AERIMON_VERSION_STRING));
  } else {
    return std::nullopt;
  }
  const QByteArray text = answer.toLocal8Bit();
  const bool written = std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()),
                                   stdout) == static_cast<std::size_t>(text.size()) &&
                       std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace aerimon::app
