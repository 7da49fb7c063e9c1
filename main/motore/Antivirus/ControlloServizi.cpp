/*
 * Judges the entries that start by themselves at login or boot, and turns them into report rows
 * and findings. controllaServiziAllAvvio reads the entries, asks percorsoDaGiudicare for one path
 * per entry, gets the verdicts on those paths and hands both lists to giudicaServizi, which pairs
 * them by index. There an entry is first tried against the rules of sospetto; one that passes them
 * goes to a single group by its verdict and owner, and the groups become rows after the loop.
 */
#include "motore/Antivirus/ControlloServizi.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiFirme.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

using Tipo = FirmaMac::Tipo;
constexpr GruppoControllo gruppoServizi = GruppoControllo::serviziAllAvvio;

// Folders anyone may write to: a program started from there is out of place.
// Linux's temporary folders, and the macOS spellings for a macOS disk or home copied here.
constexpr std::array<std::string_view, 5> cartelleStrane = {"/private/tmp", "/tmp/", "/Users/Shared", "/var/tmp/",
                                                            "/dev/shm/"};

// Matches the label alone, against the producer's prefixes. An administrator's entry never
// qualifies, whatever its label, and neither does any entry when the machine is not the owner's.
bool strumentoTuo(const ControlliMac::Servizio& s, bool macDelProprietario) {
    if (s.root || !macDelProprietario) return false;
    const auto& prefissi = AppDelProduttore::prefissi();
    return std::any_of(prefissi.begin(), prefissi.end(), [&](const std::string& p) { return s.label.starts_with(p); });
}

// Why the entry is suspicious, by the first rule that fits; nothing when none
// does. `firma` is the verdict of what it runs (`percorsoDaGiudicare`): a
// script the distribution installed, run as the administrator by the
// distribution's own unit, is the system's way, not the malware's.
std::optional<std::string> sospetto(const ControlliMac::Servizio& s, bool tuo, const FirmaMac& firma) {
    if (siChiamaComeApple(s.label, s.plist))
        return motivoServizioFintoDiApple;
    // The verdict here is the script's, not the interpreter's, because giudicaServizi passes the
    // one read for percorsoDaGiudicare.
    if (s.root && s.copione && firma.tipo != Tipo::apple) return motivoCopioneDaAmministratore;
    // Program and script are both tried: for "/bin/sh /tmp/x.sh" the interpreter's place is
    // ordinary and only the script's path gives the entry away.
    const auto copione = ControlliMac::fileDelCopione(s);
    if (avviaDaCartellaStrana(s.programma, tuo) || (copione && avviaDaCartellaStrana(*copione, tuo)))
        return motivoCartellaStrana;
    return std::nullopt;
}

std::string descrizione(const ControlliMac::Servizio& s) {
    std::string riga = descrizioneServizio(s.label, s.dove, conTilde(s.programma));
    if (s.copione) riga += " " + conTilde(*s.copione);
    return riga;
}

}  // namespace

bool siChiamaComeApple(const std::string& label, const std::string& file) {
    // Either name is enough. The final dot belongs to the test: "com.apple.x" matches,
    // "com.applex" does not.
    return label.starts_with("com.apple.") || std::filesystem::path(file).filename().string().starts_with("com.apple.");
}

bool avviaDaCartellaStrana(const std::string& programma, bool delProprietario) {
    // The home is the user's own, never a folder anyone may write to, wherever
    // it lies: inside it only a hidden folder is out of place.
    const std::string casa = luoghi().casa.string();
    // The size check keeps out an empty home, whose prefix would be "/" and would make every
    // absolute path count as inside it.
    const bool inCasa = casa.size() > 1 && programma.starts_with(casa + "/");
    // The home's own path is cut off so that a dot folder above it does not count. With home
    // "/home/u", "/home/u/.x/run" leaves "/.x/run", which still starts with the slash that the
    // search for "/." needs.
    const std::string_view dove = inCasa ? std::string_view(programma).substr(casa.size()) : std::string_view(programma);
    const bool strana = !inCasa && std::any_of(cartelleStrane.begin(), cartelleStrane.end(),
                                               [&](std::string_view c) { return programma.starts_with(c); });
    // Being the owner's tool waives only the hidden folder rule; a temporary or shared folder
    // counts against it all the same.
    return strana || (!delProprietario && dove.find("/.") != std::string_view::npos);
}

std::string percorsoDaGiudicare(const ControlliMac::Servizio& s) {
    if (const auto copione = ControlliMac::fileDelCopione(s); copione && copione->starts_with('/'))
        return programmaSulDisco(*copione);
    // Reached when there is a script but no absolute path to it, so the entry's own file is the
    // one thing left to judge.
    if (s.copione) return s.plist;
    return programmaSulDisco(s.programma);
}

std::string programmaSulDisco(const std::string& programma) {
    // A path in the home is already a real path on this disk; putting the system root before it
    // would point elsewhere.
    if (programma.starts_with(luoghi().casa.string() + "/")) return programma;
    return luoghi().diSistema(programma.starts_with('/') ? programma : "/nessuno").string();
}

EsitoControllo giudicaServizi(const std::vector<ControlliMac::Servizio>& servizi, const std::vector<FirmaMac>& firme,
                              bool macDelProprietario) {
    EsitoControllo esito;
    std::vector<std::string> firmati, senzaFirma, fuori, spariti, tuoi;
    // Entry i goes with verdict i; the loop ends at the shorter list, so neither is read past its
    // end.
    for (std::size_t i = 0; i < servizi.size() && i < firme.size(); ++i) {
        const auto& s = servizi[i];
        const auto& f = firme[i];
        const bool tuo = strumentoTuo(s, macDelProprietario);
        // Suspicion is tried before the missing program, so an entry that points to a file already
        // gone from "/tmp/" is still a problem and not just a vanished one.
        if (const auto motivo = sospetto(s, tuo, f)) {
            esito.righe.push_back({gruppoServizi, s.label, ControlloMac::Livello::problema, "sospetto",
                                   notaServizioSospetto(*motivo), {descrizione(s)}});
            // The finding is the entry's own file, not the program it starts; its size counts as 0
            // when it cannot be weighed.
            const auto peso = pesaPercorso(s.plist);
            esito.trovati.push_back(
                {s.plist, {{"Servizio sospetto", *motivo}}, peso ? peso->liberabile : 0, identitaSenzaSeguire(s.plist)});
        } else if (f.tipo == Tipo::manca) {
            spariti.push_back(descrizione(s));
        } else if (tuo) {
            // The owner's tools are set apart before the signature is looked at, so an unsigned
            // one raises no warning.
            tuoi.push_back(s.label);
        } else if (f.tipo == Tipo::apple || f.tipo == Tipo::appstore || f.tipo == Tipo::devid || f.tipo == Tipo::tua) {
            firmati.push_back(s.label + " · " + f.chi);
        } else if (f.tipo == Tipo::nessuna) {
            fuori.push_back(descrizione(s));
        } else {
            // What is left has a verdict that is neither missing, nor absent, nor one of the
            // accepted signers; its text is shown beside the entry.
            senzaFirma.push_back(descrizione(s) + " · " + f.chi);
        }
    }
    // This row is written even when nothing is signed. Its total is all the entries: 7 signed
    // among 10 reads "7 su 10", and the other three appear in the other rows.
    esito.righe.push_back({gruppoServizi, titoloServiziFirmati, ControlloMac::Livello::ok,
                           std::to_string(firmati.size()) + " su " + std::to_string(servizi.size()),
                           notaServiziFirmati,
                           firmati});
    if (!senzaFirma.empty())
        esito.righe.push_back({gruppoServizi, titoloSenzaFirmaDiSviluppatore, ControlloMac::Livello::attenzione,
                               std::to_string(senzaFirma.size()),
                               notaServiziSenzaFirma,
                               senzaFirma});
    // Outside the packages is the usual case for what the person starts: said, not warned of.
    if (!fuori.empty())
        esito.righe.push_back({gruppoServizi, titoloFuoriDaiPacchetti, ControlloMac::Livello::info,
                               std::to_string(fuori.size()), notaServiziFuoriDaiPacchetti, fuori});
    if (!spariti.empty())
        esito.righe.push_back({gruppoServizi, titoloServiziSpariti, ControlloMac::Livello::info,
                               std::to_string(spariti.size()), notaServiziSpariti, spariti});
    if (!tuoi.empty())
        esito.righe.push_back({gruppoServizi, titoloTuoiStrumenti, ControlloMac::Livello::ok, std::to_string(tuoi.size()),
                               notaTuoiStrumenti, tuoi});
    return esito;
}

EsitoControllo controllaServiziAllAvvio() {
    const auto servizi = ControlliMac::leggiServizi();
    std::vector<std::string> programmi;
    // Every entry adds exactly one path, even when it names no program, because skipping one would
    // shift all later verdicts to the wrong entry.
    for (const auto& s : servizi) programmi.push_back(percorsoDaGiudicare(s));
    return giudicaServizi(servizi, firmeInParallelo(programmi), proprietarioDiQuestoMac().macDelProprietario);
}

}  // namespace velto
