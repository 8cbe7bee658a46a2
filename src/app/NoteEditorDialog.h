#pragma once
// The note editor: a footnote or comment for one field, Done or Cancel.

#include <optional>
#include <string>

class wxWindow;

namespace app {

class NoteEditorDialog {
 public:
  // The edited text on Done; nothing on Cancel or the close box.
  static std::optional<std::string> run(wxWindow* parent, const std::string& title, const std::string& text);
};

}  // namespace app
