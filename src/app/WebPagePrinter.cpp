#include "app/WebPagePrinter.h"

#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>

namespace app {
namespace {

// wxWebView's GTK backend is WebKit's view; anything else (another backend,
// or none yet) prints through wxWebView::Print().
WebKitWebView* webKitView(wxWebView* view) {
  void* backend = view->GetNativeBackend();
  return backend && WEBKIT_IS_WEB_VIEW(backend) ? WEBKIT_WEB_VIEW(backend) : nullptr;
}

GtkPageSetup* letterPageSetup() {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* letter = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
  gtk_page_setup_set_paper_size_and_default_margins(setup, letter);
  gtk_paper_size_free(letter);
  return setup;
}

// A GObject reference held until it is replaced. The last one is left to the
// process's end: GTK may be gone by the time static objects are destroyed.
class HeldObject {
 public:
  void hold(gpointer object) {
    if (object) g_object_ref(object);
    if (object_) g_object_unref(object_);
    object_ = object;
  }
  gpointer get() const { return object_; }

 private:
  gpointer object_ = nullptr;
};

// The last dialog's choices, and the operation that may still be printing.
HeldObject& keptSettings() {
  static HeldObject held;
  return held;
}
HeldObject& keptPageSetup() {
  static HeldObject held;
  return held;
}
HeldObject& lastOperation() {
  static HeldObject held;
  return held;
}

}  // namespace

void printWebPageWithDialog(wxWebView* view) {
  WebKitWebView* webView = webKitView(view);
  if (!webView) {
    view->Print();
    return;
  }
  WebKitPrintOperation* operation = webkit_print_operation_new(webView);
  if (keptPageSetup().get()) {
    webkit_print_operation_set_page_setup(operation, GTK_PAGE_SETUP(keptPageSetup().get()));
  } else {
    GtkPageSetup* letter = letterPageSetup();
    webkit_print_operation_set_page_setup(operation, letter);
    g_object_unref(letter);
  }
  if (keptSettings().get())
    webkit_print_operation_set_print_settings(operation, GTK_PRINT_SETTINGS(keptSettings().get()));
  wxWindow* top = wxGetTopLevelParent(view);
  GtkWidget* parent = top ? top->GetHandle() : nullptr;
  const WebKitPrintOperationResponse response =
      webkit_print_operation_run_dialog(operation, parent ? GTK_WINDOW(parent) : nullptr);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    keptSettings().hold(webkit_print_operation_get_print_settings(operation));
    keptPageSetup().hold(webkit_print_operation_get_page_setup(operation));
  }
  // Printing goes on after the dialog closes; the operation lives until the next print.
  lastOperation().hold(operation);
  g_object_unref(operation);
}

namespace {
struct PrintWait {
  bool finished = false;
  bool failed = false;
};
void onFinished(WebKitPrintOperation*, gpointer data) { static_cast<PrintWait*>(data)->finished = true; }
void onFailed(WebKitPrintOperation*, GError*, gpointer data) { static_cast<PrintWait*>(data)->failed = true; }
void deleteWait(gpointer data, GClosure*) { delete static_cast<PrintWait*>(data); }
}  // namespace

bool printWebPageToPdf(wxWebView* view, const std::string& pdfPath, int timeoutMs) {
  WebKitWebView* webView = webKitView(view);
  if (!webView) return false;
  gchar* uri = g_filename_to_uri(pdfPath.c_str(), nullptr, nullptr);
  if (!uri) return false;

  WebKitPrintOperation* operation = webkit_print_operation_new(webView);
  GtkPageSetup* letter = letterPageSetup();
  webkit_print_operation_set_page_setup(operation, letter);
  g_object_unref(letter);
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(uri);
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);

  // The state belongs to the operation's signal closures, so a late signal
  // after a timeout never writes into freed memory.
  auto* wait = new PrintWait;
  g_signal_connect_data(operation, "finished", G_CALLBACK(+onFinished), wait, nullptr, GConnectFlags{});
  g_signal_connect_data(operation, "failed", G_CALLBACK(+onFailed), wait, &deleteWait, GConnectFlags{});
  webkit_print_operation_print(operation);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!wait->finished && !wait->failed && std::chrono::steady_clock::now() < deadline) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  const bool printed = wait->finished && !wait->failed;
  g_object_unref(operation);
  return printed;
}

}  // namespace app
