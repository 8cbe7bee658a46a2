#pragma once
// Prints the page of a wxWebView (WebKitGTK) on US Letter. wxWebView's own
// Print() leaves the paper to the desktop's default (often A4) and cannot
// print without its dialog, so WebKit's print operation is used directly.

#include <string>

class wxWebView;

namespace app {

// The print dialog for the page, with Letter chosen until the user picks
// otherwise; the choices are kept for the next print. Falls back to
// wxWebView::Print() where the view is not WebKit's.
void printWebPageWithDialog(wxWebView* view);

// Prints the page into a PDF file on Letter without a dialog and waits up to
// timeoutMs for the file. False when it failed or took too long.
bool printWebPageToPdf(wxWebView* view, const std::string& pdfPath, int timeoutMs);

}  // namespace app
