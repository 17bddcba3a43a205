// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's entry: the toolkit, the main window created hidden, its
// Form_Load, and the window shown only when this is the running instance.
#include <QApplication>

#include "app/first_paint_exit.h"
#include "app/information_request.h"
#include "app/instance_channel.h"
#include "app/platform_choice.h"
#include "app/start_up.h"
#include "app/toolkit_translations.h"
#include "app/window_restore.h"
#include "ui/frm_main.h"

int main(int argc, char* argv[]) {
  if (const auto status = aerimon::app::AnswerInformationRequest(argc, argv)) return *status;
  aerimon::app::ChoosePlatform();
  QApplication application(argc, argv);
  aerimon::app::InstallToolkitTranslations(application);

  aerimon::ui::frmMain window;
  aerimon::app::InstanceChannel channel(aerimon::app::DefaultChannelPlace(),
                                        [&window](const QString& title) {
                                          aerimon::app::RestoreMainWindow(window, title);
                                        });
  aerimon::app::StartUp startUp(window, channel);
  const auto outcome = startUp.Form_Load();
  if (outcome == aerimon::app::StartUp::Outcome::HandedOver) return 0;
  if (outcome == aerimon::app::StartUp::Outcome::NotHandedOver) return 1;

  aerimon::app::InstallFirstPaintExit(window);
  window.show();
  return QApplication::exec();
}
