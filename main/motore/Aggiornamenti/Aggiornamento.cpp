#include "motore/Aggiornamenti/Aggiornamento.h"

#include "motore/Aggiornamenti/Versioni.h"

namespace velto::Aggiornamenti {

bool Aggiornamento::daAggiornare() const {
    if (!nuova) return false;
    return versioniDebian ? piuNuovaDebian(*nuova, installata) : piuNuova(*nuova, installata);
}

const char* testoFonte(Aggiornamento::Fonte fonte) {
    switch (fonte) {
        case Aggiornamento::Fonte::sparkle: return "dal suo canale";
        case Aggiornamento::Fonte::appStore: return "dall'App Store";
        case Aggiornamento::Fonte::propria: break;
    }
    return "da sola o dal suo sito";
}

std::optional<Aggiornamento::Fonte> fonteDaTesto(std::string_view testo) {
    for (auto f : {Aggiornamento::Fonte::sparkle, Aggiornamento::Fonte::appStore, Aggiornamento::Fonte::propria})
        if (testo == testoFonte(f)) return f;
    return std::nullopt;
}

}  // namespace velto::Aggiornamenti
