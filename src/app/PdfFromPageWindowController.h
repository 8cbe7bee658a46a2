#pragma once
// The worksheet PDF window: shows the file Preview wrote, saves a copy of it
// and prints it. Escape and Ctrl+W close it.

#include <wx/frame.h>

#include <string>
#include <vector>

#include "app/PdfPages.h"

class wxScrolledWindow;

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

 private:
  void showPages();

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
