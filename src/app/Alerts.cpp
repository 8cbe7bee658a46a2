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
  // The alert's own text is the headline; the detail goes under it, as in the system's alerts.
  wxMessageDialog dialog(parent, wxString::FromUTF8(title), "TESK Zizo", wxOK | wxCENTRE);
  dialog.SetExtendedMessage(wxString::FromUTF8(message));
  dialog.SetOKLabel(wxString::FromUTF8(button));
  dialog.ShowModal();
}

}  // namespace app
