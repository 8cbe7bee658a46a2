#include "app/WebHtmWindowViewController.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "app/WebHTMLController.h"
#include "app/WindowGeometry.h"

namespace app {

WebHtmWindowViewController::WebHtmWindowViewController() : wxFrame(nullptr, wxID_ANY, "End-User Agreement") {
  SetName("WebHtmWindowViewController");
  content_ = new WebHTMLController(this);
  auto* close = new wxButton(this, wxID_CLOSE, "&Close");
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(close, 0, wxALL, 8);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(content_, 1, wxEXPAND);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  SetMinSize(wxSize(420, 320));

  // Escape closes, Ctrl+A selects the whole text (Ctrl+C copies, as the text view does itself).
  const int selectAll = wxWindow::NewControlId();
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { content_->myTextView()->SelectAll(); }, selectAll);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
  wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE}, {wxACCEL_CTRL, 'A', selectAll}};
  SetAcceleratorTable(wxAcceleratorTable(2, keys));

  // A page of text at a comfortable width, never beyond the screen.
  placeInWorkArea(this, "agreement", wxSize(720, 820));
  content_->myTextView()->SetFocus();
}

}  // namespace app
