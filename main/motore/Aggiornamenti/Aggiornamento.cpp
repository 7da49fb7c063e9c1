/*
 * Decides whether a checked app has a newer version, and converts its source to the text that is
 * stored or shown and back from it.
 */
#include "motore/Aggiornamenti/Aggiornamento.h"

#include "motore/Aggiornamenti/Versioni.h"

namespace velto::Aggiornamenti {

bool Aggiornamento::daAggiornare() const {
    // An app no source answered for never counts as needing an update.
    if (!nuova) return false;
    return versioniDebian ? piuNuovaDebian(*nuova, installata) : piuNuova(*nuova, installata);
}

const char* testoFonte(Aggiornamento::Fonte fonte) {
    switch (fonte) {
        case Aggiornamento::Fonte::sparkle: return fonteCanale;
        case Aggiornamento::Fonte::appStore: return fonteCentroSoftware;
        case Aggiornamento::Fonte::propria: break;
    }
    return fontePropria;
}

const char* testoFonteMostrato(const Aggiornamento& a) {
    if (a.fonte != Aggiornamento::Fonte::appStore) return testoFonte(a.fonte);
    return a.versioniDebian ? fonteDebian : fonteFlatpak;
}

std::optional<Aggiornamento::Fonte> fonteDaTesto(std::string_view testo) {
    // Comparing with testoFonte itself keeps both directions in step; an unknown text gives
    // nothing.
    for (auto f : {Aggiornamento::Fonte::sparkle, Aggiornamento::Fonte::appStore, Aggiornamento::Fonte::propria})
        if (testo == testoFonte(f)) return f;
    return std::nullopt;
}

}  // namespace velto::Aggiornamenti
