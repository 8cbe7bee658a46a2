#include "app/PdfFromPageWindowController.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "io/FileIO.h"
#include "pdf/PageSize.h"
#include "app/WindowGeometry.h"

namespace app {

namespace {
constexpr double kScreenDpi = 96.0;
constexpr int kPageBorder = 10;
// A page at screen resolution (816 x 1056) with room for its margins and the scroll bar.
const wxSize kPageWindow(static_cast<int>(pdf::kLetterWidth* kScreenDpi / pdf::kPointsPerInch) + 64,
                         static_cast<int>(pdf::kLetterHeight* kScreenDpi / pdf::kPointsPerInch) + 64);
}  // namespace

PdfFromPageWindowController::PdfFromPageWindowController(const std::string& pdfPath, const wxString& title,
                                                         bool offerSave)
    : wxFrame(nullptr, wxID_ANY, title) {
  SetName("PdfFromPageWindowController");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (offerSave) {
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_SAVE, "Save PDF form...");
    save->SetName("savePdfFile");
    save->SetToolTip("Save a copy of this worksheet (Ctrl+S)");
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { optionToSelectDirectoryPatch(); });
    bar->Add(save, 0, wxALL, 6);
    auto* print = new wxButton(this, wxID_PRINT, "&Print...");
    print->SetName("printPdfFile");
    print->SetToolTip("Print this worksheet as shown (Ctrl+P)");
    print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { printShown(); });
    bar->Add(print, 0, wxTOP | wxBOTTOM | wxRIGHT, 6);
    sizer->Add(bar, 0);
  }
  pdfView_ = new wxScrolledWindow(this, wxID_ANY);
  pdfView_->SetName("pdfView");
  pdfView_->SetBackgroundColour(wxColour(0x80, 0x80, 0x80));
  pdfView_->SetScrollRate(12, 12);
  sizer->Add(pdfView_, 1, wxEXPAND);
  SetSizer(sizer);

  // The window shows the file as it is on disk now.
  pages_.load(pdfPath);
  showPages();
  // As tall as the screen allows.
  placeInWorkArea(this, offerSave ? "worksheet-pdf" : "document", kPageWindow);

  // Escape and Ctrl+W close the window, as in other viewers; the worksheet also saves and prints by key.
  std::vector<wxAcceleratorEntry> keys = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE}, {wxACCEL_CTRL, 'W', wxID_CLOSE}};
  if (offerSave) {
    keys.push_back({wxACCEL_CTRL, 'S', wxID_SAVE});
    keys.push_back({wxACCEL_CTRL, 'P', wxID_PRINT});
  }
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
  Bind(wxEVT_MENU, [this, offerSave](wxCommandEvent& e) {
    if (e.GetId() == wxID_CLOSE)
      Close();
    else if (offerSave && e.GetId() == wxID_SAVE)
      optionToSelectDirectoryPatch();
    else if (offerSave && e.GetId() == wxID_PRINT)
      printShown();
    else
      e.Skip();
  });
  // The pages take the focus, so the keys work at once and the arrows scroll.
  pdfView_->SetFocus();
}

void PdfFromPageWindowController::printShown() {
  if (pages_.empty()) return;
  AppDelegate::shared().printPages(pages_, this);
}

void PdfFromPageWindowController::showPages() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  if (pages_.empty()) {
    // An empty grey window would say nothing; the reason is shown in its place.
    auto* why = new wxStaticText(pdfView_, wxID_ANY,
                                 wxString::FromUTF8("This document could not be shown. " + pages_.loadError()));
    why->SetName("loadError");
    why->SetForegroundColour(*wxWHITE);
    column->Add(why, 0, wxALL, 20);
  }
  int top = 0;
  for (int i = 0; i < pages_.pageCount(); ++i) {
    const wxImage page = pages_.renderPage(i, kScreenDpi);
    pageTops_.push_back(top + kPageBorder);
    if (!page.IsOk()) continue;
    column->Add(new wxStaticBitmap(pdfView_, wxID_ANY, wxBitmap(page)), 0, wxALIGN_CENTER | wxALL, kPageBorder);
    top += page.GetHeight() + 2 * kPageBorder;
  }
  pdfView_->SetSizer(column);
  pdfView_->FitInside();
}

void PdfFromPageWindowController::showPlace(int page, double top) {
  if (page < 1 || page > static_cast<int>(pageTops_.size())) return;
  int rateX = 0, rateY = 0;
  pdfView_->GetScrollPixelsPerUnit(&rateX, &rateY);
  // A little of the page above the heading shows, so the eye finds it.
  const int pixels = pageTops_[static_cast<std::size_t>(page - 1)] +
                     std::max(0, static_cast<int>(top * kScreenDpi / pdf::kPointsPerInch) - 2 * kPageBorder);
  pdfView_->Scroll(-1, rateY > 0 ? pixels / rateY : pixels);
}

int PdfFromPageWindowController::pageAtTop() const {
  int rateX = 0, rateY = 0;
  pdfView_->GetScrollPixelsPerUnit(&rateX, &rateY);
  const int y = pdfView_->GetViewStart().y * rateY;
  int page = 1;
  for (std::size_t i = 0; i < pageTops_.size(); ++i)
    if (pageTops_[i] <= y + kPageBorder) page = static_cast<int>(i) + 1;
  return page;
}

bool PdfFromPageWindowController::savePdfTo(const std::string& target) {
  // Without pages there is nothing to save, and no file's reason to give.
  const io::Status saved =
      pages_.empty() ? io::Status::error(0, std::string()) : io::writeFileAtomically(target, pages_.bytes());
  if (saved.ok())
    showAlert(this, "File saved", "Form was saved successfully!");
  else
    showAlert(this, "Error", withReason("Error saving PDF file!", saved.description()));
  return saved.ok();
}

void PdfFromPageWindowController::optionToSelectDirectoryPatch() {
  wxFileDialog panel(this, kSavePdfTitle, wxEmptyString, kSavePdfName, "PDF files (*.pdf)|*.pdf",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (panel.ShowModal() != wxID_OK) return;
  savePdfTo(panel.GetPath().utf8_string());
}

}  // namespace app
