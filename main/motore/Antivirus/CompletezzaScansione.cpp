#include "motore/Antivirus/CompletezzaScansione.h"

#include <charconv>

#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/Conteggio.h"

namespace velto {

namespace {

// The rows of the files the rules did not read whole carry their count as the value.
std::int64_t contoDellaRiga(const ControlloMac& c) {
    if (c.gruppo != GruppoControllo::file) return 0;
    if (c.titolo != titoloFileInParte && c.titolo != titoloFileNonLetti) return 0;
    std::int64_t n = 0;
    const auto* fine = c.valore.data() + c.valore.size();
    const auto [dove, errore] = std::from_chars(c.valore.data(), fine, n);
    // A value that is not a count still tells of at least one such file.
    return errore == std::errc{} && dove == fine && n > 0 ? n : 1;
}

}  // namespace

CompletezzaScansione completezzaDi(const EsitoAntivirus& e) {
    CompletezzaScansione c;
    c.senzaTutteLeRegole = !e.senzaRegole.empty();
    c.nonLetti = e.saltati > 0 ? e.saltati : 0;
    for (const auto& k : e.controlli) c.nonLetti += contoDellaRiga(k);
    return c;
}

std::string cosaMancava(const CompletezzaScansione& c) {
    std::string t = c.senzaTutteLeRegole ? mancavanoRegoleDiVelto : "";
    if (c.nonLetti > 0) t += (t.empty() ? "" : " e ") + conteggio(c.nonLetti, "file", "file") +
                            (c.nonLetti == 1 ? fileNonLettoPerIntero : fileNonLettiPerIntero);
    return t;
}

}  // namespace velto
