#include "app/WebHTMLController.h"

#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "app/EndUserAgreement.h"

namespace app {

WebHTMLController::WebHTMLController(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetName("WebHTMLController");
  myTextView_ = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
  myTextView_->SetName("myTextView");
  myTextView_->SetBorders(16);
  // The document is ours and has no links or images to fetch: no base address.
  myTextView_->SetPage(wxString::FromUTF8(endUserAgreementHtml()));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(myTextView_, 1, wxEXPAND);
  SetSizer(sizer);
}

wxString WebHTMLController::text() const { return myTextView_->ToText(); }

}  // namespace app
