#pragma once
// Gives the keyboard focus to a wxWebView's page. On GTK, wxWebView's own
// SetFocus() focuses the scrolled window around WebKit's view, so the page
// never learns it has the focus and typed keys go nowhere.

class wxWebView;

namespace app {

void focusWebView(wxWebView* view);

}  // namespace app
