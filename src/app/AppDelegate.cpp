#include "app/AppDelegate.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/print.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/Alerts.h"
#include "app/ApplicationIcon.h"
#include "base/Product.h"
#include "worksheet/Resources.h"
#include "worksheet/Schedule.h"
#include "app/CalculateWindowController.h"
#include "app/CalendarViewController.h"
#include "form/FieldHelp.h"
#include "io/FileIO.h"
#include "app/Form9WindowController.h"
#include "app/MenuOptionsController.h"
#include "app/PdfFromPageWindowController.h"
#include "app/PdfPrintout.h"
#include "desktop/PdfReader.h"
#include "base/Settings.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"
#include "updates/UpdateService.h"
#include "updates/UpdatesForm.h"
#include "app/WebHtmWindowViewController.h"
#include "app/OvernightsChartWindow.h"

namespace app {

namespace {
std::unique_ptr<AppDelegate>& programDelegate() {
  static std::unique_ptr<AppDelegate> delegate;
  return delegate;
}
}  // namespace

AppDelegate& AppDelegate::shared() {
  if (!programDelegate()) programDelegate() = std::make_unique<AppDelegate>();
  return *programDelegate();
}

AppDelegate& AppDelegate::start(LaunchOptions options) {
  programDelegate() = std::make_unique<AppDelegate>(std::move(options));
  return *programDelegate();
}

AppDelegate::AppDelegate(LaunchOptions options) : options_(std::move(options)) {}
// The alimony controller is let go without touching its window: by the time
// static objects are destroyed, wxWidgets has already destroyed every window.
AppDelegate::~AppDelegate() { (void)objCalculate_.release(); }

template <typename Window>
Window* AppDelegate::replaceWindow(wxWeakRef<Window>& held, Window* window) {
  if (held) held->Destroy();
  held = window;
  return window;
}

std::string AppDelegate::makeClientPdfFilePath() {
  std::filesystem::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    base = data;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    base = std::filesystem::temp_directory_path();
  const auto folder = base / "TeskCalc";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) wxLogError("Cannot create %s: %s", folder.string(), ec.message());
  return (folder / "client.pdf").string();
}

namespace {

wxFrame* makeSplash() {
  auto* splash = new wxFrame(nullptr, wxID_ANY, "TESK Zizo", wxDefaultPosition, wxSize(460, 260),
                             wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE | wxSTAY_ON_TOP);
  splash->SetName("SplashWindowController");
  auto* panel = new wxPanel(splash);
  panel->SetBackgroundColour(wxColour(0x1F, 0x3A, 0x5F));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* title = new wxStaticText(panel, wxID_ANY, tesk::kProductName);
  title->SetForegroundColour(*wxWHITE);
  wxFont big = title->GetFont();
  big.SetPointSize(22);
  big.MakeBold();
  title->SetFont(big);
  auto* subtitle = new wxStaticText(panel, wxID_ANY, "Maryland Child Support Guidelines");
  subtitle->SetForegroundColour(wxColour(0xDD, 0xE6, 0xF0));
  sizer->AddStretchSpacer();
  sizer->Add(title, 0, wxALIGN_CENTER | wxBOTTOM, 8);
  sizer->Add(subtitle, 0, wxALIGN_CENTER);
  sizer->AddStretchSpacer();
  panel->SetSizer(sizer);
  splash->Centre();
  return splash;
}

// Shown at once at start-up while the update check waits for its host. Skip
// (or Escape) sets `skipped`: the program starts without waiting for the answer.
wxFrame* makeCheckingWindow(const std::shared_ptr<bool>& skipped) {
  auto* window = new wxFrame(nullptr, wxID_ANY, "TESK Zizo", wxDefaultPosition, wxDefaultSize,
                             wxFRAME_NO_TASKBAR | wxBORDER_SIMPLE);
  window->SetName("checkingForUpdates");
  auto* panel = new wxPanel(window);
  panel->SetBackgroundColour(wxColour(0x1F, 0x3A, 0x5F));
  auto* text = new wxStaticText(panel, wxID_ANY,
                                wxString::FromUTF8(std::string(tesk::kProductName) + "\nChecking for updates\u2026"));
  text->SetForegroundColour(*wxWHITE);
  auto* skip = new wxButton(panel, wxID_CANCEL, "&Skip");
  skip->SetName("skipUpdateCheck");
  skip->SetToolTip("Start now and check for updates later from the Help menu (Escape)");
  skip->Bind(wxEVT_BUTTON, [skipped](wxCommandEvent&) { *skipped = true; });
  window->Bind(wxEVT_CHAR_HOOK, [skipped](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE)
      *skipped = true;
    else
      e.Skip();
  });
  window->Bind(wxEVT_CLOSE_WINDOW, [skipped](wxCloseEvent& e) {
    *skipped = true;
    if (e.CanVeto()) e.Veto();  // the check's runner destroys it
  });
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 24);
  sizer->Add(skip, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 24);
  panel->SetSizer(sizer);
  window->SetClientSize(panel->GetBestSize());
  window->Centre();
  skip->SetFocus();
  return window;
}

}  // namespace

void AppDelegate::applicationDidFinishLaunching() {
  // Runs to the end (dialog included) before the splash; its failures are only logged.
  // While its request waits, a small window says the program has started.
  if (options_.startupUpdateCheck) {
    Updates::UpdateService& service = Updates::updateService();
    service.setBlockingRunner([](const std::function<void()>& request) {
      // Shared with the window, whose deletion waits for the next idle time.
      const auto skipped = std::make_shared<bool>(false);
      wxFrame* checking = makeCheckingWindow(skipped);
      checking->Show();
      checking->Raise();
      Updates::runUntilStopped(request, [skipped] { return *skipped; });
      checking->Destroy();
    });
    service.initialCheck();
    service.setBlockingRunner(Updates::runWhileResponsive);
  }
  clientPdfFilePath_ = makeClientPdfFilePath();
  replaceWindow(objRootWindow_, makeSplash());
  objRootWindow_->Show();
  objRootWindow_->Raise();

  splashTimer_ = std::make_unique<wxTimer>();
  splashTimer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { closeSplashScreen(); });
  splashTimer_->StartOnce(options_.splashMilliseconds);
  wxLogDebug("AppDelegate: timer started");
}

void AppDelegate::closeSplashScreen() {
  wxLogDebug("AppDelegate: closeSplashScreen");
  closeRootWindow();
  fromWindowController();
}

void AppDelegate::closeRootWindow() { replaceWindow<wxFrame>(objRootWindow_, nullptr); }

void AppDelegate::fromWindowController() {
  wxLogDebug("AppDelegate: FormWindowController");
  replaceWindow(objFormWindow_,
                new TeskCalFromWindow(this, worksheet::Schedule::standard(), newCaseRules(),
                                      tesk::Settings::user().readRaw(tesk::Settings::lastPreparer).utf8_string()));
  MenuOptionsController::install(objFormWindow_);
  objFormWindow_->Centre();
  objFormWindow_->Show();
  objFormWindow_->Raise();
  showMainMenuBar();
  // Without a usable table every order would read $0: the window says why instead.
  if (const std::string& problem = worksheet::Schedule::standardProblem(); !problem.empty())
    showAlert(objFormWindow_, "Error",
              problem + " No child support can be computed until the program is installed again.");
  // Opened once the window is drawn, so that an alert about a bad file sits on it.
  if (!options_.caseFile.empty()) {
    objFormWindow_->CallAfter([this, path = std::exchange(options_.caseFile, {})] {
      if (form::TeskCalFormController* form = refTeskCalForm()) form->openCaseFile(path);
    });
  }
}

void AppDelegate::showMainMenuBar() {
  // The worksheet window carries the menu bar on this platform; it is always visible.
}

void AppDelegate::showDocument(const std::string& name, const std::string& section) {
  strFromName = name;
  fromDisplayPdfWindowController();
  showSection(section);
}

void AppDelegate::openRelationshipPicker() {
  Form9WindowController picker(objFormWindow_);
  picker.ShowModal();
}

void AppDelegate::openCalendar() {
  CalendarViewController calendar(objFormWindow_);
  objCalendar_ = &calendar;
  calendar.ShowModal();
}

void AppDelegate::preparerChanged(const std::string& name) {
  const tesk::Settings settings = tesk::Settings::user();
  if (settings.readRaw(tesk::Settings::lastPreparer).utf8_string() != name)
    (void)settings.write(tesk::Settings::lastPreparer, wxString::FromUTF8(name));
}

void AppDelegate::checkForUpdates() { Updates::updateService().showUpdates(); }

worksheet::Rules AppDelegate::newCaseRules() {
  using tesk::Settings;
  // A value the program does not know gives the default, the newer rules.
  const wxString stored = Settings::user().read(Settings::defaultGuidelines);
  return worksheet::rulesFromName(stored.utf8_string())
      .value_or(*worksheet::rulesFromName(Settings::defaultGuidelines.fallback));
}

bool AppDelegate::terminateApplication() {
  if (objFormWindow_) {
    objFormWindow_->commitEditing();
    if (!objFormWindow_->canDiscardCase()) return false;
  }
  // The user has answered for the case: the windows now go without asking again.
  CloseCalculateAlimonyWindow();
  if (splashTimer_) splashTimer_->Stop();
  const wxWindowList windows = wxTopLevelWindows;
  for (wxWindow* window : windows) window->Destroy();
  objRootWindow_ = nullptr;
  if (wxTheApp) wxTheApp->ExitMainLoop();
  return true;
}

void AppDelegate::applicationWillTerminate() {
  uninstallApplicationIcons();
  objCalculate_.reset();
  splashTimer_.reset();
  printSettings_.reset();
  Updates::waitForSkippedRequests();
}

bool AppDelegate::writeWorksheetPdf() {
  form::TeskCalFormController* form = refTeskCalForm();
  if (!form) return false;
  if (clientPdfFilePath_.empty()) clientPdfFilePath_ = makeClientPdfFilePath();
  // A worksheet that could not be written is reported, never shown or printed from an older file.
  if (!form->preparePDF(clientPdfFilePath_)) {
    showAlert(objFormWindow_, "Error",
              withReason("The worksheet PDF could not be written to " + clientPdfFilePath_ + ".",
                         form->pdfError().description()));
    return false;
  }
  return true;
}

void AppDelegate::openPreviewScreen() {
  if (!writeWorksheetPdf()) return;
  replaceWindow(objPdfFormPageWindow_, new PdfFromPageWindowController(clientPdfFilePath_))->Show();
}

void AppDelegate::printFormOption() {
  // Print what the form shows now, written exactly as Preview writes it.
  if (!writeWorksheetPdf()) return;
  PdfPages pages;
  if (!pages.load(clientPdfFilePath_)) {
    showAlert(objFormWindow_, "Error",
              withReason("The worksheet PDF could not be read from " + clientPdfFilePath_ + ".", pages.loadError()));
    return;
  }
  wxLogDebug("AppDelegate: printFormOption: pages count: %li", static_cast<long>(pages.pageCount()));
  printPages(pages, objFormWindow_);
}

void AppDelegate::printPages(const PdfPages& pages, wxWindow* parent) {
  PdfPrintout printout(pages);
  // The worksheet is a US Letter document; the settings the user picks are kept for the next print.
  if (!printSettings_) {
    printSettings_ = std::make_unique<wxPrintData>();
    printSettings_->SetPaperId(wxPAPER_LETTER);
  }
  const std::string& printerName = options_.printerName;
  if (!printerName.empty()) printSettings_->SetPrinterName(wxString::FromUTF8(printerName));
  wxPrintDialogData data(*printSettings_);
  data.SetMinPage(1);
  data.SetMaxPage(pages.pageCount());
  data.SetFromPage(1);
  data.SetToPage(pages.pageCount());
  wxPrinter printer(&data);
  const bool printed = printer.Print(parent, &printout, printerName.empty());
  if (printed)
    *printSettings_ = printer.GetPrintDialogData().GetPrintData();
  else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
    showAlert(parent, "Error", "The worksheet could not be printed.");
}

namespace {
struct Document {
  const char* name;      // the viewer name callers set
  const char* resource;  // the PDF among the program's resources
  const char* title;
};
const Document kDocuments[] = {
    {"faq", "FAQ", "Questions and Answers"},
    {"help", "teskcal", "User Manual"},
    {"statue", "FL12-201", "Maryland Schedule of Basic Child Support Obligations"},
};
}  // namespace

void AppDelegate::fromDisplayPdfWindowController() {
  const Document* document = nullptr;
  for (const Document& d : kDocuments)
    if (strFromName == d.name) document = &d;
  const std::filesystem::path path = document ? worksheet::resourcePath(document->resource, "pdf") : "";
  // A document that is not there is said so, rather than shown as an empty window.
  if (path.empty()) {
    showAlert(objFormWindow_, "Error", "The document \u201C" + strFromName + "\u201D is not available.");
    return;
  }
  replaceWindow<PdfFromPageWindowController>(
      objDisplayPdf_, new DisplayPdfWindowController(path.string(), wxString::FromUTF8(document->title)));
  objDisplayPdf_->Show();
  objDisplayPdf_->Raise();
}

void AppDelegate::showManual(const std::string& section) {
  strFromName = "help";
  fromDisplayPdfWindowController();
  showSection(section);
}

void AppDelegate::showSection(const std::string& section) {
  const Document* document = nullptr;
  for (const Document& d : kDocuments)
    if (strFromName == d.name) document = &d;
  if (!objDisplayPdf_ || !document || section.empty()) return;
  // The document writer recorded where each section starts.
  const std::filesystem::path index = worksheet::resourcePath(document->resource, "sections");
  if (index.empty()) return;
  const io::ReadFileResult text = io::readWholeFile(index, 1 << 20);
  if (!text) return;
  const auto places = form::parseSectionIndex(*text.contents);
  const auto place = places.find(section);
  if (place == places.end()) return;
  objDisplayPdf_->showPlace(place->second.page, place->second.top);
}

void AppDelegate::calculateAlimony() {
  // An open calculator comes to the front with what is typed in it; only a
  // closed one is replaced by a fresh page.
  if (objCalculate_ && objCalculate_->window()) {
    objCalculate_->bringToFront();
    return;
  }
  objCalculate_ = std::make_unique<CalculateWindowController>();
  // Without its page the window would stay hidden and keep the program running.
  if (!objCalculate_->showWindow()) objCalculate_->close();
}

void AppDelegate::showOvernightsChart() {
  if (objOvernightsChart_) {
    objOvernightsChart_->Raise();
    return;
  }
  if (!objFormWindow_) return;
  objOvernightsChart_ = new OvernightsChartWindow(objFormWindow_, options_.printerName);
  objOvernightsChart_->Show();
  // Presenting it gives it the keyboard, so the arrow keys move its cursor at once.
  objOvernightsChart_->Raise();
}

void AppDelegate::CloseCalculateAlimonyWindow() {
  if (objCalculate_) objCalculate_->close();
}

namespace {
struct StatementForm {
  const char* name;      // the name the menu passes
  const char* resource;  // the fillable PDF among the program's resources
};
const StatementForm kStatementForms[] = {
    {"form1", "Short Form Financial 2016"},
    {"form2", "Long Form Financial 2016"},
};
}  // namespace

void AppDelegate::fromPdfWindowController(const std::string& name) {
  std::filesystem::path path;
  for (const StatementForm& form : kStatementForms)
    if (name == form.name) path = worksheet::resourcePath(form.resource, "pdf");
  if (path.empty()) {
    showAlert(objFormWindow_, std::string(worksheet::kAlertTitle),
              "Error loading form file.\nPlease re-install the application");
    return;
  }
  openAcrobatFile(path.string());
}

void AppDelegate::openAcrobatFile(const std::string& path) {
  using tesk::Settings;
  const Settings settings = Settings::user();
  const desktop::ReaderLaunch launch = desktop::openInPdfReader(path, settings.read(Settings::pdfReader).utf8_string());
  switch (launch.outcome) {
    case desktop::ReaderOutcome::started:
      wxLogDebug("PDF processor: %s found: %s", launch.reader, launch.arguments.front());
      break;
    case desktop::ReaderOutcome::notFound:
      showAlert(objFormWindow_, std::string(worksheet::kAlertTitle),
                desktop::missingReaderAdvice(desktop::runningOsRelease(),
                                             settings.read(Settings::pdfReaderDownloadPage).utf8_string()));
      break;
    case desktop::ReaderOutcome::lookupFailed:
      showAlert(objFormWindow_, std::string(worksheet::kAlertTitle),
                "Error retrieving information about the PDF reader.\n" + launch.error);
      break;
    case desktop::ReaderOutcome::startFailed:
      showAlert(objFormWindow_, "The PDF reader could not be started.", launch.error);
      break;
  }
}

void AppDelegate::webHtmlDisplayWindow() {
  replaceWindow(objWebHtml_, new WebHtmWindowViewController());
  objWebHtml_->Show();
  objWebHtml_->Raise();
}

}  // namespace app
