#pragma once
// Handing back to the system the memory the process freed: after a large
// piece of work (a closed window, dropped page content) the allocator keeps
// the freed pages for later use unless asked to return them. What this layer
// keeps only to answer faster (the package database's index) goes first.
namespace velto {

void restituisciMemoriaLibera();

}  // namespace velto
