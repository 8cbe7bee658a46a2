#pragma once
// A drawing surface that records each call as a line of text, for checking
// what a layout record asks of the PDF library.

#include <cstdio>
#include <string>
#include <vector>

#include "pdf/PdfSurface.h"
#include "pdf/TextCodec.h"

namespace testsupport {

class RecordingSurface : public pdf::PdfSurface {
 public:
  // Every character is `charWidth` em wide, so widths are easy to predict.
  static constexpr double kCharWidth = 0.5;

  void addPage() override { calls.push_back("addPage"); }
  void line(double x1, double y1, double x2, double y2) override {
    calls.push_back("line " + n(x1) + " " + n(y1) + " " + n(x2) + " " + n(y2));
  }
  void rect(double x, double y, double w, double h) override {
    calls.push_back("rect " + n(x) + " " + n(y) + " " + n(w) + " " + n(h));
  }
  void setFont(std::wstring_view family, pdf::FontStyle style, double size) override {
    bold = style == pdf::FontStyle::Bold;
    this->size = size;
    calls.push_back("font " + pdf::toUtf8(family) + (bold ? " bold " : " regular ") + n(size));
  }
  double stringWidth(std::wstring_view text) override { return static_cast<double>(text.size()) * kCharWidth * size; }
  void text(double x, double y, std::wstring_view text) override {
    calls.push_back("text " + n(x) + " " + n(y) + " [" + pdf::toUtf8(text) + "]");
  }
  void moveTo(double x, double y) override { calls.push_back("moveTo " + n(x) + " " + n(y)); }
  void multiCellJustified(double w, double h, std::wstring_view text) override {
    calls.push_back("multiCell " + n(w) + " " + n(h) + " [" + pdf::toUtf8(text) + "]");
  }
  io::Status saveAsFile(const std::string&) override { return io::Status(); }

  std::vector<std::string> calls;
  bool bold = false;
  double size = 0;

 private:
  static std::string n(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }
};

}  // namespace testsupport
