#pragma once
// The application's frame: start-up, the splash, the worksheet window and the
// other top-level windows, one reference per kind of window.

#include <wx/string.h>

#include <string>

#include "FormView.h"

class wxFrame;
class wxTimer;
class wxTimerEvent;

namespace form {
class TeskCalFormController;
}

namespace app {

class TeskCalFromWindow;

class AppDelegate : public form::FormDelegate {
 public:
  static AppDelegate& shared();

  void applicationDidFinishLaunching();
  void closeSplashScreen();
  void fromWindowController();
  void closeRootWindow();

  // form::FormDelegate
  void showMainMenuBar() override;
  void showDocument(const std::string& name) override;
  void openRelationshipPicker() override;

  form::TeskCalFormController* refTeskCalForm() const { return refTeskCalForm_; }
  void setRefTeskCalForm(form::TeskCalFormController* form) { refTeskCalForm_ = form; }
  const std::string& clientPdfFilePath() const { return clientPdfFilePath_; }
  std::string strFromName;

  TeskCalFromWindow* objFormWindow() const { return objFormWindow_; }
  wxFrame* objRootWindow() const { return objRootWindow_; }

  // The worksheet PDF's path under the user's data folder; creates the folder.
  static std::string makeClientPdfFilePath();

  // Splash time in milliseconds (tests shorten it).
  int splashMilliseconds = 1500;

 private:
  form::TeskCalFormController* refTeskCalForm_ = nullptr;
  std::string clientPdfFilePath_;
  wxFrame* objRootWindow_ = nullptr;
  TeskCalFromWindow* objFormWindow_ = nullptr;
  wxTimer* splashTimer_ = nullptr;
};

}  // namespace app
