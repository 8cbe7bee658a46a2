#include "app/WebViewWindows.h"

#include <glib-object.h>
#include <wx/log.h>
#include <wx/webview.h>

namespace app {

namespace {

// WebKitGTK's "create" signal: the view for the new window, or none.
void* noNewView(GObject* /*view*/, gpointer /*navigationAction*/, gpointer /*data*/) {
  wxLogDebug("web view: a page asked for a new window; refused");
  return nullptr;
}

}  // namespace

void refuseNewWindows(wxWebView* view) {
  auto* native = static_cast<GObject*>(view ? view->GetNativeBackend() : nullptr);
  if (native == nullptr || !G_IS_OBJECT(native)) return;
  const guint create = g_signal_lookup("create", G_OBJECT_TYPE(native));
  if (create == 0) return;
  // wxWidgets 3.2 answers "create" with the requesting view itself, to catch
  // the new window's address later; WebKitGTK 2.50 takes that view for a new
  // one and aborts the program on its missing window features. Its handler
  // goes, and the answer is no view at all.
  // (Matching by signal alone finds handlers but disconnects none, so each goes by its id.)
  for (gulong handler;
       (handler = g_signal_handler_find(native, G_SIGNAL_MATCH_ID, create, 0, nullptr, nullptr, nullptr)) != 0;) {
    g_signal_handler_disconnect(native, handler);
  }
  g_signal_connect(native, "create", G_CALLBACK(noNewView), nullptr);
}

}  // namespace app
