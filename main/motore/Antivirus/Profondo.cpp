#include "motore/Antivirus/Profondo.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Sistema/AppInstallate.h"
#include "piattaforma/FirmaCodice.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PrioritaFilo.h"

namespace velto {
using namespace limitiAntivirus;

LetturaSistema LetturaSistema::dellAiutante() {
    return {aiutanteDisponibile,
            [](double attesa) { return ChiamaAiutante::leggiSistema(std::nullopt, attesa); }};
}

// Only the main executable's code pages can be checked against the signature
// here; the seal of the bundle's other files is the platform's to verify.
std::optional<std::string> verificaSigilloDellaFirma(const std::string& app) {
    const auto firma = leggiFirmaCodice(app, true);
    if (!firma || !firma->firmato) return "senza firma";
    if (firma->firmaIllegibile) return "firma rotta";
    if (firma->codiceIntegro == false) return "file cambiati dopo la firma";
    return std::nullopt;
}

const std::vector<std::string>& nomiAppDelProduttoreQui() {
    static const std::vector<std::string> nessuno;
    static const bool proprietario = proprietarioDiQuestoMac().macDelProprietario;
    return proprietario ? AppDelProduttore::nomi() : nessuno;
}

Profondo::Profondo(bool s, std::function<bool()> f, LetturaSistema lettura, VerificaSigillo sigillo)
    : svelta(s), ferma(std::move(f)), casa(luoghi().casa.string()), lettura_(std::move(lettura)),
      sigillo_(std::move(sigillo)) {}

void Profondo::avviaLettura() {
    if (!lettura_.disponibile || !lettura_.disponibile()) {
        std::lock_guard g(lucchetto);
        esitoPassword = senzaAiutante;
        return;
    }
    // Entered before the read is queued, so a wait can never miss it.
    attesa.entra();
    std::thread([io = shared_from_this()] { io->leggiDallAiutante(); }).detach();
}

void Profondo::leggiDallAiutante() {
    const std::optional<std::string> risposta = lettura_.leggi ? lettura_.leggi(attesaLetturaSistemaSecondi) : std::nullopt;
    {
        std::lock_guard g(lucchetto);
        if (risposta) {
            // A late reply still counts, whatever the wait decided meanwhile.
            uscitaAmministratore = *risposta;
            esitoPassword = fatto;
        } else if (esitoPassword == nonChiesta) {
            esitoPassword = errore;
        }
    }
    attesa.esci();
}

void Profondo::attendiLettura(const AvanzamentoScansione& avanzamento) {
    {
        std::lock_guard g(lucchetto);
        if (esitoPassword != nonChiesta) return;
    }
    avanzamento("Leggo gli elementi di login di sistema", 0, 0);
    if (attesa.attendi(std::chrono::duration<double>(attesaLetturaSistemaSecondi))) return;
    interrompi(senzaRisposta);
    // The helper client's own time-out bounds this second wait.
    attesa.attendi();
}

void Profondo::interrompi(const std::string& motivo) {
    std::lock_guard g(lucchetto);
    if (esitoPassword == nonChiesta) esitoPassword = motivo;
}

std::string Profondo::sezione(std::string_view nome) {
    std::string testo;
    {
        std::lock_guard g(lucchetto);
        testo = uscitaAmministratore;
    }
    std::size_t inizio = 0;
    if (nome != "login") {
        const std::string segno = "@@" + std::string(nome) + "@@";
        const auto p = testo.find(segno);
        if (p == std::string::npos) return {};
        inizio = p + segno.size();
    }
    const std::size_t fine = std::min(testo.find("@@PROFILI@@", inizio), testo.find("@@PORTE@@", inizio));
    return testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

ControlloMac Profondo::rigaNonControllata(const std::string& titolo) {
    std::string esito;
    {
        std::lock_guard g(lucchetto);
        esito = esitoPassword;
    }
    ControlloMac r;
    r.gruppo = "Non controllato";
    r.titolo = titolo;
    r.livello = ControlloMac::Livello::info;
    r.spiegazione = "Lo legge l'aiutante di sistema: lo approvi una volta in Impostazioni di Velto, poi niente più password.";
    r.valore = esito == senzaAiutante  ? "aiutante di sistema non approvato"
               : esito == senzaRisposta ? "nessuna risposta alla password"
               : esito == fermato       ? "controllo fermato"
                                        : "non riuscito";
    return r;
}

void Profondo::controllaSigilli(const AvanzamentoScansione& avanzamento) {
    std::vector<std::string> app;
    const Luoghi& l = luoghi();
    for (const std::string& cartella : {l.diSistema("/Applications").string(),
                                        l.diSistema("/Applications/Utilities").string(), casa + "/Applications"})
        for (const std::string& nome : elencaCartella(cartella))
            if (nome.ends_with(".app")) app.push_back(cartella + "/" + nome);
    avanzamento("Controllo le firme di tutte le app", 0, 0);
    const std::size_t lavoratori = app.empty() ? 1 : std::min<std::size_t>(app.size(), massimoLavoratoriSigilli);
    std::size_t prossimo = 0;
    std::vector<std::thread> fili;
    for (std::size_t i = 0; i < lavoratori; ++i)
        fili.emplace_back([&] {
            if (!svelta) abbassaPrioritaDelFilo();
            verificaSigilli(app, prossimo);
        });
    for (auto& f : fili) f.join();
    std::lock_guard g(lucchetto);
    appControllate = static_cast<int>(app.size());
}

void Profondo::verificaSigilli(const std::vector<std::string>& app, std::size_t& prossimo) {
    for (;;) {
        std::size_t indice = 0;
        {
            std::lock_guard g(lucchetto);
            indice = prossimo++;
        }
        if (indice >= app.size() || ferma()) return;
        const std::string& percorso = app[indice];
        const std::optional<std::string> motivo = sigillo_ ? sigillo_(percorso) : std::optional<std::string>("senza firma");
        std::lock_guard g(lucchetto);
        if (!motivo) {
            sigillate.insert(percorso);
            continue;
        }
        std::string nome = percorso.substr(percorso.rfind('/') + 1);
        nome.erase(nome.rfind('.'));
        nonIntegre.emplace_back(std::move(nome), *motivo);
    }
}

}  // namespace velto
