#pragma once
// The app's one antivirus model is shared by every test of this program: a
// test that scans or moves through it puts it back at rest, so the next test
// (in any order, in the same process) meets no result, no outcome of a move
// and no quarantine list that it did not make itself.
namespace velto::prova {

// No result nor ticks, no outcome of the last move run, an empty quarantine
// list, and the model on its first screen; the shell's copy of its phase follows.
void riposaAntivirus();

}  // namespace velto::prova
