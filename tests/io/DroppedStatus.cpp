// Never built into a program: CTest only compiles it, once per case. Each
// case but the first drops a file operation's outcome, which the compiler
// must refuse; the first reads or deliberately ignores every one and must
// compile cleanly, so that a refusal means the dropped outcome and nothing else.

#include "io/FileIO.h"

// Not marked itself: the type alone must keep its callers from dropping it.
io::Status passedOn() { return io::writeFileAtomically("case.cml", "text"); }

bool useEveryOutcome() {
  io::AtomicBatch batch;
#if DROPPED_CASE == 0
  passedOn().ignoreError();  // the compile check's own deliberate drop
  return io::writeFileAtomically("case.cml", "text").ok() && io::syncFolder(".").ok() &&
         batch.stage("case.pdf", "%PDF-").ok() && batch.commit().empty() && io::readWholeFile("case.cml", 1);
#elif DROPPED_CASE == 1
  io::writeFileAtomically("case.cml", "text");
#elif DROPPED_CASE == 2
  io::syncFolder(".");
#elif DROPPED_CASE == 3
  batch.stage("case.pdf", "%PDF-");
#elif DROPPED_CASE == 4
  batch.commit();
#elif DROPPED_CASE == 5
  io::readWholeFile("case.cml", 1);
#elif DROPPED_CASE == 6
  passedOn();
#endif
  return false;
}
