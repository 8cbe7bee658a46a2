/*
 * Shows a PDF as a column of page images in a scrolled window, in one of two modes chosen by
 * offerSave: a worksheet with Save and Print, or a read-only document with a find bar and, when a
 * ".sections" file lies beside it, a contents list. The constructor loads the file into pages_
 * once, then showPages renders every page and records each page's image, bitmap and top offset.
 * findAgain, highlight, showPlace and pageAtTop all index those parallel vectors. Keys go through
 * an accelerator table to menu ids that one handler routes by mode.
 */
#include "app/PdfFromPageWindowController.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "io/FileIO.h"
#include "pdf/PageSize.h"
#include "app/WindowGeometry.h"

namespace app {

namespace {
// kScreenDpi / pdf::kPointsPerInch is the factor from PDF points to the pixels of the rendered
// pages, used for layout, highlighting and scrolling alike.
constexpr double kScreenDpi = 96.0;
// Margin in pixels around each page bitmap; a page takes its height plus twice this in the column,
// which showPages, showPlace and pageAtTop all assume.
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
  // The worksheet's button row; the same Save and Print handlers are also reached by Ctrl+S and
  // Ctrl+P below.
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
  // Only documents get a find bar; for the worksheet findBar_ stays null, and showFindBar and
  // findAgain return at once on null.
  if (!offerSave) {
    buildFindBar();
    sizer->Add(findBar_, 0, wxEXPAND);
  }
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  pdfView_ = new wxScrolledWindow(this, wxID_ANY);
  pdfView_->SetName("pdfView");
  pdfView_->SetBackgroundColour(wxColour(0x80, 0x80, 0x80));
  pdfView_->SetScrollRate(12, 12);
  // A document whose writer recorded its sections gets a contents list.
  std::vector<form::SectionEntry> sections;
  // The index has the PDF's name with ".sections" in place of its extension; if it is missing or
  // cannot be read, sections stays empty and no list is built.
  if (!offerSave) {
    std::filesystem::path index(pdfPath);
    index.replace_extension(".sections");
    if (const io::ReadFileResult text = io::readWholeFile(index, 1 << 20); text)
      sections = form::parseSectionList(*text.contents);
  }
  // contents_ is created only here and stays null otherwise, which the window size below checks.
  if (!sections.empty()) {
    buildContents(sections);
    body->Add(contents_, 0, wxEXPAND);
  }
  body->Add(pdfView_, 1, wxEXPAND);
  sizer->Add(body, 1, wxEXPAND);
  SetSizer(sizer);

  // The window shows the file as it is on disk now.
  pages_.load(pdfPath);
  // Must follow load, since it reads the page count and renders from the bytes pages_ holds.
  showPages();
  // As tall as the screen allows, the contents beside the page.
  placeInWorkArea(this, offerSave ? "worksheet-pdf" : "document",
                  kPageWindow + wxSize(contents_ ? contents_->GetMinSize().x : 0, 0));

  // Escape and Ctrl+W close the window, as in other viewers; the worksheet also saves and prints by key.
  // A document finds text as a browser does: Ctrl+F, then F3 or Ctrl+G for
  // the next place and with Shift for the previous one.
  std::vector<wxAcceleratorEntry> keys = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE}, {wxACCEL_CTRL, 'W', wxID_CLOSE}};
  // Save and Print keys only for the worksheet, find keys only for documents, matching the ids the
  // menu handler below lets through in each mode.
  if (offerSave) {
    keys.push_back({wxACCEL_CTRL, 'S', wxID_SAVE});
    keys.push_back({wxACCEL_CTRL, 'P', wxID_PRINT});
  } else {
    keys.push_back({wxACCEL_CTRL, 'F', wxID_FIND});
    keys.push_back({wxACCEL_NORMAL, WXK_F3, wxID_FORWARD});
    keys.push_back({wxACCEL_CTRL, 'G', wxID_FORWARD});
    keys.push_back({wxACCEL_SHIFT, WXK_F3, wxID_BACKWARD});
    keys.push_back({wxACCEL_CTRL | wxACCEL_SHIFT, 'G', wxID_BACKWARD});
  }
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
  // offerSave is captured so each id acts only in its mode; any other id is skipped on to the
  // default handling.
  Bind(wxEVT_MENU, [this, offerSave](wxCommandEvent& e) {
    if (e.GetId() == wxID_CLOSE)
      Close();
    else if (offerSave && e.GetId() == wxID_SAVE)
      optionToSelectDirectoryPatch();
    else if (offerSave && e.GetId() == wxID_PRINT)
      printShown();
    else if (!offerSave && e.GetId() == wxID_FIND)
      showFindBar();
    else if (!offerSave && (e.GetId() == wxID_FORWARD || e.GetId() == wxID_BACKWARD))
      findAgain(e.GetId() == wxID_FORWARD);
    else
      e.Skip();
  });
  // Escape in the search puts the search away; elsewhere it closes the window.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    // The focus test means Escape pressed in the page view still closes the window even while the
    // bar is open.
    if (e.GetKeyCode() == WXK_ESCAPE && findBar_ && findBar_->IsShown() && findBar_->IsDescendant(FindFocus())) {
      findBar_->Hide();
      Layout();
      // The focus goes back to the pages so the scrolling and find keys keep working once the bar
      // is hidden.
      pdfView_->SetFocus();
      return;
    }
    e.Skip();
  });
  // The pages take the focus, so the keys work at once and the arrows scroll.
  pdfView_->SetFocus();
}

// The bar starts hidden and is shown by showFindBar; wxTE_PROCESS_ENTER makes Enter in the field
// raise wxEVT_TEXT_ENTER.
void PdfFromPageWindowController::buildFindBar() {
  findBar_ = new wxPanel(this, wxID_ANY);
  findBar_->SetName("findBar");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  findText_ = new wxTextCtrl(findBar_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
  findText_->SetName("findText");
  findText_->SetHint("Find in this document");
  auto* previous = new wxButton(findBar_, wxID_ANY, "&Previous");
  previous->SetName("findPrevious");
  previous->SetToolTip("The place before (Shift+F3)");
  auto* next = new wxButton(findBar_, wxID_ANY, "&Next");
  next->SetName("findNext");
  next->SetToolTip("The next place (F3 or Enter)");
  findStatus_ = new wxStaticText(findBar_, wxID_ANY, wxEmptyString);
  findStatus_->SetName("findStatus");
  row->Add(new wxStaticText(findBar_, wxID_ANY, "&Find:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
  row->Add(findText_, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 4);
  row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  row->Add(findStatus_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
  findBar_->SetSizer(row);
  findBar_->Hide();
  // Enter finds the next place, Shift+Enter the one before.
  findText_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { findAgain(!wxGetKeyState(WXK_SHIFT)); });
  previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { findAgain(false); });
  next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { findAgain(true); });
}

// A copy is kept because the list's selection index is mapped back into sections_ for the page and
// offset to scroll to.
void PdfFromPageWindowController::buildContents(const std::vector<form::SectionEntry>& sections) {
  sections_ = sections;
  // Each title is indented three spaces per level below 1: level 1 none, level 3 six spaces;
  // levels under 1 are treated as 1.
  wxArrayString titles;
  // Sections under their chapter, indented as in the manual.
  for (const form::SectionEntry& s : sections_)
    titles.Add(wxString(' ', static_cast<size_t>(std::max(0, s.level - 1) * 3)) + wxString::FromUTF8(s.title));
  contents_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(260, -1), titles, wxLB_SINGLE);
  contents_->SetName("contents");
  contents_->SetToolTip("The manual's sections: choose one to go there");
  contents_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    const int i = e.GetSelection();
    // Guards the -1 a list box can report when no item is selected.
    if (i >= 0 && i < static_cast<int>(sections_.size()))
      showPlace(sections_[static_cast<std::size_t>(i)].place.page, sections_[static_cast<std::size_t>(i)].place.top);
  });
}

// Layout runs only when the bar was hidden, since showing it changes the frame's layout; the text
// is selected so typing replaces the last search.
void PdfFromPageWindowController::showFindBar() {
  if (!findBar_) return;
  if (!findBar_->IsShown()) {
    findBar_->Show();
    Layout();
  }
  findText_->SetFocus();
  findText_->SelectAll();
}

void PdfFromPageWindowController::findAgain(bool forward) {
  if (!findBar_) return;
  const std::string text = findText_->GetValue().utf8_string();
  // With no bar shown or no text, the call only opens the bar, so F3 before any search behaves
  // like Ctrl+F.
  if (!findBar_->IsShown() || text.empty()) {
    showFindBar();
    return;
  }
  // The pages are searched again only when the text changed; otherwise the stored matches are
  // stepped through.
  if (text != matchesOf_) {
    matches_ = pages_.find(text);
    matchesOf_ = text;
    // The first place is the first one from the page shown down.
    const int page = pageAtTop() - 1;
    // Example: matches on pages 0, 2 and 5 with page 3 at the top (page 2) give 1 here backward,
    // stepped to match 0, and 0 forward, stepped to match 1.
    currentMatch_ = -1;
    for (std::size_t i = 0; i < matches_.size() && currentMatch_ < 0; ++i)
      if (matches_[i].page >= page) currentMatch_ = static_cast<int>(i) - (forward ? 1 : 0);
    // When no match lies on or after the shown page, forward keeps -1 and steps to match 0, while
    // backward is set to 0 so the step wraps to the last match.
    if (currentMatch_ < 0 && !forward) currentMatch_ = 0;
  }
  // An empty result clears any earlier mark; the text stays in matchesOf_, so pressing F3 again
  // with it does not search again.
  if (matches_.empty()) {
    highlight(-1);
    findStatus_->SetLabel(wxString::FromUTF8("Not found"));
    findBar_->Layout();
    return;
  }
  const int count = static_cast<int>(matches_.size());
  // Past the last place the search goes round to the first, as a browser's does.
  currentMatch_ = ((forward ? currentMatch_ + 1 : currentMatch_ - 1) % count + count) % count;
  highlight(currentMatch_);
  // The bar is laid out again because the status text's width changes.
  findStatus_->SetLabel(wxString::Format("%d of %d", currentMatch_ + 1, count));
  findBar_->Layout();
}

// Only one page is marked at a time: the page marked before first gets its plain image back from
// pageImages_, and the new mark is drawn on a copy, so the stored images stay unmarked.
void PdfFromPageWindowController::highlight(int index) {
  // Match boxes are in PDF points; this turns them into pixels of the images showPages rendered.
  const double scale = kScreenDpi / pdf::kPointsPerInch;
  if (highlightedPage_ >= 0 && highlightedPage_ < static_cast<int>(pageBitmaps_.size()) &&
      pageBitmaps_[static_cast<std::size_t>(highlightedPage_)])
    pageBitmaps_[static_cast<std::size_t>(highlightedPage_)]->SetBitmap(
        wxBitmap(pageImages_[static_cast<std::size_t>(highlightedPage_)]));
  highlightedPage_ = -1;
  if (index < 0 || index >= static_cast<int>(matches_.size())) return;
  const PdfPages::Match& m = matches_[static_cast<std::size_t>(index)];
  if (m.page < 0 || m.page >= static_cast<int>(pageBitmaps_.size()) || !pageBitmaps_[static_cast<std::size_t>(m.page)])
    return;
  wxImage marked = pageImages_[static_cast<std::size_t>(m.page)].Copy();
  // The found words under a yellow marker, still readable through it.
  const int x0 = std::max(0, static_cast<int>(m.x * scale) - 1);
  const int y0 = std::max(0, static_cast<int>(m.y * scale) - 1);
  const int x1 = std::min(marked.GetWidth(), static_cast<int>((m.x + m.width) * scale) + 2);
  const int y1 = std::min(marked.GetHeight(), static_cast<int>((m.y + m.height) * scale) + 2);
  // Each pixel is averaged with red 0xFF, green 0xE0, blue 0: white becomes (0xFF, 0xEF, 0x7F) and
  // black (0x7F, 0x70, 0).
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      marked.SetRGB(x, y, static_cast<unsigned char>((marked.GetRed(x, y) + 0xFF) / 2),
                    static_cast<unsigned char>((marked.GetGreen(x, y) + 0xE0) / 2),
                    static_cast<unsigned char>(marked.GetBlue(x, y) / 2));
  pageBitmaps_[static_cast<std::size_t>(m.page)]->SetBitmap(wxBitmap(marked));
  // Remembered so the next call can restore this page; the scroll below adds one because showPlace
  // counts pages from 1.
  highlightedPage_ = m.page;
  // A few lines above the place stay in view.
  showPlace(m.page + 1, std::max(0.0, m.y - 36));
}

// Nothing is printed when the load failed.
void PdfFromPageWindowController::printShown() {
  if (pages_.empty()) return;
  AppDelegate::shared().printPages(pages_, this);
}

// Builds the column once: pageTops_, pageImages_ and pageBitmaps_ get one entry per page, in
// order, even for a page that fails to render (its bitmap null, skipped by highlight), so an index
// from 0 means the same page in all three.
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
  // top advances by each rendered page's height plus both borders; two 1056-pixel pages give tops
  // 10 and 1086, and a page that fails adds nothing.
  int top = 0;
  for (int i = 0; i < pages_.pageCount(); ++i) {
    const wxImage page = pages_.renderPage(i, kScreenDpi);
    pageTops_.push_back(top + kPageBorder);
    pageImages_.push_back(page);
    pageBitmaps_.push_back(nullptr);
    if (!page.IsOk()) continue;
    pageBitmaps_.back() = new wxStaticBitmap(pdfView_, wxID_ANY, wxBitmap(page));
    column->Add(pageBitmaps_.back(), 0, wxALIGN_CENTER | wxALL, kPageBorder);
    top += page.GetHeight() + 2 * kPageBorder;
  }
  pdfView_->SetSizer(column);
  // FitInside sets the scrollable area to the column's size so every page can be reached.
  pdfView_->FitInside();
}

// Pages out of range are ignored. Scroll takes scroll units, so the pixel target is divided by the
// rate set in the constructor; page 2 at 1086 pixels with top 0 gives 1086 / 12 = unit 90.
void PdfFromPageWindowController::showPlace(int page, double top) {
  if (page < 1 || page > static_cast<int>(pageTops_.size())) return;
  int rateX = 0, rateY = 0;
  pdfView_->GetScrollPixelsPerUnit(&rateX, &rateY);
  // A little of the page above the heading shows, so the eye finds it.
  const int pixels = pageTops_[static_cast<std::size_t>(page - 1)] +
                     std::max(0, static_cast<int>(top * kScreenDpi / pdf::kPointsPerInch) - 2 * kPageBorder);
  pdfView_->Scroll(-1, rateY > 0 ? pixels / rateY : pixels);
}

// The last page whose top is within one border below the view's top pixel; a view above every
// page's top still answers 1.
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
  // The alert is shown in both cases; the return value lets a caller without the dialog check the
  // result.
  if (saved.ok())
    showAlert(this, "File saved", "Form was saved successfully!");
  else
    showAlert(this, "Error", withReason("Error saving PDF file!", saved.description()));
  return saved.ok();
}

// wxFD_OVERWRITE_PROMPT makes the dialog ask before replacing a file; Cancel saves nothing.
void PdfFromPageWindowController::optionToSelectDirectoryPatch() {
  wxFileDialog panel(this, kSavePdfTitle, wxEmptyString, kSavePdfName, "PDF files (*.pdf)|*.pdf",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (panel.ShowModal() != wxID_OK) return;
  savePdfTo(panel.GetPath().utf8_string());
}

}  // namespace app
