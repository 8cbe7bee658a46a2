#pragma once
// The alimony calculator's content: the page "TESK_AlimonyCalc.html" in a web
// view, which does all the arithmetic, and the buttons that open, save,
// reset and print it. The page is the only state.

#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "casefile/AlimonyFile.h"

class wxButton;
class wxStaticText;
class wxWebView;
class wxWebViewEvent;

namespace app {

inline const char* const kAlimonyPageName = "TESK_AlimonyCalc";

class CalculateAlominy : public wxPanel {
 public:
  explicit CalculateAlominy(wxWindow* parent);

  // Loads the page from the program's resources; false (and an alert) when
  // the page or the web view is not there.
  bool viewDidLoad();
  // True once the page itself (not about:blank) has finished loading, until a reset.
  bool pageLoaded() const { return pageLoaded_; }
  wxWebView* webViewHtml() const { return webViewHtml_; }

  // The buttons.
  void saveButtonClicked();  // asks for a folder, then saveToFolder
  void openButtonClicked();  // asks for a file, then openFile
  void resetClick();
  void print();
  void DoneClick();

  // Save and Open without their panels. Each tells the user when it fails.
  // Save asks before it replaces a file and refuses a folder that Open would
  // not read the file back from.
  bool saveToFolder(const std::filesystem::path& folder);
  bool openFile(const std::filesystem::path& path);
  // Prints into a PDF file on Letter without the dialog (tests).
  bool printToPdf(const std::string& pdfPath);

  // The 29 texts as the page shows them.
  casefile::AlimonyRecord pageRecord();
  // The text of a script expression in the page; empty when it fails.
  std::string evaluate(const std::string& expression);

  // Done: the owner closes the window.
  std::function<void()> onDone;
  // Where links of the page go (the desktop's browser unless replaced).
  std::function<void(const wxString& url)> openInBrowser;
  // The panels and the print dialog (the desktop's unless replaced). A panel
  // gives the chosen path, or nothing on Cancel.
  std::function<std::optional<std::filesystem::path>()> chooseSaveFolder;
  std::function<std::optional<std::filesystem::path>()> chooseFileToOpen;
  std::function<void()> showPrintDialog;

 private:
  void onNavigating(wxWebViewEvent& event);
  void onLoaded(wxWebViewEvent& event);
  void onError(wxWebViewEvent& event);
  void setPageReady(bool ready);
  void showStatus(const std::string& text);
  // The paper shows each entry in full, wrapped in its box; the page keeps a
  // copy of each entry for it, brought up to date here before printing.
  void preparePrint();

  wxWebView* webViewHtml_ = nullptr;
  wxString pageUrl_;
  bool pageLoaded_ = false;
  bool pageRequested_ = false;
  // After a reset from the buttons the caret goes to the first entry once the
  // fresh page is there.
  bool focusFirstEntryOnLoad_ = false;
  wxButton* openButton_ = nullptr;
  wxButton* saveButton_ = nullptr;
  wxButton* resetButton_ = nullptr;
  wxButton* printButton_ = nullptr;
  wxStaticText* status_ = nullptr;
  // The last folder Save or Open used, offered first next time.
  static std::filesystem::path lastFolder_;
};

}  // namespace app
