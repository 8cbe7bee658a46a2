#pragma once
// The CUPS-PDF queue the print tests set up (tools/pdf-print-queue.sh). The
// window tests' delegate prints there, never through the print dialog.

namespace guitest {

inline constexpr const char* kPrintQueue = "TeskZizoTestPDF";

}  // namespace guitest
