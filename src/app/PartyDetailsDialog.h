#pragma once
// A party's address, city, state and ZIP code, telephone and e-mail, which the
// worksheets of the guidelines print in their caption.

#include <optional>
#include <string>

#include "form/FormView.h"

class wxWindow;

namespace app {

class PartyDetailsDialog {
 public:
  // The edited details on Done; nothing on Cancel, Escape or the close box.
  static std::optional<form::PartyDetails> run(wxWindow* parent, const std::string& title,
                                               const form::PartyDetails& details);
};

}  // namespace app
