#pragma once
// The worksheet PDF window: shows the file Preview wrote, saves a copy of it
// and prints it. Escape and Ctrl+W close it. The program's documents are shown
// in it too, read-only, with a search (Ctrl+F) and, beside a document whose
// writer recorded its sections, a contents list.

#include <wx/frame.h>

#include <string>
#include <vector>

#include "app/PdfPages.h"
#include "form/FieldHelp.h"

class wxListBox;
class wxPanel;
class wxScrolledWindow;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

namespace app {

inline const char* const kSavePdfTitle = "Save PDF form";
inline const char* const kSavePdfName = "TESKCalc.pdf";

class PdfFromPageWindowController : public wxFrame {
 public:
  // `offerSave` adds the "Save PDF form..." and "Print..." buttons (the worksheet); documents are read-only.
  PdfFromPageWindowController(const std::string& pdfPath, const wxString& title = "Worksheet", bool offerSave = true);

  const PdfPages& pages() const { return pages_; }
  // Writes the shown document to `target` and reports the result in an alert.
  bool savePdfTo(const std::string& target);
  // The save panel, then savePdfTo.
  void optionToSelectDirectoryPatch();
  // Prints the pages as the window shows them, through the print dialog.
  void printShown();
  // Scrolls so that the place `top` points below the top of page `page`
  // (counted from 1) is at the top of the window.
  void showPlace(int page, double top);
  // The page (from 1) at the top of the window.
  int pageAtTop() const;

  // The search: shows its bar with the keyboard in it; then the next (or the
  // previous) place of the text typed there, highlighted and scrolled to.
  void showFindBar();
  void findAgain(bool forward);

 private:
  void showPages();
  void buildFindBar();
  void buildContents(const std::vector<form::SectionEntry>& sections);
  // Marks match `index` on its page, the page shown as it was before.
  void highlight(int index);

  wxPanel* findBar_ = nullptr;
  wxTextCtrl* findText_ = nullptr;
  wxStaticText* findStatus_ = nullptr;
  wxListBox* contents_ = nullptr;
  std::vector<form::SectionEntry> sections_;
  std::vector<PdfPages::Match> matches_;
  std::string matchesOf_;  // the text matches_ were found for
  int currentMatch_ = -1;
  int highlightedPage_ = -1;
  std::vector<wxImage> pageImages_;
  std::vector<wxStaticBitmap*> pageBitmaps_;

  PdfPages pages_;
  std::vector<int> pageTops_;  // where each page starts in the scrolled view, in pixels
  wxScrolledWindow* pdfView_ = nullptr;
};

// The read-only viewer of the documents that come with the program.
class DisplayPdfWindowController : public PdfFromPageWindowController {
 public:
  DisplayPdfWindowController(const std::string& pdfPath, const wxString& title)
      : PdfFromPageWindowController(pdfPath, title, false) {
    SetName("DisplayPdfWindowController");
  }
};

}  // namespace app
