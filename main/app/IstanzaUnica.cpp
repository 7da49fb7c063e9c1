#include "app/IstanzaUnica.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Apertura.h"
#include "app/FiltroArgomenti.h"
#include "motore/Avvio/Consegna.h"
#include "motore/Avvio/SceltaIstanza.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/CartelleDiVelto.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

void scriviNelLogDiSistema(const std::string& riga) { notaDiVeltoNelRegistroDiSistema(riga); }

// The copy that stays may still be opening its socket: a short retry covers
// that. Its socket is in its own runtime folder, which may not be this copy's
// (the shared fallback when neither has one).
bool chiediLaFinestra(const std::filesystem::path& runtime, const std::string& installato) {
    const auto canale = percorsoCanaleFinestra(runtime);
    for (int tentativo = 0; tentativo < 20 && !canale.empty(); ++tentativo) {
        if (mandaRichiestaFinestra(canale, installato)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The other copy's screen comes from its environment: a name from outside,
// written as every view writes one.
std::string nomeSchermo(const SchermoCopia& s) {
    if (!s.display.empty()) return nomeSenzaEquivoci(s.display);
    return s.wayland.empty() ? std::string("senza nome") : nomeSenzaEquivoci(s.wayland.filename().string());
}

// A copy opened by hand that cannot show the running one never leaves
// silently: it says why here, on the screen where it was opened (and on the
// terminal, when it was started from one).
void spiegaPercheEsco(const std::string& testo) {
    std::fputs(("Velto: " + testo + "\n").c_str(), stderr);
    // Plain text: the screen's name must not be read as markup.
    QMessageBox avviso(QMessageBox::Information, QStringLiteral("Velto è già aperta"), QString::fromStdString(testo));
    avviso.setTextFormat(Qt::PlainText);
    avviso.exec();
}

// Why a copy on another screen is not opened beside the running one: two
// copies would both watch the arrivals, raise every alert twice and write the
// same settings and logs. Nor is the running one asked for its window: it
// would open on a screen the person who asked cannot see.
std::string testoAltroSchermo(const std::string& schermo) {
    return "Velto è già aperta su un altro schermo (" + schermo +
           "): le sue finestre si aprono lì. Per usarla su questo schermo, esci da Velto dall'altro e aprila di nuovo qui.";
}

// A copy keeps the user's other programs from reading it (it is not
// dumpable), its environment too: the copy that stays leaves the screen it
// runs on where the next copy of the same user finds it, under its process
// number and start tick so that a number used again never reads it.
std::filesystem::path notaSchermo(std::int32_t pid, std::uint64_t avvio) {
    return luoghi().cacheApp() / "schermi" / (std::to_string(pid) + "-" + std::to_string(avvio));
}

bool notaDiUnaCopiaViva(const std::string& nome) {
    char* fine = nullptr;
    const long pid = std::strtol(nome.c_str(), &fine, 10);
    if (pid <= 0 || *fine != '-') return false;
    const auto s = TabellaProcessi().stato(static_cast<int>(pid));
    return s && nome == std::to_string(pid) + "-" + std::to_string(s->avvio);
}

void annunciaSchermo(const QuestaCopia& io) {
    const std::filesystem::path nota = notaSchermo(io.pid, io.avvio);
    std::error_code ec;
    std::filesystem::create_directories(nota.parent_path(), ec);
    // The notes of copies that are gone go first, removed only in a folder of
    // this user's reached without a link: no note is written in any other.
    if (!togliNellaCartellaDiVelto(nota.parent_path(), [](const std::string& nome) { return !notaDiUnaCopiaViva(nome); }))
        return;
    std::string testo;
    for (const auto& voce : ambienteDelProcesso())
        for (const char* nome : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="})
            if (voce.starts_with(nome) && voce.find('\n') == std::string::npos) testo += voce + "\n";
    scriviFileAtomico(nota, testo);
}

// The environment of a copy, or where it cannot be read, the screen its note tells.
std::optional<std::vector<std::string>> ambienteDellaCopia(const CopiaInCorso& copia) {
    if (auto ambiente = TabellaProcessi().ambiente(copia.pid)) return ambiente;
    const auto testo = leggiFileRegolare(notaSchermo(copia.pid, copia.avvio).string(), 64 * 1024);
    if (!testo) return std::nullopt;
    std::vector<std::string> righe;
    for (std::size_t i = 0; i < testo->size();) {
        const std::size_t fine = std::min(testo->find('\n', i), testo->size());
        righe.push_back(testo->substr(i, fine - i));
        i = fine + 1;
    }
    return righe;
}

std::string testoNonRisponde() {
    return "Velto è già aperta ma non ha risposto alla richiesta di mostrare la sua finestra. Riprova tra qualche secondo.";
}

}  // namespace

IstanzaUnica::IstanzaUnica(QObject* genitore) : QObject(genitore) {}

bool IstanzaUnica::altraCopiaAccesa() {
    if (!eseguitoDaInstallazione()) return false;
    const std::filesystem::path installato = luoghi().eseguibileInstallato();
    QuestaCopia io{static_cast<std::int32_t>(::getpid()), avvioDiQuestoProcesso(), installato,
                   processoDaIgnorare(argomentiProcesso())};
    // A scan or an analysis left running by a crash is no copy to leave to.
    const auto prima = copiaChePrecede(io, processiDellUtente(), [](const CopiaInCorso& c) {
        const auto argomenti = TabellaProcessi().argomenti(c.pid);
        return argomenti && copiaInterattiva(*argomenti);
    });
    if (!prima) {
        // The note is there by the time the channel is, which the next copy looks for first.
        annunciaSchermo(io);
        ascoltaRichieste();
        return false;
    }
    const std::string pid = std::to_string(prima->pid);
    if (modoApertura() != ModoApertura::aMano) {
        scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + pid + "): esco");
        return true;
    }
    const SchermoCopia mio = schermoDaAmbiente(ambienteDelProcesso());
    const auto ambientePrima = ambienteDellaCopia(*prima);
    // An environment that cannot be read is taken as this copy's own.
    const SchermoCopia suo = ambientePrima ? schermoDaAmbiente(*ambientePrima) : mio;
    if (!stessoSchermo(mio, suo)) {
        scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + pid + ") su un altro schermo: esco");
        spiegaPercheEsco(testoAltroSchermo(nomeSchermo(suo)));
        return true;
    }
    if (chiediLaFinestra(runtimeDelCanale(suo.runtime.empty() ? luoghi().runtimeUtente : suo.runtime),
                         installato.string())) {
        scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + pid + "): esco e le chiedo la finestra");
        return true;
    }
    scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + pid + ") e non risponde: esco");
    spiegaPercheEsco(testoNonRisponde());
    return true;
}

void IstanzaUnica::ascoltaRichieste() {
    if (ascolto_.valido()) return;
    ascolto_ = Descrittore(apriAscoltoFinestra(percorsoCanaleFinestra(runtimeDelCanale(luoghi().runtimeUtente))));
    if (!ascolto_.valido()) return;
    auto* notifica = new QSocketNotifier(ascolto_.get(), QSocketNotifier::Read, this);
    connect(notifica, &QSocketNotifier::activated, this, [this] {
        const auto m = accettaMessaggio(ascolto_.get());
        if (!m) return;
        if (m->nome == nomeRichiestaFinestra && m->oggetto == luoghi().eseguibileInstallato().string())
            emit finestraRichiesta();
        else if (m->nome == nomeNuovaCopiaPronta)
            emit nuovaCopiaPronta(m->mittente);
    });
}

void IstanzaUnica::annunciaNuovaCopiaPronta() {
    const auto canale = percorsoCanaleFinestra(runtimeDelCanale(luoghi().runtimeUtente));
    if (!canale.empty()) mandaMessaggio(canale, nomeNuovaCopiaPronta, std::to_string(::getpid()));
}

}  // namespace velto
