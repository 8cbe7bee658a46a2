#pragma once
// The application's frame: start-up, the splash, the worksheet window and the
// other top-level windows, one reference per kind of window. The references
// are weak: each empties itself when its window is destroyed, by whoever.

#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

#include "app/CalendarViewController.h"
#include "app/LaunchOptions.h"
#include "app/OvernightsChartWindow.h"
#include "app/PdfFromPageWindowController.h"
#include "app/TeskCalFromWindow.h"
#include "app/WebHtmWindowViewController.h"
#include "form/FormView.h"

class wxFrame;
class wxPrintData;
class wxWindow;
class wxTimer;
class wxTimerEvent;

namespace form {
class TeskCalFormController;
}

namespace app {

class CalculateWindowController;
class PdfPages;

class AppDelegate : public form::FormDelegate {
 public:
  // The program's delegate, made by start(); with the default options when
  // nothing started it.
  static AppDelegate& shared();
  // Makes the program's delegate with the options it was started with, once,
  // before anything asks for shared() (main(), the window tests' main).
  static AppDelegate& start(LaunchOptions options);
  explicit AppDelegate(LaunchOptions options = {});
  ~AppDelegate();

  void applicationDidFinishLaunching();
  void closeSplashScreen();
  void fromWindowController();
  void closeRootWindow();
  void checkForUpdates();
  // Writes the worksheet PDF from the form and shows it in a new window.
  void openPreviewScreen();
  // Writes the worksheet PDF from the form as it is now and prints it.
  void printFormOption();
  // Prints `pages` through the print dialog (or to the printer the program
  // was started with), with the settings of the last print.
  void printPages(const PdfPages& pages, wxWindow* parent);
  // Shows the document named by strFromName ("faq", "help", "statue") in a new viewer.
  void fromDisplayPdfWindowController();
  // Help > User Manual: the manual in a new viewer, at the section with this
  // id (a heading's id in resources/documents/teskcal.txt) when one is named.
  void showManual(const std::string& section = {});
  // The open document viewer at the section with this id of its document
  // (from the index the document writer records); nothing for an empty id.
  void showSection(const std::string& section);
  // Brings the open alimony calculator to the front, or opens it in a new
  // window, replacing the controller of a closed one.
  void calculateAlimony();
  // Tools > Overnights Chart: brings the open chart to the front, or opens one
  // for the case in the worksheet window.
  void showOvernightsChart();
  // Closes the alimony window; the controller stays until the next open.
  void CloseCalculateAlimonyWindow();
  CalculateWindowController* objCalculate() const { return objCalculate_.get(); }
  // Opens the financial statement form "form1" (short) or "form2" (long) in the PDF reader.
  void fromPdfWindowController(const std::string& name);
  // Hands the PDF at `path` to the PDF reader; what went wrong is shown in an alert.
  void openAcrobatFile(const std::string& path);
  // Opens the end-user agreement in a new window.
  void webHtmlDisplayWindow();

  // Quits as the File menu's Exit and Ctrl+Q do: asks about unsaved work
  // (Cancel keeps everything open and returns false), then closes every
  // window and leaves the main loop, so the program ends through main().
  bool terminateApplication();
  // Lets go of what must not outlive wxWidgets, while it still runs: the
  // icon filter, the alimony controller, the print settings, an update
  // request the user stopped waiting for.
  void applicationWillTerminate();

  // form::FormDelegate
  void showMainMenuBar() override;
  void showDocument(const std::string& name, const std::string& section = {}) override;
  void openRelationshipPicker() override;
  void openCalendar() override;
  void preparerChanged(const std::string& name) override;

  // The worksheet window's form, while the window is there.
  form::TeskCalFormController* refTeskCalForm() const { return objFormWindow_ ? &objFormWindow_->form() : nullptr; }
  const std::string& clientPdfFilePath() const { return clientPdfFilePath_; }
  std::string strFromName;

  TeskCalFromWindow* objFormWindow() const { return objFormWindow_; }
  wxFrame* objRootWindow() const { return objRootWindow_; }
  PdfFromPageWindowController* objPdfFormPageWindow() const { return objPdfFormPageWindow_; }
  PdfFromPageWindowController* objDisplayPdf() const { return objDisplayPdf_; }
  WebHtmWindowViewController* objWebHtml() const { return objWebHtml_; }
  OvernightsChartWindow* objOvernightsChart() const { return objOvernightsChart_; }
  // The calendar, while its modal run lasts.
  CalendarViewController* objCalendar() const { return objCalendar_; }

  // The worksheet PDF's path under the user's data folder; creates the folder.
  static std::string makeClientPdfFilePath();
  void setClientPdfFilePath(std::string path) { clientPdfFilePath_ = std::move(path); }
  // The rules of a new case, from the settings ("default-guidelines").
  static worksheet::Rules newCaseRules();

 private:
  // The worksheet PDF from the current form; false (and an alert) when it cannot be written.
  bool writeWorksheetPdf();

  // Destroys the window `held` refers to, if any, and holds `window` instead.
  template <typename Window>
  static Window* replaceWindow(wxWeakRef<Window>& held, Window* window);

  // The case file among them is emptied once it is opened.
  LaunchOptions options_;
  std::string clientPdfFilePath_;
  wxWeakRef<wxFrame> objRootWindow_;
  wxWeakRef<TeskCalFromWindow> objFormWindow_;
  wxWeakRef<PdfFromPageWindowController> objPdfFormPageWindow_;
  wxWeakRef<PdfFromPageWindowController> objDisplayPdf_;
  std::unique_ptr<CalculateWindowController> objCalculate_;
  wxWeakRef<WebHtmWindowViewController> objWebHtml_;
  wxWeakRef<OvernightsChartWindow> objOvernightsChart_;
  wxWeakRef<CalendarViewController> objCalendar_;
  std::unique_ptr<wxTimer> splashTimer_;
  // The user's choices in the print dialog, kept for the next print.
  std::unique_ptr<wxPrintData> printSettings_;
};

}  // namespace app
