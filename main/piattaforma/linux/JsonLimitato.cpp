#include "piattaforma/JsonLimitato.h"

#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

// Thrown out of the parser's callback: the only way to stop it there.
struct TroppoAnnidato {};

}  // namespace

nlohmann::json jsonLimitato(std::string_view testo) {
    using Evento = nlohmann::json::parse_event_t;
    // At the start of a container the depth counts the containers already open around it.
    const auto controllo = [](int aperti, Evento e, nlohmann::json&) {
        if ((e == Evento::object_start || e == Evento::array_start) &&
            static_cast<std::size_t>(aperti) >= annidamentoMassimo)
            throw TroppoAnnidato{};
        return true;
    };
    try {
        return nlohmann::json::parse(testo.begin(), testo.end(), controllo, false);
    } catch (const TroppoAnnidato&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace velto
