/*
 * Composes the log lines for closed and packed chats, choosing Italian singular or plural from the
 * count.
 */
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"

#include "motore/Formato/Conteggio.h"

namespace velto {

// Only a count of 1 is singular; 0 takes the plural. Verb and closing words must agree, hence the
// shared flag.
std::string registroChiuse(std::int64_t chiuse, const std::string& memoria) {
    const bool una = chiuse == 1;
    return (una ? "Chiusa " : "Chiuse ") + conteggio(chiuse, "chat ferma", "chat ferme") + " · liberati " + memoria +
           (una ? " di memoria (riparte quando ci scrivi)" : " di memoria (ripartono quando ci scrivi)");
}

std::string registroImpacchettate(std::int64_t impacchettate, const std::string& risparmiati) {
    return (impacchettate == 1 ? "Impacchettata " : "Impacchettate ") +
           conteggio(impacchettate, "chat ferma", "chat ferme") + " da oltre 14 giorni · " +
           (risparmiati.empty() ? std::string("nessuno spazio risparmiato") : "risparmiati " + risparmiati);
}

}  // namespace velto
