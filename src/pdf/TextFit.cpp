#include "pdf/TextFit.h"

#include <algorithm>
#include <cmath>

namespace pdf {
namespace {

constexpr wchar_t kEllipsis = L'\u2026';
// Widths are sums of doubles: a line exactly as wide as its box must fit.
constexpr double kSlack = 1e-9;
// A value keeps to one line while that costs it at most this much of its size;
// beyond that it goes over more lines if that lets it stay larger.
constexpr double kOneLineShrink = 0.8;
// Sizes tried for a wrapped value are multiples of this above the minimum.
constexpr double kSizeStep = 0.05;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The value with the widths of all its prefixes, measured once.
class Measured {
 public:
  Measured(std::wstring_view text, std::span<const double> unitWidths) : m_text(text), m_prefix(text.size() + 1, 0) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const double w = i < unitWidths.size() ? unitWidths[i] : 0;
      m_prefix[i + 1] = m_prefix[i] + std::max(w, 0.0);
    }
  }
  std::wstring_view text() const { return m_text; }
  std::size_t size() const { return m_text.size(); }
  double width(std::size_t from, std::size_t to) const { return m_prefix[to] - m_prefix[from]; }
  // The end of the longest run from `from` that is at most `room` wide.
  std::size_t reach(std::size_t from, double room) const {
    const auto past = std::upper_bound(m_prefix.begin() + static_cast<std::ptrdiff_t>(from), m_prefix.end(),
                                       m_prefix[from] + room + kSlack);
    return static_cast<std::size_t>(past - m_prefix.begin()) - 1;
  }

 private:
  std::wstring_view m_text;
  std::vector<double> m_prefix;
};

struct Line {
  std::size_t begin, end;  // the characters shown
  std::size_t next;        // where the following line starts
};

// The line from `from` that fills `room` greedily: it breaks at the last blank
// or after the last hyphen that fits, and inside a word only when no break fits.
Line nextLine(const Measured& m, std::size_t from, double room) {
  const std::wstring_view text = m.text();
  const std::size_t n = text.size();
  std::size_t end = m.reach(from, room);
  if (end >= n) return {from, n, n};
  const auto trimmedEnd = [&](std::size_t e) {
    while (e > from && isBlank(text[e - 1])) --e;
    return e;
  };
  if (isBlank(text[end]) && trimmedEnd(end) > from) {
    std::size_t next = end;
    while (next < n && isBlank(text[next])) ++next;
    return {from, trimmedEnd(end), next};
  }
  for (std::size_t k = end; k > from; --k) {
    if (isBlank(text[k - 1]) && trimmedEnd(k - 1) > from) return {from, trimmedEnd(k - 1), k};
    if (text[k - 1] == L'-' && k - 1 > from) return {from, k, k};
  }
  if (end == from) end = from + 1;  // not even one character fits: show it all the same
  return {from, end, end};
}

// Greedy lines over the whole value; stops once there are more than `maxLines`.
std::vector<Line> wrap(const Measured& m, double room, int maxLines) {
  std::vector<Line> lines;
  std::size_t from = 0;
  while (from < m.size() && static_cast<int>(lines.size()) <= maxLines) {
    lines.push_back(nextLine(m, from, room));
    from = lines.back().next;
  }
  return lines;
}

}  // namespace

int linesThatFit(double height, double size) {
  if (height <= 0 || size <= 0) return 1;
  const double more = std::floor((height - kFitAscent * size) / (kFitLeading * size) + kSlack);
  return 1 + static_cast<int>(std::clamp(more, 0.0, 1000.0));
}

int linesThatFitBelow(double depth, double size) {
  if (depth <= 0 || size <= 0) return 1;
  const double more = std::floor((depth - kFitDescent * size) / (kFitLeading * size) + kSlack);
  return 1 + static_cast<int>(std::clamp(more, 0.0, 1000.0));
}

int linesThatFit(const FitBox& box, double size) {
  return box.depth > 0 ? linesThatFitBelow(box.depth, size) : linesThatFit(box.height, size);
}

FittedText fitText(std::wstring_view text, std::span<const double> unitWidths, double ellipsisWidth, double size,
                   const FitBox& box) {
  const Measured m(text, unitWidths);
  const double total = m.width(0, m.size());
  FittedText out;
  const auto oneLine = [&](double s) {
    out.size = s;
    out.lines = {std::wstring(text)};
    out.widths = {total * s};
    return out;
  };
  const auto lines = [&](double s, const std::vector<Line>& wrapped) {
    out.size = s;
    for (const Line& line : wrapped) {
      out.lines.emplace_back(text.substr(line.begin, line.end - line.begin));
      out.widths.push_back(m.width(line.begin, line.end) * s);
    }
    return out;
  };
  if (box.width <= 0 || total * size <= box.width + kSlack) return oneLine(size);

  const double smallest = std::min(size, kMinimumFitSize);
  // Widths scale linearly with the size; round down so the fit holds.
  const double oneLineSize = std::floor(box.width / total * 100) / 100;
  if (oneLineSize >= std::max(smallest, kOneLineShrink * size)) return oneLine(oneLineSize);

  // The largest size at which the value fits over the lines the box holds.
  const auto wrapsAt = [&](double s) {
    const int allowed = linesThatFit(box, s);
    return allowed > 1 && static_cast<int>(wrap(m, box.width / s, allowed).size()) <= allowed;
  };
  if (wrapsAt(smallest)) {
    // Sizes beyond any a page can show are not searched (a record's size is
    // at most 72; this bounds the search for whatever else comes).
    const double largest = std::min(size, 1000.0);
    long good = 0, bad = static_cast<long>(std::floor((largest - smallest) / kSizeStep)) + 1;
    while (bad - good > 1) {
      const long middle = good + (bad - good) / 2;
      if (wrapsAt(smallest + static_cast<double>(middle) * kSizeStep)) {
        good = middle;
      } else {
        bad = middle;
      }
    }
    const double wrappedSize = std::min(largest, smallest + static_cast<double>(good) * kSizeStep);
    if (oneLineSize >= wrappedSize) return oneLine(oneLineSize);
    return lines(wrappedSize, wrap(m, box.width / wrappedSize, linesThatFit(box, wrappedSize)));
  }
  if (oneLineSize >= smallest) return oneLine(oneLineSize);

  // Too long even at the smallest size: the box is filled and the last line
  // ends in an ellipsis.
  const double room = box.width / smallest;
  const int allowed = linesThatFit(box, smallest);
  std::vector<Line> wrapped = wrap(m, room, allowed);
  if (wrapped.size() > static_cast<std::size_t>(allowed)) wrapped.resize(static_cast<std::size_t>(allowed));
  Line& last = wrapped.back();
  std::size_t end = room > ellipsisWidth ? m.reach(last.begin, room - ellipsisWidth) : last.begin;
  while (end > last.begin && isBlank(text[end - 1])) --end;
  lines(smallest, wrapped);
  out.lines.back() = std::wstring(text.substr(last.begin, end - last.begin)) + kEllipsis;
  out.widths.back() = (m.width(last.begin, end) + ellipsisWidth) * smallest;
  out.cut = true;
  return out;
}

}  // namespace pdf
