#pragma once
// Breaking running text into lines at the blanks between words, for the pages
// the build writes (help documents, statement forms) in the core fonts.

#include <functional>
#include <string>
#include <vector>

namespace pdf {

// The words of `text` (split at any white space, which collapses to one
// blank) in lines no wider than `limit` by `width`, each line as full as
// that allows. A word wider than `limit` stands alone on its line.
std::vector<std::string> wrapWords(const std::string& text, float limit,
                                   const std::function<float(const std::string& line)>& width);

}  // namespace pdf
