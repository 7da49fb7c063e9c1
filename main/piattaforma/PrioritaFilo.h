#pragma once
// Background work of a scan that nobody waits for yields the processor and
// the disk to everything else: the calling thread only, for as long as it lives.
namespace velto {

// Lowers the calling thread's processor priority and puts its disk reads in
// the idle class. Failures are ignored: the work then runs at normal priority.
void abbassaPrioritaDelFilo();

}  // namespace velto
