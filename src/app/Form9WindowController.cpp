#include "app/Form9WindowController.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace app {

namespace {

// Nebraska is "NB" and Puerto Rico is listed, as on the printed forms this list comes from.
const char* const kStates[] = {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
                               "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
                               "MT", "NB", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
                               "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
const char* const kRelationships[] = {
    "I am the Mother of the minor",      "I am the Father of the minor", "I am the Grandmother of the minor",
    "I am the Grandfather of the minor", "I am the Aunt of the minor",   "I am the Uncle of the minor",
    "I am the Brother of the minor",     "I am the Sister of the minor", "I am Cousin of the minor"};

}  // namespace

Form9WindowController::Form9WindowController(wxWindow* parent)
    : SmallDialog(parent, "Relationship and State", "Form9WindowController") {
  popupCity_ = new wxChoice(this, wxID_ANY);
  popupCity_->SetName("popupCity");
  popupRelationships_ = new wxChoice(this, wxID_ANY);
  popupRelationships_->SetName("popupRelationships");
  auto* grid = new wxFlexGridSizer(2, kGap, kGap);
  grid->Add(new wxStaticText(this, wxID_ANY, "State"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(popupCity_);
  grid->Add(new wxStaticText(this, wxID_ANY, "Relationship"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(popupRelationships_);
  // Done, Enter, Escape and the close box all just end the modal run.
  layOut(this, grid, makeButtons(this, wxID_OK, "Done", "btnDOne", /*cancel=*/false));
  fill();
  place();
}

void Form9WindowController::fill() {
  popupCity_->Clear();
  for (const char* state : kStates) popupCity_->Append(state);
  popupCity_->SetSelection(0);
  popupRelationships_->Clear();
  for (const char* relationship : kRelationships) popupRelationships_->Append(relationship);
  popupRelationships_->SetSelection(0);
}

}  // namespace app
