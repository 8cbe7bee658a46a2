#include "pdf/WordWrap.h"

#include <sstream>

namespace pdf {

std::vector<std::string> wrapWords(const std::string& text, float limit,
                                   const std::function<float(const std::string& line)>& width) {
  std::istringstream words(text);
  std::vector<std::string> lines;
  std::string line;
  for (std::string word; words >> word;) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(candidate) > limit) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace pdf
