/*
 * A wxDialog base that builds a button row, stacks it with the content in one column at fixed
 * margins, maps Enter and Escape to button ids, and positions the dialog inside the work area.
 * When place gets no key, it fits the dialog to the sizer that layOut set, so layOut comes first.
 */
#include "app/SmallDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>

#include "app/WindowGeometry.h"

namespace app {

SmallDialog::SmallDialog(wxWindow* parent, const wxString& title, const char* name, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style) {
  SetName(name);
}

wxSizer* SmallDialog::makeButtons(wxWindow* surface, wxWindowID affirmative, const wxString& label, const char* name,
                                  bool cancel) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (cancel) {
    row->Add(new wxButton(surface, wxID_CANCEL, "Cancel"));
    row->AddSpacer(kGap);
    // Spread over the dialog's width when the row is; nothing otherwise.
    row->AddStretchSpacer();
  }
  auto* button = new wxButton(surface, affirmative, label);
  if (*name) button->SetName(name);
  // Being the default button is what lets Enter press it.
  button->SetDefault();
  row->Add(button);
  // Escape cancels when there is a Cancel button; otherwise it presses the affirmative button too.
  mapKeys(affirmative, cancel ? wxID_CANCEL : affirmative);
  return row;
}

void SmallDialog::layOut(wxWindow* surface, wxSizer* content, wxSizer* buttons, ButtonsAt where) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  if (where == ButtonsAt::Top) {
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
    column->Add(content, 1, wxEXPAND | wxALL, kMargin);
  } else {
    column->Add(content, 1, wxEXPAND | wxALL, kMargin);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  }
  // On the dialog itself, the column is the dialog's own sizer. On a panel, the panel takes the
  // column, and the dialog's sizer holds the panel so that it fills the dialog.
  if (surface == this) {
    SetSizer(column);
    return;
  }
  surface->SetSizer(column);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(surface, 1, wxEXPAND);
  SetSizer(outer);
}

void SmallDialog::place(const char* key, wxSize preferred) {
  if (key) {
    placeInWorkArea(this, key, preferred);
    return;
  }
  Fit();
  CentreOnParent();
  // Never partly off the work area, whatever the parent's position.
  const wxRect area = workAreaFor(this);
  const wxRect frame = GetRect();
  // The upper bound never falls below the left edge, so a dialog wider than the area keeps its
  // left edge on the area. Example: an area at x 0 that is 1920 wide, and a 400-wide frame at
  // 1700, give x = 1520.
  const int x = std::clamp(frame.x, area.x, std::max(area.x, area.GetRight() + 1 - frame.width));
  const int y = std::clamp(frame.y, area.y, std::max(area.y, area.GetBottom() + 1 - frame.height));
  // The dialog is moved only when clamping changed its position.
  if (x != frame.x || y != frame.y) Move(x, y);
}

void SmallDialog::mapKeys(wxWindowID enter, wxWindowID escape) {
  SetAffirmativeId(enter);
  SetEscapeId(escape);
}

}  // namespace app
