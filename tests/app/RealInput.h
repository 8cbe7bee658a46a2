// For tests that press real keys and click through the X server.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>

namespace guitest {

// Lets the X server deliver what the simulator sent and the program handle it.
inline void pump(int rounds = 20) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// A real click in the middle of the window.
inline void click(wxUIActionSimulator& sim, wxWindow* w) {
  const wxRect r = w->GetScreenRect();
  sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
  pump(5);
  sim.MouseClick();
  pump();
}

// Once a modal dialog of the program is up (looked for at each idle time,
// for about ten seconds): runs `inspect` on it, then closes it with `answer`.
inline void whenModalOpens(std::function<void(wxDialog&)> inspect, int answer = wxID_CANCEL, int triesLeft = 1000) {
  wxTheApp->CallAfter([inspect = std::move(inspect), answer, triesLeft]() mutable {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) {
        pump(10);
        inspect(*dialog);
        dialog->EndModal(answer);
        return;
      }
    if (triesLeft <= 0) return;
    wxMilliSleep(10);
    whenModalOpens(std::move(inspect), answer, triesLeft - 1);
  });
}

}  // namespace guitest
