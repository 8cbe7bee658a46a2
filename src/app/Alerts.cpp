#include "Alerts.h"

#include <wx/msgdlg.h>

namespace app {
namespace {
AlertHandler& handler() {
  static AlertHandler h;
  return h;
}
}  // namespace

void setAlertHandler(AlertHandler h) { handler() = std::move(h); }

void showAlert(wxWindow* parent, const std::string& title, const std::string& message, const std::string& button) {
  if (handler()) {
    handler()(title, message, button);
    return;
  }
  wxMessageDialog dialog(parent, wxString::FromUTF8(message), wxString::FromUTF8(title), wxOK | wxCENTRE);
  dialog.SetOKLabel(wxString::FromUTF8(button));
  dialog.ShowModal();
}

}  // namespace app
