#pragma once
// The worksheet's values for the PDF writer: which mode and court type the
// case prints as, and the (key, text) pairs in the order the writer gets them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "pdf/PDF.h"
#include "worksheet/Schedule.h"

namespace pdf {

// Custody index to writer mode; an index outside 0..5 prints as shared (5).
PDF::Mode pdfModeForCustody(int custodyIndex);
// Circuit Court 1, District Court 2.
PDF::CourtType pdfCourtType(const worksheet::CaseRecord& record);

using ValueSink = std::function<void(std::string_view key, std::string_view value)>;

// Hands every worksheet value to `add`, in the writer's order, for a record
// that the form has just recomputed. Computes the basic obligation again,
// which alerts through `alerts` when no child is named (the PDF then uses 0).
void addWorksheetValues(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                        worksheet::AlertSink& alerts, const ValueSink& add);

// A writer for `path` (UTF-8) with the case's mode, court type and values, not yet saved.
std::unique_ptr<PDF> makeWorksheetPdf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                                      worksheet::AlertSink& alerts, const std::string& path);

}  // namespace pdf
