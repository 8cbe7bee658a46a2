#pragma once
// The worksheet window's message bar: the recomputation's warnings and the
// hints about the case, one line each. It holds no control, so it never takes
// the keyboard from the field being typed in, and it hides when empty.

#include <wx/panel.h>

#include <vector>

#include "form/WorksheetHints.h"

class wxBoxSizer;

namespace app {

class NoticeBar : public wxPanel {
 public:
  explicit NoticeBar(wxWindow* parent);

  void setNotices(const std::vector<form::Notice>& notices);
  const std::vector<form::Notice>& notices() const { return notices_; }
  // The text of every line, one per line (tests and screen readers).
  wxString text() const;

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  void wrapLines();

  std::vector<form::Notice> notices_;
  wxBoxSizer* lines_ = nullptr;
};

}  // namespace app
