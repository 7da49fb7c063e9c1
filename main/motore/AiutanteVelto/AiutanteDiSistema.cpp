#include "motore/AiutanteVelto/AiutanteDiSistema.h"

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {

AiutanteDiSistema& AiutanteDiSistema::condiviso() {
    static AiutanteDiSistema* unico = [] {
        auto* a = new AiutanteDiSistema();
        // The helper's client tells of a password asked from any thread; the card lives on the main one.
        ChiamaAiutante::osservaAttesePassword([a] { eseguiSulPrincipale([a] { a->attesePasswordCambiate(); }); });
        return a;
    }();
    return *unico;
}

std::string_view nomeStato(AiutanteDiSistema::Stato stato) {
    switch (stato) {
        case AiutanteDiSistema::Stato::approvato: return "approvato";
        case AiutanteDiSistema::Stato::daApprovare: return "daApprovare";
        case AiutanteDiSistema::Stato::spento: return "spento";
        case AiutanteDiSistema::Stato::soloInApplicazioni: return "soloInApplicazioni";
        case AiutanteDiSistema::Stato::soloAmministratori: return "soloAmministratori";
    }
    return "spento";
}

int AiutanteDiSistema::osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }

void AiutanteDiSistema::smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

void AiutanteDiSistema::avvisa() { osservatori_.avvisa(); }

void AiutanteDiSistema::impostaStato(Stato nuovo, std::optional<std::string> rifiuto, std::optional<std::string> nonQui) {
    if (stato_ == nuovo && rifiuto_ == rifiuto && nonQui_ == nonQui) return;
    stato_ = nuovo;
    rifiuto_ = std::move(rifiuto);
    nonQui_ = std::move(nonQui);
    avvisa();
}

void AiutanteDiSistema::impostaFase(std::optional<Fase> nuova) {
    if (fase_ == nuova) return;
    fase_ = nuova;
    avvisa();
}

void AiutanteDiSistema::ricordaMotivo(std::optional<std::string> motivo) {
    if (motivoNonAcceso_ == motivo) return;
    motivoNonAcceso_ = std::move(motivo);
    avvisa();
}

namespace {

struct StatoLetto {
    AiutanteDiSistema::Stato stato = AiutanteDiSistema::Stato::spento;
    std::optional<std::string> rifiuto;
};

StatoLetto leggiStatoDelServizio() {
    using S = AiutanteDiSistema::Stato;
    ServizioAiutante& servizio = servizioAiutante();
    if (!servizio.inInstallazione()) return {S::soloInApplicazioni, std::nullopt};
    if (!servizio.perQuestoUtente()) return {S::soloAmministratori, std::nullopt};
    if (servizio.nonSiAccendeQui()) return {S::spento, std::nullopt};
    switch (servizio.stato()) {
        // Enabled units whose helper does not answer are no approval: the
        // settings offer to switch it on again. One that answers with a
        // refusal is on, and says why it does not serve this Velto.
        case StatoServizio::abilitato: {
            std::optional<RifiutoAiutante> rifiuto;
            if (!servizio.risponde(&rifiuto)) return {S::daApprovare, std::nullopt};
            if (rifiuto) return {S::approvato, motivoDelRifiuto(*rifiuto)};
            return {S::approvato, std::nullopt};
        }
        case StatoServizio::daApprovare: return {S::daApprovare, std::nullopt};
        case StatoServizio::assente: break;
    }
    return {S::spento, std::nullopt};
}

struct Letto {
    StatoLetto stato;
    std::optional<std::string> nonQui;
};

Letto leggiStato() {
    Letto l{leggiStatoDelServizio(), std::nullopt};
    if (l.stato.stato == AiutanteDiSistema::Stato::spento) l.nonQui = servizioAiutante().nonSiAccendeQui();
    return l;
}

}  // namespace

void AiutanteDiSistema::inSfondo(std::function<void()> lavoro, std::function<void()> poi) {
    if (!sfondo_) {
        lavoro();
        if (poi) poi();
        return;
    }
    sfondo_([lavoro = std::move(lavoro), poi = std::move(poi)] {
        lavoro();
        if (poi) eseguiSulPrincipale(poi);
    });
}

void AiutanteDiSistema::aggiornaStato(std::function<void()> poi) {
    auto letto = std::make_shared<Letto>();
    inSfondo([letto] { *letto = leggiStato(); },
             [this, letto, poi = std::move(poi)] {
                 impostaStato(letto->stato.stato, letto->stato.rifiuto, letto->nonQui);
                 if (poi) poi();
             });
}

void AiutanteDiSistema::assicura(std::function<void(bool)> risposta) {
    aggiornaStato([this, risposta = std::move(risposta)]() mutable {
        // Once a card said no program here can ask the password, or that the
        // helper cannot start on this computer, asking again would end the
        // same way: no card, until the person retries from the settings.
        const bool giaDetto = nessunoPuoChiedere() || (nonQui_ && motivoNonAcceso_ == nonQui_);
        if (stato_ == Stato::approvato || stato_ == Stato::soloInApplicazioni || stato_ == Stato::soloAmministratori ||
            finestre_ <= 0 || (giaDetto && !richiestaAperta_)) {
            if (risposta) risposta(stato_ == Stato::approvato);
            return;
        }
        inCorso_.push_back(std::move(risposta));
        if (richiestaAperta_) return;   // this caller shares the request that waits already
        richiestaAperta_ = true;
        chiedi();
    });
}

void AiutanteDiSistema::chiedi() {
    impostaFase(Fase::spiega);
    sceltaInAttesa_ = true;   // no time-out: the card stays until the user answers
}

void AiutanteDiSistema::scegli(bool risposta) {
    // Where the helper cannot start there is no approval to give.
    if (nonQui_) risposta = false;
    if (risposta && fase_ != Fase::aspetta) impostaFase(Fase::aspetta);
    if (!sceltaInAttesa_) return;
    sceltaInAttesa_ = false;
    dopoLaScelta(risposta);
}

void AiutanteDiSistema::annulla() {
    if (fase_ == Fase::password) {
        ChiamaAiutante::annullaAttesePassword();
        impostaFase(std::nullopt);
        return;
    }
    if (annullata_) *annullata_ = true;
    impostaFase(std::nullopt);
}

void AiutanteDiSistema::attesePasswordCambiate() {
    const auto attese = ChiamaAiutante::attesePassword();
    if (attese == attese_) return;
    attese_ = attese;
    if (attese.quante > 0) passwordResta_ = attese.resta;
    if (attese.quante == 0) {
        if (fase_ == Fase::password) impostaFase(std::nullopt);
        else avvisa();
        return;
    }
    if (fase_ == Fase::password) return avvisa();
    // The approval's own card, when up, keeps the screen: the password dialog is the system's.
    pianificatore().dopo(ritardoSchedaPassword, [this] {
        if (!fase_ && attese_.quante > 0 && ChiamaAiutante::attesePassword().quante > 0) impostaFase(Fase::password);
    });
}

bool AiutanteDiSistema::nessunoPuoChiedere() const {
    return motivoNonAcceso_ && *motivoNonAcceso_ == motivoNessunoChiedePassword;
}

void AiutanteDiSistema::accendiComeRadice(std::function<void(std::optional<std::string>, bool)> fine) {
    radiceAlLavoro_ = true;
    avvisa();
    auto errore = std::make_shared<std::optional<std::string>>();
    auto annullata = annullata_ = std::make_shared<std::atomic<bool>>(false);
    inSfondo([errore, annullata] { *errore = servizioAiutante().registraAnnullabile(*annullata); },
             [this, errore, annullata, fine = std::move(fine)] {
                 radiceAlLavoro_ = false;
                 if (annullata_ == annullata) annullata_.reset();
                 // A cancel ended the request only when nothing ran; after the
                 // password root went on, and its answer is what happened.
                 const bool fermata = *annullata && *errore == std::optional<std::string>(std::string(motivoPasswordNonData));
                 if (*annullata && !fermata && registro_)
                     registro_(std::string(annullaDopoLaPassword) + ": " +
                               (*errore ? senzaACapo(**errore) : std::string(aiutanteAcceso)));
                 avvisa();
                 fine(*errore, fermata);
             });
}

void AiutanteDiSistema::richiediDiNuovo() {
    // The request that is out is the one the person answers: no second dialog.
    if (radiceAlLavoro_) return;
    // Where approving is somewhere else, that place is opened again.
    if (!servizioAiutante().approvaRegistrando()) return servizioAiutante().apriImpostazioni();
    ricordaMotivo(std::nullopt);
    accendiComeRadice([this](std::optional<std::string> errore, bool fermata) {
        if (!fermata) ricordaMotivo(std::move(errore));
    });
}

void AiutanteDiSistema::dopoLaScelta(bool risposta) {
    // Where the helper cannot start, the card offered only the way back, and
    // its reason stands for the tasks that ask next.
    if (nonQui_) ricordaMotivo(nonQui_);
    if (!risposta || nonQui_) {
        impostaFase(std::nullopt);
        concludi(false);
        return;
    }
    // The enabling may show the system's password dialog: it runs off the main thread.
    ricordaMotivo(std::nullopt);
    accendiComeRadice([this](std::optional<std::string> errore, bool fermata) {
        ricordaMotivo(errore);
        if (fermata) {
            // Cancelled while the dialog was up: the request ended with it.
            impostaFase(std::nullopt);
            concludi(false);
            return;
        }
        if (errore) {
            const std::string riga = aiutanteNonRegistrato + senzaACapo(*errore) + serveLApprovazione;
            notaNelRegistroDiSistema(riga);
        }
        const bool annullataPrima = fase_ != Fase::aspetta;   // «Annulla» took the card after the password
        aggiornaStato([this, errore, annullataPrima] {
            ServizioAiutante& servizio = servizioAiutante();
            if (annullataPrima) {
                // The person said no more: root's answer is told (the state,
                // the reason), and no card comes back.
                impostaFase(std::nullopt);
                controlla(numeroRichiesta_);
                return;
            }
            if (stato_ != Stato::approvato) {
                if (fase_ != Fase::aspetta) impostaFase(Fase::aspetta);
                // A refused password is not asked for again at once, and where
                // registering was the approval it is not asked for twice.
                if (!errore && !servizio.approvaRegistrando()) servizio.apriImpostazioni();
            }
            scadenza_ = orologio().monotono() + attesaApprovazione;
            controlla(numeroRichiesta_);
        });
    });
}

void AiutanteDiSistema::controlla(std::uint64_t richiesta) {
    if (richiesta != numeroRichiesta_) return;   // a look of a request already ended
    // While a request to root is out its answer decides: the flow waits for it.
    const bool attende = (fase_ == Fase::aspetta && orologio().monotono() < scadenza_) || radiceAlLavoro_;
    if (stato_ != Stato::approvato && attende) {
        pianificatore().dopo(intervalloControllo, [this, richiesta] {
            if (richiesta != numeroRichiesta_) return;
            aggiornaStato([this, richiesta] { controlla(richiesta); });
        });
        return;
    }
    impostaFase(std::nullopt);
    const bool approvato = stato_ == Stato::approvato;
    if (approvato && suono_) suono_();
    concludi(approvato);
}

void AiutanteDiSistema::concludi(bool risposta) {
    auto attese = std::move(inCorso_);
    inCorso_.clear();
    richiestaAperta_ = false;
    ++numeroRichiesta_;
    for (auto& a : attese) {
        if (a) a(risposta);
    }
}

void AiutanteDiSistema::alterna() {
    aggiornaStato([this] {
        switch (stato_) {
            case Stato::daApprovare:
                inSfondo([] { servizioAiutante().apriImpostazioni(); }, [this] { aggiornaStato(); });
                break;
            case Stato::spento:
                // The settings are where the person retries once the desktop can ask the password.
                ricordaMotivo(std::nullopt);
                assicura(nullptr);
                break;
            case Stato::approvato:
                inSfondo([] { servizioAiutante().deregistra(); }, [this] {
                    if (registro_) registro_(aiutanteToltoDaImpostazioni);
                    aggiornaStato();
                });
                break;
            case Stato::soloInApplicazioni:
            case Stato::soloAmministratori: break;
        }
    });
}

void AiutanteDiSistema::finestraAperta() {
    ++finestre_;
    aggiornaStato();
}

void AiutanteDiSistema::finestraChiusa() { --finestre_; }

}  // namespace velto
