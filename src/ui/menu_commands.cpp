// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands and the texts they take: the copies and the report take
// what the controls show, character for character, and compute nothing.
#include <QLabel>
#include <QLineEdit>

#include "output/blocks.h"
#include "output/clipboard_copy.h"
#include "output/print_on_demand.h"
#include "ui/end_program.h"
#include "ui/frm_main.h"
#include "ui/result_label.h"

using aerimon::ui::Utf8Of;

void frmMain::mnuprint_Click() {
  aerimon::output::PrintReportOnDemand(windowTitle(), displayedTexts(), font(), this);
}

void frmMain::mnupsych_Click() {
  aerimon::output::CopyToClipboard(aerimon::output::PsychBlock(displayedTexts()), this);
}

void frmMain::mnuveloc_Click() {
  aerimon::output::CopyToClipboard(aerimon::output::VelocityBlock(displayedTexts()), this);
}

void frmMain::mnuabout_Click() {
  if (aboutHandler_) aboutHandler_();
}

// Ends the program directly; the window is not closed, so Form_Unload does
// not run.
void frmMain::mnuexit_Click() { aerimon::ui::EndProgram(); }

void frmMain::setAboutHandler(std::function<void()> handler) { aboutHandler_ = std::move(handler); }

aerimon::output::DisplayedTexts frmMain::displayedTexts() const {
  aerimon::output::DisplayedTexts texts;
  texts.txtCelDry = Utf8Of(txtCelDry->text());
  texts.lblKelDry = Utf8Of(lblKelDry->text());
  texts.lblFarDry = Utf8Of(lblFarDry->text());
  texts.txtCelWet = Utf8Of(txtCelWet->text());
  texts.lblKelWet = Utf8Of(lblKelWet->text());
  texts.lblFarWet = Utf8Of(lblFarWet->text());
  texts.lblHum = Utf8Of(lblHum->text());
  texts.lblEnthalpy = Utf8Of(lblEnthalpy->text());
  texts.lblMoisture = Utf8Of(lblMoisture->text());
  texts.lblMoisturekg = Utf8Of(lblMoisturekg->text());
  texts.txtBar = Utf8Of(txtBar->text());
  texts.lblVelocity = Utf8Of(lblVelocity->text());
  texts.lblVelPress = Utf8Of(lblVelPress->text());
  return texts;
}
