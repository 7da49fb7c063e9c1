#pragma once
// Qt draws every tooltip in a label of its own that guesses whether its text
// is markup, so a cut name that looks like markup would show as markup under
// the pointer. Once installed, every tooltip of the program is plain text:
// no tooltip of Velto's is written as markup.

namespace velto {

// Installs the guard on the application, once; later calls do nothing.
void suggerimentiComeTesto();

}  // namespace velto
