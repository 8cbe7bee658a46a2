#include "app/WebViewFocus.h"

#include <dlfcn.h>
#include <wx/webview.h>

namespace app {

void focusWebView(wxWebView* view) {
  // Taken from the GTK wxWidgets has already loaded (the build has no GTK headers).
  using GrabFocus = void (*)(void* widget);
  static const auto grabFocus = reinterpret_cast<GrabFocus>(::dlsym(RTLD_DEFAULT, "gtk_widget_grab_focus"));
  void* webKitView = view->GetNativeBackend();
  // wx's own call first, so that wx knows where the focus is meant to be.
  view->SetFocus();
  if (grabFocus && webKitView) grabFocus(webKitView);
}

}  // namespace app
