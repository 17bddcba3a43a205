// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAbout, the About dialog: the program's name and version on a raised
// panel, and an OK button that hides the dialog again, each text and place
// as the About box's definition gives it (window/definition.h).
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QPushButton* cmdExit;
  QLabel* Label1;  // product and version, right-aligned on white
  QLabel* Label2;  // first author line
  QLabel* Label3;  // second author line

  // OK hides the dialog; it stays in existence for the next request.
  void cmdExit_Click();

  // True once the title-bar close box has closed the dialog in its current
  // showing (each showing starts with false): its owner then
  // destroys it, and the next request creates it again.
  bool closedByCloseBox() const { return closedByCloseBox_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool closedByCloseBox_ = false;
};
