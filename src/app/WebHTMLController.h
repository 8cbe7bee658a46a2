#pragma once
// The agreement window's content: the end-user agreement as styled text built
// from the HTML the program holds, selectable and scrollable.

#include <wx/panel.h>

class wxHtmlWindow;

namespace app {

class WebHTMLController : public wxPanel {
 public:
  explicit WebHTMLController(wxWindow* parent);

  // The text view ("myTextView") that shows the agreement.
  wxHtmlWindow* myTextView() const { return myTextView_; }
  // The agreement as plain text, as a reader of the window sees it.
  wxString text() const;

 private:
  wxHtmlWindow* myTextView_ = nullptr;
};

}  // namespace app
