#include "motore/Sentinella/ClassificatoreArrivi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Collegamenti.h"
#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/EstensioniBrowser.h"
#include "motore/Antivirus/FirmaMac.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/ScaricaEdEsegue.h"
#include "motore/Antivirus/Scaricati.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "motore/Sentinella/TabelleSicurezza.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Sentinella/VerdettiServizi.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/EventiCartelle.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/ProvenienzaFile.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Tipo = EsitoArrivo::Tipo;
using Livello = EsitoArrivo::Livello;
using TipoFirma = FirmaMac::Tipo;
namespace fs = std::filesystem;

// The browsers, by the first name found in an extension's path, in the Linux
// folders' spellings and the macOS ones.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> browserNoti{{{"Arc", "Arc"},
                                                                                   {"Chrome", "Chrome"},
                                                                                   {"Brave", "Brave"},
                                                                                   {"Edge", "Edge"},
                                                                                   {"google-chrome", "Chrome"},
                                                                                   {"chromium", "Chromium"},
                                                                                   {"microsoft-edge", "Edge"},
                                                                                   {"vivaldi", "Vivaldi"}}};
constexpr std::array<std::string_view, 11> estensioniCopioni = {"command", "sh",   "tool", "terminal", "scpt", "applescript",
                                                                "zsh",     "bash", "py",   "jar",      "workflow"};
constexpr std::size_t massimoByteLanciatore = 1u << 20;

struct Arrivo {
    std::string percorso, nome, nomeSenzaEstensione, ext;
    std::int64_t byte = 0;
    bool misurato = false;
    std::optional<std::string> sito;
    bool scaricato = false;
    std::optional<PlistIllegibile> infoPlist;   // an app's Info.plist that gave no value, and why
};

bool firmataDaRegistrato(TipoFirma t) {
    return t == TipoFirma::apple || t == TipoFirma::appstore || t == TipoFirma::devid || t == TipoFirma::tua;
}

EsitoArrivo esito(const Arrivo& a, Tipo tipo, std::string titolo, std::string spiegazione, Livello livello) {
    EsitoArrivo e;
    e.percorso = a.percorso;
    e.data = orologio().adesso();
    e.tipo = tipo;
    e.livello = livello;
    e.titolo = std::move(titolo);
    e.spiegazione = std::move(spiegazione);
    e.byte = a.byte;
    e.sito = a.sito;
    return e;
}

Arrivo leggiArrivo(const std::string& percorso) {
    Arrivo a;
    a.percorso = percorso;
    a.nome = fs::path(percorso).filename().string();
    const auto punto = a.nome.rfind('.');
    a.nomeSenzaEstensione = punto == std::string::npos || punto == 0 ? a.nome : a.nome.substr(0, punto);
    a.ext = punto == std::string::npos || punto == 0 ? "" : minuscolo(a.nome.substr(punto + 1));
    const std::optional<std::string> misurare =
        a.ext == "app" ? eseguibileDellApp(percorso, &a.infoPlist) : std::optional(percorso);
    if (misurare)
        if (const auto byte = byteDellArrivo(*misurare)) a.byte = *byte, a.misurato = true;
    a.sito = sitoDiProvenienza(percorso);
    const auto segno = segnoDiQuarantena(percorso);
    a.scaricato = (segno && *segno > 0) || a.sito.has_value();
    return a;
}

// What the rules made of a file: their matches, and how much of it they read.
struct Esame {
    std::vector<RegolaTrovata> trovate;
    LetturaRegole lettura = LetturaRegole::intera;
};

// The rules' matches of a regular file within the size limit; a link, a FIFO
// or a device is never opened by the rules engine (a link is judged before,
// by the file it leads to), and has no bytes to read.
Esame esamina(const std::string& percorso, const MotoreAntivirus* motore) {
    if (!motore) return {};
    // A path that cannot even be looked at (a folder on the way shut) was not read either.
    std::error_code ec;
    const auto tipo = fs::symlink_status(percorso, ec).type();
    if (ec) return {{}, LetturaRegole::nonLetta};
    if (tipo != fs::file_type::regular) return {};
    // The cap is on the apparent size, the bytes a reader goes through: a
    // sparse file of gigabytes occupies almost nothing on the disk.
    const auto apparenti = fs::file_size(percorso, ec);
    if (ec) return {{}, LetturaRegole::nonLetta};
    if (apparenti > static_cast<std::uintmax_t>(massimoByteEsameArrivo)) return {{}, LetturaRegole::troppoGrande};
    // Opened as the regular file it was seen to be: a link put in its place meanwhile is not followed.
    bool interrotto = false, nonLetto = false;
    Esame e{motore->esaminaFile(percorso, &interrotto, &nonLetto, false), LetturaRegole::intera};
    if (nonLetto) e.lettura = LetturaRegole::nonLetta;
    else if (interrotto) e.lettura = LetturaRegole::interrotta;
    return e;
}

// A verdict whose file the rules did not read whole says so, whatever its
// signature told.
EsitoArrivo secondoLaLettura(EsitoArrivo e, LetturaRegole lettura) {
    switch (lettura) {
        case LetturaRegole::intera: return e;
        case LetturaRegole::nonLetta: return nonGuardatoDalleRegole(std::move(e), Livello::sospetto, notaNonLetto);
        case LetturaRegole::troppoGrande:
            return nonGuardatoDalleRegole(std::move(e), Livello::info, notaTroppoGrandePerLeRegole);
        case LetturaRegole::interrotta:
            return nonGuardatoDalleRegole(std::move(e), Livello::sospetto,
                                          notaInstallateNonFinite(limitiAntivirus::attesaScansioneSecondi));
    }
    return e;
}

EsitoArrivo verdettoEstensione(const Arrivo& a) {
    auto versioni = ordinate(elencaCartella(a.percorso));
    const std::string cartella = versioni.empty() ? a.percorso : a.percorso + "/" + versioni.back();
    std::string browser = "browser";
    for (const auto& [ago, nome] : browserNoti)
        if (a.percorso.find(ago) != std::string::npos) {
            browser = nome;
            break;
        }
    const std::string nomeEstensione = nomeEstensioneBrowser(cartella).value_or(a.nome);
    if (const auto voce = cercaNellaListaNera(a.nome)) {
        const std::string parole = voce->categoria == "Malware"            ? etichettaMalware
                                   : voce->categoria == "Adware"           ? etichettaAdware
                                   : voce->categoria == "Search Hijacking" ? etichettaRicercheDirottate
                                                                           : etichettaSoftwareIndesiderato;
        auto e = esito(a, Tipo::estensione, titoloEstensioneInListaNera(browser, nomeEstensione),
                       notaEstensioneInListaNera(parole),
                       voce->livello);
        e.regole = {"Lista nera delle estensioni (" + voce->categoria + ")"};
        return e;
    }
    return esito(a, Tipo::estensione, titoloNuovaEstensione(browser, nomeEstensione),
                 notaNuovaEstensione,
                 Livello::sospetto);
}

EsitoArrivo verdettoAppSenzaRegole(const Arrivo& a);

EsitoArrivo verdettoApp(const Arrivo& a, const MotoreAntivirus* motore) {
    if (strumentoDelProprietario(a.percorso + "/"))
        return esito(a, Tipo::app, titoloTuaApp(a.nomeSenzaEstensione), notaFirmataInCasaDaTe, Livello::pulito);
    Esame esame;
    if (const auto eseguibile = eseguibileDellApp(a.percorso)) esame = esamina(*eseguibile, motore);
    if (!esame.trovate.empty()) return esitoDaRegole(Tipo::app, esame.trovate, a.percorso, a.byte, a.sito);
    return secondoLaLettura(verdettoAppSenzaRegole(a), esame.lettura);
}

EsitoArrivo verdettoAppSenzaRegole(const Arrivo& a) {
    const FirmaMac firma = leggiFirma(a.percorso);
    const bool suVolume = a.percorso.starts_with("/Volumes/");
    const std::string& n = a.nomeSenzaEstensione;
    switch (firma.tipo) {
        case TipoFirma::apple:
        case TipoFirma::appstore: return esito(a, Tipo::app, nomeSenzaEquivoci(n), notaFirmataDa(firma.chi), Livello::pulito);
        // Whether its maker's certificate was vouched for can only be told on
        // the system it was made for: here the signature says who, not more.
        case TipoFirma::devid: return esito(a, Tipo::app, nomeSenzaEquivoci(n), notaFirmataDa(firma.chi), Livello::info);
        case TipoFirma::tua: return esito(a, Tipo::app, titoloTuaApp(n), notaFirmataDaTe, Livello::pulito);
        case TipoFirma::nonValida:
            return esito(a, Tipo::app, titoloFirmaRotta(n),
                         notaAppCambiataDopoLaFirma,
                         Livello::sospetto);
        case TipoFirma::manca: return esito(a, Tipo::app, nomeSenzaEquivoci(n), notaNonCePiu, Livello::info);
        case TipoFirma::sviluppo:
        case TipoFirma::adhoc:
        case TipoFirma::nessuna:
        case TipoFirma::altro: break;
    }
    return esito(a, Tipo::app, titoloAppSenzaFirmaVera(n),
                 suVolume ? notaAppSuImmagineDisco : notaAppSenzaFirma,
                 a.scaricato || suVolume ? Livello::sospetto : Livello::info);
}

// Why an app's Info.plist went unread, or nothing when there is no news: a
// missing one (the bundle's own name then names its program) or none refused.
const char* motivoInfoPlist(std::optional<PlistIllegibile> motivo) {
    if (!motivo) return nullptr;
    switch (*motivo) {
        case PlistIllegibile::assente: return nullptr;
        case PlistIllegibile::file: return motivoInfoPlistNonFile;
        case PlistIllegibile::forma: return motivoInfoPlistRotto;
        case PlistIllegibile::annidamento: return motivoInfoPlistAnnidato;
        case PlistIllegibile::valori:
        case PlistIllegibile::passata: return motivoInfoPlistTroppiValori;
        case PlistIllegibile::byte: return motivoInfoPlistTroppiByte;
        case PlistIllegibile::nul: return motivoInfoPlistNul;
    }
    return nullptr;
}

// An app whose Info.plist was refused has not been checked: the list names
// the program the rules look at, so a list made to be unreadable would hide
// it. That is a warning that says so, whatever the signature told, unless
// something worse was found already.
EsitoArrivo conInfoPlistIllegibile(EsitoArrivo e, const Arrivo& a) {
    const char* motivo = motivoInfoPlist(a.infoPlist);
    if (!motivo || e.livello == Livello::pericoloso) return e;
    e.titolo = titoloNonControllato(a.nome);
    e.spiegazione = notaAppNonControllata(motivo);
    e.livello = Livello::sospetto;
    return e;
}

// A desktop launcher that pipes a download into a shell, or runs something
// from a temporary, shared or hidden folder: its program, or a path it hands
// to it ("sh -c /tmp/x.sh").
bool lanciatoreStrano(const std::string& percorso) {
    const auto testo = leggiFileRegolare(percorso, massimoByteLanciatore);
    if (!testo) return false;
    const auto chiavi = chiaviDelGruppo(*testo, "Desktop Entry");
    const auto exec = chiavi.find("Exec");
    if (exec == chiavi.end()) return false;
    if (scaricaEdEsegue(exec->second)) return true;
    std::vector<std::string> percorsi = paroleDiExec(exec->second);
    if (const auto programma = programmaDiExec(exec->second)) percorsi.push_back(*programma);
    return std::any_of(percorsi.begin(), percorsi.end(),
                       [](const std::string& p) { return p.starts_with('/') && avviaDaCartellaStrana(p, false); });
}

Tipo tipoDelFile(const Arrivo& a, bool comeProgramma) {
    if (a.ext == "dmg") return Tipo::dmg;
    if (a.ext == "pkg" || a.ext == "mpkg" || a.ext == "deb" || a.ext == "rpm") return Tipo::pkg;
    const bool copione = std::find(estensioniCopioni.begin(), estensioniCopioni.end(), a.ext) != estensioniCopioni.end();
    if (copione || a.ext == "desktop" || (comeProgramma && primiByte(a.percorso).starts_with("#!"))) return Tipo::copione;
    return comeProgramma ? Tipo::programma : Tipo::file;
}

EsitoArrivo verdettoFileSenzaRegole(const Arrivo& a, Tipo tipo);

EsitoArrivo verdettoFile(const Arrivo& a, const MotoreAntivirus* motore) {
    const Esame esame = esamina(a.percorso, motore);
    const Tipo tipo = tipoDelFile(a, fileIniziaComeProgramma(a.percorso));
    if (!esame.trovate.empty()) return esitoDaRegole(tipo, esame.trovate, a.percorso, a.byte, a.sito);
    return secondoLaLettura(verdettoFileSenzaRegole(a, tipo), esame.lettura);
}

EsitoArrivo verdettoFileSenzaRegole(const Arrivo& a, Tipo tipo) {
    const Livello scaricato = a.scaricato ? Livello::sospetto : Livello::info;
    switch (tipo) {
        case Tipo::programma: {
            const FirmaMac firma = leggiFirma(a.percorso);
            if (firmataDaRegistrato(firma.tipo))
                return esito(a, tipo, nomeSenzaEquivoci(a.nome), notaFirmatoDa(firma.chi), Livello::pulito);
            return esito(a, tipo, titoloProgrammaSenzaFirma(a.nome),
                         notaProgrammaSenzaFirma, scaricato);
        }
        case Tipo::copione:
            return esito(a, tipo, titoloCopioneScaricato(a.nome),
                         notaCopioneScaricato,
                         a.ext == "desktop" && lanciatoreStrano(a.percorso) ? Livello::sospetto : scaricato);
        case Tipo::dmg: {
            const FirmaMac firma = leggiFirma(a.percorso);
            if (firmataDaRegistrato(firma.tipo))
                return esito(a, tipo, titoloImmagineDisco(a.nome), notaFirmataDa(firma.chi), Livello::pulito);
            return esito(a, tipo, titoloImmagineDisco(a.nome), notaImmagineDiscoSenzaFirma,
                         Livello::info);
        }
        // No tool here reads an installer package's signature: the verdict says
        // what a package can do, not whether someone signed it.
        case Tipo::pkg: return esito(a, tipo, titoloPacchetto(a.nome), notaPacchettoFirmaNonLetta, scaricato);
        case Tipo::file:
        case Tipo::app:
        case Tipo::servizio:
        case Tipo::estensione: break;
    }
    return esito(a, Tipo::file, nomeSenzaEquivoci(a.nome), notaNessunaRegola, Livello::pulito);
}

}  // namespace

EsitoArrivo nonGuardatoDalleRegole(EsitoArrivo e, Livello almenoA, std::string_view nota) {
    if (e.tipo == Tipo::estensione || e.livello == Livello::pericoloso) return e;
    if (e.spiegazione == notaNessunaRegola) e.spiegazione.clear();
    // A name alone was the title of a clean verdict: a warning names what it is.
    if (e.livello == Livello::pulito && gradoDelLivello(almenoA) >= gradoDelLivello(Livello::sospetto))
        e.titolo = titoloNonControllato(fs::path(e.percorso).filename().string());
    e.livello = almeno(e.livello, almenoA);
    if (e.spiegazione.find(nota.substr(1)) != std::string::npos) return e;
    e.spiegazione += e.spiegazione.empty() ? nota.substr(1) : nota;
    return e;
}

std::optional<std::int64_t> byteDellArrivo(const std::string& percorso) {
    const auto voce = guardaVoce(percorso);
    if (!voce) return std::nullopt;
    if (!voce->cartella) return voce->byte;
    if (const auto peso = pesaPercorso(percorso)) return peso->liberabile;
    return std::nullopt;
}

EsitoArrivo esitoDaRegole(Tipo tipo, const std::vector<RegolaTrovata>& corrispondenze, const std::string& percorso,
                          std::int64_t byte, const std::optional<std::string>& sito) {
    EsitoArrivo e;
    e.percorso = percorso;
    e.data = orologio().adesso();
    e.tipo = tipo;
    e.livello = Livello::pericoloso;
    e.byte = byte;
    e.sito = sito;
    // The most serious match names the file, and comes first among its rules:
    // a real malware before the EICAR test file, which the file is only when
    // that is all the rules found; an installed rule before a downloaded one.
    const std::vector<RegolaTrovata> regole = dallaPiuGrave(corrispondenze);
    if (soloFileDiProva(regole)) {
        e.titolo = titoloFileDiProvaEicar;
        e.spiegazione = notaFileDiProvaEicar;
    } else {
        const RegolaTrovata& primo = regole.front();
        e.titolo = titoloMalware(primo);
        e.spiegazione = primo.fonte == FonteRegola::scaricate ? notaSoloRegolaScaricata(primo.nome)
                                                               : notaRegolaMalware(autoreRegola(primo));
    }
    for (const auto& r : regole) e.regole.push_back(r.nome + " (" + r.descrizione + ")");
    return e;
}

namespace {

// A verdict on an item whose bytes nobody read: it says what the item is.
EsitoArrivo nonAperto(const std::string& percorso, std::string nota) {
    Arrivo a;
    a.percorso = percorso;
    a.nome = fs::path(percorso).filename().string();
    return esito(a, Tipo::file, titoloNonControllato(a.nome), std::move(nota), Livello::info);
}

EsitoArrivo classifica(const std::string& percorso, const MotoreAntivirus* motore, bool seguiCollegamenti);

// What arrived and has no bytes the rules could read, told as what it is: a
// FIFO, a socket or a device; something a shut folder hides; a folder that
// cannot be opened (warnings, as an unreadable file is); a plain folder,
// whose files are judged one by one. Apps and extensions are folders judged
// on their own. Nothing for a file.
std::optional<EsitoArrivo> verdettoSenzaByte(const std::string& percorso) {
    struct stat s {};
    if (::lstat(percorso.c_str(), &s) != 0) {
        if (errno != EACCES && errno != EPERM) return std::nullopt;
        EsitoArrivo e = nonAperto(percorso, notaChiusoSullaVia);
        e.livello = Livello::sospetto;
        return e;
    }
    if (const auto cosa = cosaSpeciale(s.st_mode)) return nonAperto(percorso, notaVoceSpeciale(*cosa));
    if (!S_ISDIR(s.st_mode) || minuscolo(fs::path(percorso).extension().string()) == ".app" ||
        percorso.find("/Extensions/") != std::string::npos)
        return std::nullopt;
    const int cartella = ::open(percorso.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (cartella >= 0) {
        ::close(cartella);
        return nonAperto(percorso, notaCartellaArrivata);
    }
    EsitoArrivo e = nonAperto(percorso, notaCartellaChiusa);
    e.livello = Livello::sospetto;
    return e;
}

// A link is judged by the file it leads to when that is a regular file (or
// an app, an extension) inside the places Velto reads, reached by its final
// real path; anything else is told as what it is, and nothing is opened.
EsitoArrivo verdettoCollegamento(const std::string& percorso, const Collegamento& c, const MotoreAntivirus* motore,
                                 bool seguiCollegamenti) {
    using Dove = Collegamento::Dove;
    const std::string dove = c.reale.empty() ? c.scritto : c.reale;
    const bool daGuardare =
        c.dove == Dove::file ||
        (c.dove == Dove::cartella && (minuscolo(fs::path(c.reale).extension().string()) == ".app" ||
                                      c.reale.find("/Extensions/") != std::string::npos));
    if (daGuardare && seguiCollegamenti) {
        EsitoArrivo e = classifica(c.reale, motore, false);
        e.percorso = percorso;
        const bool daSpostare = gradoDelLivello(e.livello) >= gradoDelLivello(Livello::sospetto);
        const std::string nota = daSpostare ? notaCollegamentoDaGuardare(c.reale) : notaCollegamentoA(c.reale);
        e.spiegazione += e.spiegazione.empty() ? nota.substr(1) : nota;
        return e;
    }
    switch (c.dove) {
        case Dove::fuori: return nonAperto(percorso, notaCollegamentoFuori(dove));
        case Dove::speciale: return nonAperto(percorso, notaCollegamentoSpeciale(dove, c.cosa));
        case Dove::cartella: return nonAperto(percorso, notaCollegamentoCartella(dove));
        case Dove::file:   // a link put in the real file's place while it was looked at
        case Dove::rotto: break;
    }
    return nonAperto(percorso, notaCollegamentoRotto(dove));
}

EsitoArrivo classifica(const std::string& percorso, const MotoreAntivirus* motore, bool seguiCollegamenti) {
    if (eVoceDiAvvio(percorso)) return esitoServizio(percorso, motore);
    if (const auto c = leggiCollegamento(percorso)) return verdettoCollegamento(percorso, *c, motore, seguiCollegamenti);
    if (auto chiuso = verdettoSenzaByte(percorso)) return std::move(*chiuso);
    const Arrivo a = leggiArrivo(percorso);
    if (percorso.find("/Extensions/") != std::string::npos && haTipoFile(percorso, TipoFile::cartella))
        return verdettoEstensione(a);
    if (a.ext == "app") return conInfoPlistIllegibile(verdettoApp(a, motore), a);
    return verdettoFile(a, motore);
}

}  // namespace

EsitoArrivo classificaArrivo(const std::string& percorso, const MotoreAntivirus* motore) {
    return classifica(percorso, motore, true);
}

}  // namespace velto
