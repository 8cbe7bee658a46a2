#pragma once
// Keeps a page in a web view from opening windows of its own.

class wxWebView;

namespace app {

// Refuses every request of the page for a new window (window.open() and the
// like): the page gets no window (window.open() gives null) and goes on. A
// link meant for a new window is not such a request; it still arrives as
// wxEVT_WEBVIEW_NEWWINDOW.
void refuseNewWindows(wxWebView* view);

}  // namespace app
