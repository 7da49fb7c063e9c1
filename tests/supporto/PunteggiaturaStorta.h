#pragma once
// Punctuation that reads wrong once texts are put together: a parenthesis
// opened inside another ("… (serve l'aiutante (Impostazioni))"), and a full
// stop met by the comma of the next piece ("… lavorarci., 22,1 MB"). A text a
// person reads, or a line of the log, holds neither.
#include <string>
#include <string_view>
#include <vector>

namespace velto::prova {

// What of that `testo` holds, each as a short English note.
std::vector<std::string> punteggiaturaStorta(std::string_view testo);

}  // namespace velto::prova
