#include "app/CalculateAlominy.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "app/Alerts.h"
#include "casefile/CaseFile.h"
#include "worksheet/Resources.h"
#include "app/WebPagePrinter.h"
#include "app/WebViewFocus.h"
#include "app/WebViewWindows.h"

namespace app {

std::filesystem::path CalculateAlominy::lastFolder_;

namespace {

wxString u8(const std::string& s) { return wxString::FromUTF8(s); }

// Shown in place of the page and said again when the page is asked for.
const char* const kNoWebKitMessage = "The alimony calculator needs WebKitGTK, which is not installed.";

// The address without its fragment: "#top" stays on the same page.
wxString withoutFragment(const wxString& url) { return url.BeforeFirst('#'); }

bool opensInBrowser(const wxString& url) {
  const wxString lower = url.Lower();
  return lower.StartsWith("https:") || lower.StartsWith("http:") || lower.StartsWith("mailto:");
}

}  // namespace

CalculateAlominy::CalculateAlominy(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetName("CalculateAlominy");
  openInBrowser = [](const wxString& url) { wxLaunchDefaultBrowser(url); };
  chooseSaveFolder = [this]() -> std::optional<std::filesystem::path> {
    wxDirDialog panel(this, wxString::Format("Select the folder for %s", std::string(casefile::kAlimonyFileName)),
                      u8(lastFolder_.string()), wxDD_DEFAULT_STYLE);
    if (panel.ShowModal() != wxID_OK) return std::nullopt;
    return std::filesystem::path(panel.GetPath().utf8_string());
  };
  chooseFileToOpen = [this]() -> std::optional<std::filesystem::path> {
    wxFileDialog panel(this, "Select", u8(lastFolder_.string()), u8(std::string(casefile::kAlimonyFileName)),
                       "Alimony files (*.cml)|*.cml|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (panel.ShowModal() != wxID_OK) return std::nullopt;
    return std::filesystem::path(panel.GetPath().utf8_string());
  };
  showPrintDialog = [this] { printWebPageWithDialog(webViewHtml_); };

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
    webViewHtml_ = wxWebView::New(this, wxID_ANY);
    webViewHtml_->SetName("webViewHtml");
    webViewHtml_->EnableAccessToDevTools(false);
    webViewHtml_->Bind(wxEVT_WEBVIEW_NAVIGATING, &CalculateAlominy::onNavigating, this);
    webViewHtml_->Bind(wxEVT_WEBVIEW_LOADED, &CalculateAlominy::onLoaded, this);
    webViewHtml_->Bind(wxEVT_WEBVIEW_ERROR, &CalculateAlominy::onError, this);
    // A link meant for a new window goes to the browser too; the view never
    // opens one, and a script asking for one gets none.
    webViewHtml_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& e) {
      if (opensInBrowser(e.GetURL())) openInBrowser(e.GetURL());
    });
    refuseNewWindows(webViewHtml_);
    sizer->Add(webViewHtml_, 1, wxEXPAND);
  } else {
    sizer->Add(new wxStaticText(this, wxID_ANY, kNoWebKitMessage), 1, wxALL, 20);
  }

  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  auto addButton = [this, bar](wxWindowID id, const char* label, const char* name, const char* tip,
                               void (CalculateAlominy::*action)()) {
    auto* button = new wxButton(this, id, label);
    button->SetName(name);
    button->SetToolTip(tip);
    button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { (this->*action)(); });
    bar->Add(button, 0, wxALL, 6);
    return button;
  };
  openButton_ =
      addButton(wxID_ANY, "&Open...", "openButton", "Fill the calculator from a saved Cal-Alominy.cml (Ctrl+O)",
                &CalculateAlominy::openButtonClicked);
  saveButton_ = addButton(wxID_ANY, "&Save...", "saveButton",
                          "Save every field as Cal-Alominy.cml in a folder you choose (Ctrl+S)",
                          &CalculateAlominy::saveButtonClicked);
  resetButton_ = addButton(wxID_ANY, "&Reset", "resetButton", "Empty every field", &CalculateAlominy::resetClick);
  printButton_ = addButton(wxID_ANY, "&Print...", "printButton", "Print the calculation on Letter paper (Ctrl+P)",
                           &CalculateAlominy::print);
  status_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
  status_->SetName("statusText");
  bar->Add(status_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
  addButton(wxID_ANY, "&Done", "doneButton", "Close the calculator (Ctrl+W)", &CalculateAlominy::DoneClick);
  sizer->Add(bar, 0, wxEXPAND);
  SetSizer(sizer);
  setPageReady(false);
}

bool CalculateAlominy::viewDidLoad() {
  const std::filesystem::path page = worksheet::resourcePath(kAlimonyPageName, "html");
  if (!webViewHtml_ || page.empty()) {
    showAlert(this, std::string(casefile::kAlertTitle),
              webViewHtml_ ? "The alimony calculator page is missing from the program's resources." : kNoWebKitMessage);
    return false;
  }
  pageUrl_ = wxFileSystem::FileNameToURL(wxFileName(page.string()));
  pageRequested_ = true;
  webViewHtml_->LoadURL(pageUrl_);
  return true;
}

void CalculateAlominy::onNavigating(wxWebViewEvent& event) {
  const wxString url = event.GetURL();
  // The view shows the calculator and nothing else: before it asks for the
  // page only the empty start page, afterwards only the page itself.
  if (pageRequested_ ? withoutFragment(url) == pageUrl_ : url == wxWebViewDefaultURLStr) return;
  event.Veto();
  if (opensInBrowser(url))
    openInBrowser(url);
  else if (url != wxWebViewDefaultURLStr)
    wxLogDebug("CalculateAlominy: refused to show %s", url);
}

void CalculateAlominy::onLoaded(wxWebViewEvent& event) {
  // WebKit reports about:blank first; only the page itself counts.
  if (withoutFragment(event.GetURL()) != pageUrl_ || pageUrl_.empty()) return;
  pageLoaded_ = true;
  setPageReady(true);
  if (focusFirstEntryOnLoad_) {
    focusFirstEntryOnLoad_ = false;
    // The script runs once this event is done with: WebKit is still inside its load here.
    CallAfter([this] {
      std::string firstEntry = casefile::alimonyValueExpression(casefile::alimonyKeys().front());
      firstEntry.erase(firstEntry.size() - std::string_view(".value").size());
      focusWebView(webViewHtml_);
      webViewHtml_->RunScript(u8(firstEntry + ".focus();"));
    });
  }
}

void CalculateAlominy::onError(wxWebViewEvent& event) {
  if (withoutFragment(event.GetURL()) != pageUrl_) return;
  wxLogDebug("CalculateAlominy: the page failed to load: %s", event.GetString());
  showAlert(this, std::string(casefile::kAlertTitle), "The alimony calculator page could not be shown.");
}

void CalculateAlominy::setPageReady(bool ready) {
  // Open, Save, Reset and Print act on the page, so they wait for it.
  for (wxButton* button : {openButton_, saveButton_, resetButton_, printButton_}) button->Enable(ready);
}

void CalculateAlominy::showStatus(const std::string& text) {
  status_->SetLabel(u8(text));
  status_->SetToolTip(u8(text));
}

std::string CalculateAlominy::evaluate(const std::string& expression) {
  wxString out;
  if (!webViewHtml_ || !webViewHtml_->RunScript(u8(expression), &out)) return {};
  return out.utf8_string();
}

casefile::AlimonyRecord CalculateAlominy::pageRecord() {
  casefile::AlimonyRecord record;
  for (const casefile::AlimonyKey& key : casefile::alimonyKeys())
    record[std::string(key.key)] = evaluate(casefile::alimonyValueExpression(key));
  return record;
}

bool CalculateAlominy::saveToFolder(const std::filesystem::path& folder) {
  // Until the page is there its fields read empty; saving them would write an empty file.
  if (!pageLoaded_) return false;
  // The name is always the same, so another client's file may be there already.
  const std::filesystem::path target = casefile::alimonyFilePath(folder);
  std::error_code ec;
  if (std::filesystem::exists(target, ec) && !std::filesystem::is_directory(target, ec) &&
      !askToReplaceFile(this, std::string(casefile::kAlimonyFileName), folder.string()))
    return false;
  const casefile::AlimonyRecord record = pageRecord();
  wxLogDebug("Animoly dictionary desc: %s", u8(casefile::writeAlimonyText(record)));
  wxLogDebug("%s", u8(folder.string()));
  if (const io::Status saved = casefile::saveAlimonyFile(folder, record); !saved.ok()) {
    // Nothing said here would lose the calculation without the user knowing.
    showAlert(this, std::string(casefile::kAlertTitle),
              casefile::alimonySaveFailureMessage(folder, saved.description()));
    return false;
  }
  lastFolder_ = folder;
  showStatus("Saved " + target.string());
  return true;
}

bool CalculateAlominy::openFile(const std::filesystem::path& path) {
  if (!pageLoaded_) return false;
  wxLogDebug("%s", u8(path.string()));
  const casefile::AlimonyReadResult read = casefile::readAlimonyFile(path);
  if (!read) {
    // A file of another kind must not wipe what is on the page.
    const casefile::AlimonyAlertText alert = casefile::alimonyReadFailureAlert(read, path);
    showAlert(this, alert.title, alert.message);
    return false;
  }
  wxLogDebug("dic Val = %s", u8(casefile::writeAlimonyText(*read.record)));
  for (const casefile::AlimonyKey& key : casefile::alimonyKeys()) {
    // The text goes in as an escaped string literal; no stored value can run as script.
    const std::string script = casefile::alimonySetValueScript(key, read.record->at(std::string(key.key)));
    if (!webViewHtml_->RunScript(u8(script))) wxLogDebug("CalculateAlominy: cannot set %s", std::string(key.key));
  }
  // The results stay as saved; the page may say so.
  webViewHtml_->RunScript("if (typeof alimonyPageRestored === 'function') alimonyPageRestored();");
  lastFolder_ = path.parent_path();
  showStatus("Opened " + path.string());
  return true;
}

void CalculateAlominy::saveButtonClicked() {
  if (const auto folder = chooseSaveFolder()) saveToFolder(*folder);
}

void CalculateAlominy::openButtonClicked() {
  if (const auto path = chooseFileToOpen()) openFile(*path);
}

void CalculateAlominy::resetClick() {
  if (!webViewHtml_ || pageUrl_.empty()) return;
  // Disabling the focused button would leave the window without the keyboard
  // focus, and its shortcuts dead until a click: the page takes it instead.
  wxWindow* focus = wxWindow::FindFocus();
  const bool focusOnBar =
      focus && (focus == openButton_ || focus == saveButton_ || focus == resetButton_ || focus == printButton_);
  if (focusOnBar) focusWebView(webViewHtml_);
  focusFirstEntryOnLoad_ = focusOnBar;
  pageLoaded_ = false;
  setPageReady(false);
  showStatus("");
  // A fresh load rather than a reload: WebKit may keep typed values across a reload.
  webViewHtml_->LoadURL(pageUrl_);
}

void CalculateAlominy::preparePrint() {
  webViewHtml_->RunScript("if (typeof alimonyPageBeforePrint === 'function') alimonyPageBeforePrint();");
}

void CalculateAlominy::print() {
  if (!webViewHtml_ || !pageLoaded_) return;
  preparePrint();
  showPrintDialog();
}

bool CalculateAlominy::printToPdf(const std::string& pdfPath) {
  if (!webViewHtml_ || !pageLoaded_) return false;
  preparePrint();
  return printWebPageToPdf(webViewHtml_, pdfPath, 15000);
}

void CalculateAlominy::DoneClick() {
  if (onDone) onDone();
}

}  // namespace app
