#pragma once
// One line of help for every field, button and pop-up of the worksheet form:
// the window shows it as the control's tooltip, the user manual prints the
// same lines in the section that explains the control (the document writer's
// "@fieldhelp SECTION"), and F1 on the control opens the manual there.

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace form {

struct FieldHelp {
  std::string_view label;    // the control as the manual names it
  std::string_view tip;      // what to enter, in one line
  std::string_view section;  // the manual's heading id ("## Title {#id}") that explains it
  // The window names of the controls it covers: a field's name (tf_...), a
  // button's or pop-up's name; the mother's and the father's share a line.
  std::array<std::string_view, 6> controls{};
};

// Every entry, in the form's order.
std::span<const FieldHelp> fieldHelpTable();
// The entry that covers the control with this window name, or null.
const FieldHelp* fieldHelp(std::string_view control);

// Where a section of a document starts, as the document writer records it
// beside the PDF ("NAME.sections": one line per heading, "id<TAB>page<TAB>top"
// with the page counted from 1 and top in points from the top of the page).
struct SectionPlace {
  int page = 1;
  double top = 0;
  bool operator==(const SectionPlace&) const = default;
};
std::map<std::string, SectionPlace, std::less<>> parseSectionIndex(std::string_view text);

// The same index in the document's order with each heading's title and level
// (1 to 3; 2 when the line does not say), for a contents list.
struct SectionEntry {
  std::string id;
  std::string title;
  int level = 2;
  SectionPlace place;
  bool operator==(const SectionEntry&) const = default;
};
std::vector<SectionEntry> parseSectionList(std::string_view text);

}  // namespace form
