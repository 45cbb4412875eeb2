#include "RefuseAllocations.h"

#include "LargeRequests.h"

namespace zant::test {

// Counted down by the test programs' malloc (LargeRequests.cpp), the one in front of the
// system's.
extern thread_local int tRefuseNextRequests;

bool CanRefuseAllocations() { return LargeRequestsRefused(); }

void RefuseAllocationsOnThisThread(int n) {
  if (LargeRequestsRefused()) tRefuseNextRequests = n;
}

}  // namespace zant::test
