#pragma once
// The worksheet window's message bar: the recomputation's warnings and the
// hints about the case. It holds no control, so it never takes the keyboard
// from the field being typed in, and it hides when empty. It is never more
// than two lines high, so the form above keeps its room on a small screen: a
// line too long ends in "…", and what does not fit is one click away
// ("3 more…"), in a panel that shows every message whole.

#include <wx/panel.h>

#include <vector>

#include "form/WorksheetHints.h"

class wxBoxSizer;
class wxStaticText;

namespace app {

class NoticeBar : public wxPanel {
 public:
  // The lines the bar shows at most.
  static constexpr std::size_t kShownLines = 2;

  explicit NoticeBar(wxWindow* parent);

  void setNotices(const std::vector<form::Notice>& notices);
  const std::vector<form::Notice>& notices() const { return notices_; }
  // The text of every message, one per line (tests and screen readers).
  wxString text() const;
  // What the link says ("3 more…"), empty when everything is in view.
  wxString moreText() const;
  // The panel with every message whole, as the link's click shows it.
  void showAll();

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  void fitLines();

  std::vector<form::Notice> notices_;
  std::vector<wxStaticText*> lines_;
  wxStaticText* more_ = nullptr;
  wxWindow* all_ = nullptr;  // the last panel of every message
};

}  // namespace app
