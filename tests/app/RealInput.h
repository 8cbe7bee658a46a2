// For tests that press real keys and click through the X server.
#pragma once

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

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

}  // namespace guitest
