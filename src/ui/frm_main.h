// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMain, the calculator's one working window.
//
// The controls are the whole state of the program: the scroll bars hold the
// temperatures and the velocity, the pressure box holds the pressure as text,
// and the result labels hold the results as captions. Input handlers keep the
// displays in step with the bars and run the calculation procedures, which
// read the controls, ask the engine (psychro/) for the texts and colour
// states, and write them back. Later procedures read earlier results only
// from the captions (the relative humidity from lblHum), exactly as shown.
#include <QMainWindow>
#include <cstdint>
#include <functional>

#include "output/displayed_texts.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

namespace aerimon::app { class StartUp; }
struct FrmMainTestAccess;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The controls, by the names the program's handlers use.
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8;
  QScrollBar *hsbDry, *hsbWet, *hsbVelocity;
  QLineEdit *txtCelDry, *txtCelWet, *txtBar;
  QLabel *lblKelDry, *lblFarDry, *lblKelWet, *lblFarWet;
  QLabel *lblHum, *lblEnthalpy, *lblMoisture, *lblMoisturekg, *lblDew;
  QLabel *lblVelocity, *lblVelPress;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QLabel *Label8, *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;
  QPushButton* cmdBarReset;
  QMenu *mnufile, *mnucopy;
  QAction *mnuprint, *mnu001, *mnuexit, *mnupsych, *mnuveloc, *mnuabout;

  // Temperature inputs.
  void hsbDry_Change();
  void hsbWet_Change();
  void hsbDry_Scroll();
  void hsbWet_Scroll();
  void txtCelDry_KeyPress(std::int16_t& KeyAscii);
  void txtCelWet_KeyPress(std::int16_t& KeyAscii);
  void txtCelDry_GotFocus();
  void txtCelWet_GotFocus();

  // Pressure and velocity inputs.
  void txtBar_KeyPress(std::int16_t& KeyAscii);
  void txtBar_GotFocus();
  void cmdBarReset_Click();
  void hsbVelocity_Change();
  void hsbVelocity_Scroll();

  // Menu commands.
  void mnuprint_Click();
  void mnupsych_Click();
  void mnuveloc_Click();
  void mnuabout_Click();
  void mnuexit_Click();

  // Closing the window ends the program.
  void Form_Unload();

  // Every text the copies and the report take, as the controls show it now.
  aerimon::output::DisplayedTexts displayedTexts() const;

  // The application shell owns the About dialog; mnuabout_Click runs this.
  void setAboutHandler(std::function<void()> handler);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class aerimon::app::StartUp;  // the first calculation at start-up
  friend struct FrmMainTestAccess;     // the window tests run the same calls

  // The controls of one temperature (dry or wet bulb); the twin handlers
  // share one implementation over this.
  struct TemperatureControls {
    QScrollBar* bar;
    QLineEdit* box;
    QLabel* kelvin;
    QLabel* fahrenheit;
    QScrollBar* other;  // the bar the wet <= dry rule sets
  };
  TemperatureControls DryControls() const;
  TemperatureControls WetControls() const;
  void TemperatureChange(const TemperatureControls& t);
  void TemperatureScroll(const TemperatureControls& t);
  void TemperatureKeyPress(const TemperatureControls& t, std::int16_t& KeyAscii);
  void KeepWetAtOrBelowDry(const TemperatureControls& t);

  void BuildFrames();
  void BuildControls();
  void BuildMenu();
  void ConnectHandlers();

  void CalcRH();
  void CalcEnthalpy();
  void CalcMoisture();
  void CalcVelocityPressure();

  std::function<void()> aboutHandler_;
};
