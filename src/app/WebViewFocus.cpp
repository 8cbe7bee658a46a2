#include "app/WebViewFocus.h"

#include <gtk/gtk.h>
#include <wx/webview.h>

namespace app {

void focusWebView(wxWebView* view) {
  void* backend = view->GetNativeBackend();
  // wx's own call first, so that wx knows where the focus is meant to be.
  view->SetFocus();
  if (backend && GTK_IS_WIDGET(backend)) gtk_widget_grab_focus(GTK_WIDGET(backend));
}

}  // namespace app
