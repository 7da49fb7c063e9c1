#include "motore/AiutanteVelto/TestiAiutante.h"

#include "piattaforma/UnitaAiutante.h"

namespace velto {

std::string motivoSenzaAiutante(bool nessunoChiede) {
    if (!nessunoChiede) return serveLAiutante;
    return "serve l'aiutante di sistema, e su questo desktop nessun programma può chiedere la password per accenderlo";
}

std::string motivoSenzaPassword(EsitoAmministratore come) {
    switch (come) {
        case EsitoAmministratore::passwordNonData: return "password non data";
        case EsitoAmministratore::nessunoChiede: return std::string(motivoNessunoChiedePassword);
        case EsitoAmministratore::nonPermesso: return "questo utente non può agire come amministratore";
        case EsitoAmministratore::fatto:
        case EsitoAmministratore::fallito: break;
    }
    return {};
}

}  // namespace velto
