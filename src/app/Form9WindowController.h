#pragma once
// The relationship and state picker opened by the form's "More..." button.
// Nothing reads its selections yet; it is run as an application-modal window.

#include "app/SmallDialog.h"

class wxChoice;

namespace app {

class Form9WindowController : public SmallDialog {
 public:
  explicit Form9WindowController(wxWindow* parent);

  wxChoice* popupCity() const { return popupCity_; }
  wxChoice* popupRelationships() const { return popupRelationships_; }

 private:
  void fill();

  wxChoice* popupCity_ = nullptr;
  wxChoice* popupRelationships_ = nullptr;
};

}  // namespace app
