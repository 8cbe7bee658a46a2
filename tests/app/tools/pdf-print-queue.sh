#!/usr/bin/env bash
# Starts CUPS (if it is not running) and makes sure a CUPS-PDF queue exists,
# so the window tests can print without a dialog and read what was printed.
# Prints the folder the queue writes into. Needs root (it administers CUPS).
set -euo pipefail
queue=${1:-TeskZizoTestPDF}
[[ $(id -u) -eq 0 ]] || { echo "needs root" >&2; exit 77; }
command -v cupsd >/dev/null || { echo "cups is not installed" >&2; exit 77; }
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd || { echo "cupsd did not start" >&2; exit 77; }
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
  lpstat -r 2>/dev/null | grep -q "is running" || { echo "cupsd is not answering" >&2; exit 77; }
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  # PDF 1.5 and poppler's pdftops keep the job's text as text; the defaults
  # (PDF 1.2, Ghostscript's renderer) flatten every page to an image.
  lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o media=Letter \
    -o PDFVer=1.5 -o pdftops-renderer-default=pdftops 2>/dev/null ||
    { echo "the CUPS-PDF queue could not be set up" >&2; exit 77; }
fi
# cups-pdf writes into the job owner's ~/PDF (see /etc/cups/cups-pdf.conf).
out="$HOME/PDF"
mkdir -p "$out"
echo "$out"
