/*
 * Marks each column flush right unless a cell below the heading row holds something other than
 * digits, spaces and ,.-%$(); empty cells never disqualify one.
 */
#include "Document.h"

#include <algorithm>

namespace document {

std::vector<bool> amountColumns(const Rows& rows) {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  std::vector<bool> right(columns, true);
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty() && rows[r][c].find_first_not_of("0123456789,.-%$() ") != std::string::npos)
        right[c] = false;
  return right;
}

}  // namespace document
