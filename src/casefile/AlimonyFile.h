// The alimony calculator's record: 29 texts taken from the alimony page by
// fixed element paths, and the file "Cal-Alominy.cml" that keeps them.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "io/FileIO.h"

namespace casefile {

inline constexpr std::string_view kAlimonyFileName = "Cal-Alominy.cml";

struct AlimonyKey {
  std::string_view key;
  std::string_view table;  // id of the page's table
  int row;
  int cell;
};

// The 29 keys in the order the page is read and filled.
const std::array<AlimonyKey, 29>& alimonyKeys();

// Key -> text. Missing keys read as empty text.
using AlimonyRecord = std::map<std::string, std::string>;

// The page script that yields a key's value, e.g.
// document.getElementById("headertable").rows[0].cells[0].children[0].value
std::string alimonyValueExpression(const AlimonyKey& key);
// The script that puts text into a key's element. The text travels as a
// JavaScript string literal, so no stored value can run as script.
std::string alimonySetValueScript(const AlimonyKey& key, std::string_view text);

// The file's text: one dictionary of the 29 keys, one level, old-style.
std::string writeAlimonyText(const AlimonyRecord& record);

// "<folder>/Cal-Alominy.cml": the chosen path and the name joined with "/".
std::filesystem::path alimonyFilePath(const std::filesystem::path& folder);

// The first key whose text holds a NUL, a carriage return or a line feed:
// characters the page's one-line fields cannot keep (a field drops line breaks,
// and the page hands text back only up to a NUL).
std::optional<std::string_view> alimonyKeyWithUnkeepableText(const AlimonyRecord& record);

// Writes "<folder>/Cal-Alominy.cml" atomically. Choosing a file instead of a
// folder makes the write fail; so does a text that holds a NUL or a line
// break, which is refused before anything is written.
[[nodiscard]] io::Status saveAlimonyFile(const std::filesystem::path& folder, const AlimonyRecord& record);

// Open accepts a path only when splitting the file's name (its last part) at
// every "." gives exactly two parts and the second is "cml". Earlier versions
// split the whole path, so a folder with a dot in its name ("/home/j.smith")
// refused every file; the names they refused are still refused.
bool alimonyOpenPathAccepted(std::string_view path);

enum class AlimonyReadStatus {
  Ok,
  PathNotAccepted,  // the one-dot rule of the file's name
  Unreadable,       // errorDescription says why
  NotPropertyList,  // errorDescription says why
  NotDictionary,
  WorksheetCaseFile,  // a dictionary with the worksheet's marker and no alimony key
  NoAlimonyFields,    // a dictionary with none of the 29 keys
  UnkeepableText,     // a text with a NUL or a line break; errorDescription names its key
};

struct AlimonyReadResult {
  AlimonyReadStatus status = AlimonyReadStatus::Unreadable;
  std::string errorDescription;
  // All 29 keys, each with its stored text or empty, whenever the top level is
  // a dictionary (Ok, WorksheetCaseFile and NoAlimonyFields).
  std::optional<AlimonyRecord> record;
  explicit operator bool() const { return status == AlimonyReadStatus::Ok; }
};

AlimonyReadResult readAlimonyFile(const std::filesystem::path& path);

// Alert texts of the calculator's Save and Open.
std::string alimonySaveFailureMessage(const std::filesystem::path& folder, std::string_view description);
// The title ("TESK Zizo" for a file that cannot be read, "Warning" for the
// wrong kind of file) and the message for a read that is not Ok.
struct AlimonyAlertText {
  std::string title;
  std::string message;
};
AlimonyAlertText alimonyReadFailureAlert(const AlimonyReadResult& result, const std::filesystem::path& path);

}  // namespace casefile
