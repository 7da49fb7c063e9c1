#include "motore/Rimedi/DisponibilitaRimedi.h"

#include <filesystem>
#include <system_error>

#include "motore/Rimedi/RiparaMail.h"
#include "motore/Rimedi/StatoSpotlight.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto {

namespace {

bool strumentoPresente(const char* percorso) {
    std::error_code e;
    return std::filesystem::exists(luoghi().diSistema(percorso), e);
}

}  // namespace

std::optional<std::string> motivoNonDisponibile(const std::string& rimedio) {
    if (rimedio == "mail") {
        if (!trovaDatabaseMail(luoghi().casa.string())) return std::string(mailNonQui);
        if (!strumentoPresente(strumentiDiSistema::sqlite3)) return std::string(sqliteNonQui);
        return std::nullopt;
    }
    if (rimedio == "spotlight" && !strumentoPresente(strumentoIndiceSpotlight)) return std::string(spotlightNonQui);
    return std::nullopt;
}

}  // namespace velto
