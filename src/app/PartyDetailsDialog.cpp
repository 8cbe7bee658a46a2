/*
 * Builds a modal dialog of four labelled text fields, filled from the given details, and returns
 * their values as a new PartyDetails only when the dialog ends with Done (wxID_OK). SmallDialog
 * supplies the button row, the layout and the placement; the order of entries fixes both the order
 * of the fields on screen and the order of the returned members.
 */
#include "app/PartyDetailsDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

#include "app/SmallDialog.h"

namespace app {

std::optional<form::PartyDetails> PartyDetailsDialog::run(wxWindow* parent, const std::string& title,
                                                          const form::PartyDetails& details) {
  SmallDialog dialog(parent, wxString::FromUTF8(title), "PartyDetails");
  wxSizer* buttons = dialog.makeButtons(&dialog, wxID_OK, "Done");
  struct Entry {
    const char* label;
    const char* name;
    // A reference into `details`, which stays alive for the whole call while the loop copies each
    // value into its field.
    const std::string& text;
  };
  // The names are those of the fields they fill, so tests and the manual's pictures find them.
  const std::array<Entry, 4> entries = {{
      {"&Street address", "address", details.address},
      {"&City, state, ZIP", "city_state_zip", details.cityStateZip},
      {"&Telephone", "telephone", details.telephone},
      {"&E-mail", "email", details.email},
  }};
  // Two columns, label then field; column 1 grows, so the fields take any width the dialog gains.
  auto* grid = new wxFlexGridSizer(2, SmallDialog::kGap, SmallDialog::kGap);
  grid->AddGrowableCol(1);
  std::array<wxTextCtrl*, 4> fields{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    grid->Add(new wxStaticText(&dialog, wxID_ANY, entries[i].label), 0, wxALIGN_CENTER_VERTICAL);
    fields[i] =
        new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(entries[i].text), wxDefaultPosition, wxSize(320, -1));
    fields[i]->SetName(entries[i].name);
    grid->Add(fields[i], 1, wxEXPAND);
  }
  dialog.layOut(&dialog, grid, buttons);
  dialog.place();
  fields[0]->SetFocus();
  // Any other result returns nothing, so edits made before cancelling are dropped.
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const auto text = [&](std::size_t i) { return fields[i]->GetValue().utf8_string(); };
  return form::PartyDetails{text(0), text(1), text(2), text(3)};
}

}  // namespace app
