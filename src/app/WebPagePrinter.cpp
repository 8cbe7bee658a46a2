#include "app/WebPagePrinter.h"

#include <dlfcn.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>

namespace app {
namespace {

// WebKitGTK, GTK and GObject functions, taken from the libraries wxWebView has
// already loaded (the build has none of their headers). All are plain C calls
// on opaque objects.
struct WebKitPrinting {
  void* (*operationNew)(void* webView) = nullptr;
  void (*setPageSetup)(void* operation, void* pageSetup) = nullptr;
  void* (*getPageSetup)(void* operation) = nullptr;
  void (*setPrintSettings)(void* operation, void* settings) = nullptr;
  void* (*getPrintSettings)(void* operation) = nullptr;
  int (*runDialog)(void* operation, void* parentWindow) = nullptr;  // 0: print, 1: cancel
  void (*print)(void* operation) = nullptr;
  void* (*pageSetupNew)() = nullptr;
  void* (*paperSizeNew)(const char* name) = nullptr;
  void (*paperSizeFree)(void* paper) = nullptr;
  void (*setPaperSizeAndDefaultMargins)(void* pageSetup, void* paper) = nullptr;
  void* (*printSettingsNew)() = nullptr;
  void (*printSettingsSet)(void* settings, const char* key, const char* value) = nullptr;
  void (*printSettingsSetPrinter)(void* settings, const char* printer) = nullptr;
  char* (*filenameToUri)(const char* filename, const char* hostname, void** error) = nullptr;
  void (*gFree)(void* memory) = nullptr;
  unsigned long (*signalConnectData)(void* instance, const char* signal, void* handler, void* data,
                                     void (*destroyData)(void* data, void* closure), int flags) = nullptr;
  void* (*objectRef)(void* object) = nullptr;
  void (*objectUnref)(void* object) = nullptr;

  bool complete = false;
};

template <typename F>
bool find(F& function, const char* name) {
  function = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
  if (!function) wxLogDebug("WebPagePrinter: %s not found", name);
  return function != nullptr;
}

const WebKitPrinting& webKit() {
  static const WebKitPrinting functions = [] {
    WebKitPrinting f;
    f.complete =
        find(f.operationNew, "webkit_print_operation_new") &
        find(f.setPageSetup, "webkit_print_operation_set_page_setup") &
        find(f.getPageSetup, "webkit_print_operation_get_page_setup") &
        find(f.setPrintSettings, "webkit_print_operation_set_print_settings") &
        find(f.getPrintSettings, "webkit_print_operation_get_print_settings") &
        find(f.runDialog, "webkit_print_operation_run_dialog") & find(f.print, "webkit_print_operation_print") &
        find(f.pageSetupNew, "gtk_page_setup_new") & find(f.paperSizeNew, "gtk_paper_size_new") &
        find(f.paperSizeFree, "gtk_paper_size_free") &
        find(f.setPaperSizeAndDefaultMargins, "gtk_page_setup_set_paper_size_and_default_margins") &
        find(f.printSettingsNew, "gtk_print_settings_new") & find(f.printSettingsSet, "gtk_print_settings_set") &
        find(f.printSettingsSetPrinter, "gtk_print_settings_set_printer") & find(f.filenameToUri, "g_filename_to_uri") &
        find(f.gFree, "g_free") & find(f.signalConnectData, "g_signal_connect_data") &
        find(f.objectRef, "g_object_ref") & find(f.objectUnref, "g_object_unref");
    return f;
  }();
  return functions;
}

void* letterPageSetup(const WebKitPrinting& f) {
  void* setup = f.pageSetupNew();
  void* letter = f.paperSizeNew("na_letter");
  f.setPaperSizeAndDefaultMargins(setup, letter);
  f.paperSizeFree(letter);
  return setup;
}

// A GObject reference held until it is replaced. The last one is left to the
// process's end: GTK may be gone by the time static objects are destroyed.
class HeldObject {
 public:
  void hold(void* object) {
    const WebKitPrinting& f = webKit();
    if (object) f.objectRef(object);
    if (object_) f.objectUnref(object_);
    object_ = object;
  }
  void* get() const { return object_; }

 private:
  void* object_ = nullptr;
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
  const WebKitPrinting& f = webKit();
  void* webView = view->GetNativeBackend();
  if (!f.complete || !webView) {
    view->Print();
    return;
  }
  void* operation = f.operationNew(webView);
  if (keptPageSetup().get()) {
    f.setPageSetup(operation, keptPageSetup().get());
  } else {
    void* letter = letterPageSetup(f);
    f.setPageSetup(operation, letter);
    f.objectUnref(letter);
  }
  if (keptSettings().get()) f.setPrintSettings(operation, keptSettings().get());
  wxWindow* top = wxGetTopLevelParent(view);
  const int response = f.runDialog(operation, top ? top->GetHandle() : nullptr);
  if (response == 0) {
    keptSettings().hold(f.getPrintSettings(operation));
    keptPageSetup().hold(f.getPageSetup(operation));
  }
  // Printing goes on after the dialog closes; the operation lives until the next print.
  lastOperation().hold(operation);
  f.objectUnref(operation);
}

namespace {
struct PrintWait {
  bool finished = false;
  bool failed = false;
};
void onFinished(void*, void* data) { static_cast<PrintWait*>(data)->finished = true; }
void onFailed(void*, void*, void* data) { static_cast<PrintWait*>(data)->failed = true; }
void deleteWait(void* data, void*) { delete static_cast<PrintWait*>(data); }
}  // namespace

bool printWebPageToPdf(wxWebView* view, const std::string& pdfPath, int timeoutMs) {
  const WebKitPrinting& f = webKit();
  void* webView = view->GetNativeBackend();
  if (!f.complete || !webView) return false;
  char* uri = f.filenameToUri(pdfPath.c_str(), nullptr, nullptr);
  if (!uri) return false;

  void* operation = f.operationNew(webView);
  void* letter = letterPageSetup(f);
  f.setPageSetup(operation, letter);
  f.objectUnref(letter);
  void* settings = f.printSettingsNew();
  f.printSettingsSetPrinter(settings, "Print to File");
  f.printSettingsSet(settings, "output-uri", uri);
  f.printSettingsSet(settings, "output-file-format", "pdf");
  f.gFree(uri);
  f.setPrintSettings(operation, settings);
  f.objectUnref(settings);

  // The state belongs to the operation's signal closures, so a late signal
  // after a timeout never writes into freed memory.
  auto* wait = new PrintWait;
  f.signalConnectData(operation, "finished", reinterpret_cast<void*>(&onFinished), wait, nullptr, 0);
  f.signalConnectData(operation, "failed", reinterpret_cast<void*>(&onFailed), wait, &deleteWait, 0);
  f.print(operation);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!wait->finished && !wait->failed && std::chrono::steady_clock::now() < deadline) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  const bool printed = wait->finished && !wait->failed;
  f.objectUnref(operation);
  return printed;
}

}  // namespace app
