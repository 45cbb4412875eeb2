// Reading a file in a process whose memory is bounded, so a test can show that a small
// file costs what it holds without the machine paying for what the file declares.
#pragma once

#include <functional>

namespace zant::test {

// How far the peak resident size rose above the resident size while f ran, in kB; -1
// when the system cannot say. The kernel's high-water mark is reset first, so earlier
// peaks of the test run do not count.
long PeakGrowthKb(const std::function<void()>& f);

// Both check the child for leaks before it ends (under the leak sanitizer): memory it lost
// fails the running test, whatever f answered.

// Runs f in a child process whose address space may grow by no more than kb kB from
// what it is now (an allocation beyond fails there); 1 when f returned true, 0 when it
// returned false, ended abnormally or was stopped, -1 when the system cannot say.
int InBoundedChild(long kb, const std::function<bool()>& f);

// Runs f in a child process and tells whether it returned true with the child's address
// space never more than kb kB above what it was at the start: 1 when so, 0 when not, -1
// when the system cannot say. Unlike a bound that makes allocations fail, which a reader
// may survive quietly, this sees an allocation of what a file declares even when it
// succeeds. The child may grow to capKb, which keeps a faulty reader from taking the
// machine; one malloc arena keeps the threads' reserved arenas out of the measure.
int WithinBoundInChild(long kb, long capKb, const std::function<bool()>& f);

}  // namespace zant::test
