/*
 * Builds the inventory of background services and switches them off and on. The reading joins
 * start-up entries with the state both service managers report, the signature of each program and
 * the package that owns each unit file, then sorts the records by vendor and name. Switching goes
 * straight to the user's manager for user units and through the helper for system ones, and is
 * judged by a new reading of the managers. The parts meet on the service id, such as
 * "system/foo.service", so the keys made in statoLaunchd must stay equal to those ServizioBG::id
 * builds.
 */
#include "motore/Servizi/Servizi.h"

#include <algorithm>
#include <mutex>
#include <regex>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/FirmaMac.h"
#include "motore/Formato/TraParentesi.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Servizi/TestiServizi.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/ServiziAllAvvio.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Utente.h"

namespace velto::Servizi {
namespace {

constexpr const char* prefissoApple = "com.apple.";

bool diApple(const std::string& label) { return minuscolo(label).starts_with(prefissoApple); }

// The second part of a reverse-domain label with a capital ("com.acme.sync" → "Acme").
std::string marcaDallaLabel(const std::string& label) {
    // A label with fewer than two parts has no maker to show and falls into the "Altri" group.
    const auto pezzi = partiNonVuote(label, '.');
    return pezzi.size() < 2 ? "Altri" : conMaiuscola(pezzi[1]);
}

// No code signature exists here for the programs of units: the Debian package
// that installed the unit or its program stands for the signer (a packaged
// program reads as the system's own signature, which names no maker), and a
// program no package owns has no known maker.
std::string marcaDi(const FirmaMac& firma, bool tuo, const std::string& label, std::optional<std::string> pacchetto) {
    using T = FirmaMac::Tipo;
    // The owner's own tools are grouped together before the signature is looked at, so neither a
    // signer nor a package can move them elsewhere.
    if (tuo) return "Tuoi";
    switch (firma.tipo) {
        case T::appstore: return "App Store";
        case T::devid: return senzaFormaLegale(firma.chi);
        case T::manca: return gruppoRestiDiAppTolte;
        case T::apple:
            if (pacchetto) return conMaiuscola(*pacchetto);
            // A unit's name is no reverse-domain label: nothing in it names a maker.
            return label.ends_with(".service") ? "Senza pacchetto" : marcaDallaLabel(label);
        case T::adhoc:
        case T::nessuna: return pacchetto ? conMaiuscola(*pacchetto) : "Senza firma";
        default: return marcaDallaLabel(label);
    }
}

// A file under the system root as the system itself names it, which is how
// the package database lists it.
std::string comeLoVedeIlSistema(const std::string& percorso) {
    const std::string radice = luoghi().radice.string();
    // With a root of "/mnt/x", the file "/mnt/x/etc/a.service" becomes "/etc/a.service". With the
    // root "/" the path is already the system's own.
    if (radice == "/" || !percorso.starts_with(radice)) return percorso;
    const std::string resto = percorso.substr(radice.size());
    // A root that ends in a slash takes the leading slash away with it, so it is put back.
    return resto.starts_with("/") ? resto : "/" + resto;
}

bool nellaCasa(const std::string& file) {
    // The character after the home must be a slash, so "/home/ann2/x" is not taken as lying inside
    // "/home/ann". The home folder itself does not count, and an empty home contains nothing.
    const std::string casa = luoghi().casa.string();
    return !casa.empty() && file.size() > casa.size() && file.starts_with(casa) && file[casa.size()] == '/';
}

// The group of the entries the user's own account holds in its home.
std::string marcaUtente() {
    const std::string nome = nomeAccesso();
    return nome.empty() ? gruppoIlTuoUtente : gruppoIlTuoUtenteParentesi + nome + ")";
}

bool unitaDiServizio(const VoceAvvio& v) { return v.file.ends_with(".service"); }

// Gives the text for why an entry's file could not be read. An absent file gets no text, the same
// as a file that was read.
std::optional<std::string> percheNonLetto(const std::optional<PlistIllegibile>& motivo) {
    if (!motivo) return std::nullopt;
    switch (*motivo) {
        case PlistIllegibile::assente: return std::nullopt;
        case PlistIllegibile::passata: return nonLettoOltreIlBilancio;
        case PlistIllegibile::valori: return nonLettoTroppiValori;
        case PlistIllegibile::byte: return nonLettoTroppiByte;
        case PlistIllegibile::file: return nonLettoNonFile;
        case PlistIllegibile::forma: return nonLettoRotto;
        case PlistIllegibile::annidamento: return nonLettoAnnidato;
        case PlistIllegibile::nul: return nonLettoNul;
    }
    return std::nullopt;
}

// One question to each manager for all its units: what starts them besides their own switch.
void segnaAvviiARichiesta(std::vector<ServizioBG>& servizi) {
    for (const auto ambito : {AmbitoServizi::utente, AmbitoServizi::sistema}) {
        // The same label can exist under both managers, so units are asked about and marked only
        // within their own scope; the answer for a user unit never lands on the system unit of the
        // same name.
        std::vector<std::string> unita;
        for (const auto& s : servizi)
            if (s.sistema == (ambito == AmbitoServizi::sistema)) unita.push_back(s.label);
        const auto aRichiesta = unitaAvviateARichiesta(ambito, unita);
        for (auto& s : servizi)
            if (s.sistema == (ambito == AmbitoServizi::sistema)) s.aRichiesta = aRichiesta.count(s.label) > 0;
    }
}

// The raw entry stays beside the record being built because its scope and arguments are still
// needed after the signatures are read.
struct Candidato {
    VoceAvvio voce;
    ServizioBG servizio;
};

}  // namespace

std::string senzaFormaLegale(const std::string& firmatario) {
    // Takes one legal form off the end, with the space and optional comma before it: "Acme, Inc."
    // gives "Acme", while "Acme Corp Ltd" gives "Acme Corp". The space is required, so a name that
    // merely ends in the same letters is left whole. The pattern is static because building a
    // regex is costly.
    static const std::regex forma(R"(,? (Inc|Ltd|LLC|GmbH|S\.p\.A|s\.r\.l|Corporation|Corp)\.?$)", std::regex::icase);
    return std::regex_replace(firmatario, forma, "");
}

// Checked both when the inventory is built and again before each switch, so a record handed in
// from elsewhere cannot get a base unit switched.
bool intoccabile(const std::string& label, const std::set<std::string>& unitaDiBase) {
    return diApple(label) || unitaDiBase.count(label) > 0;
}

// The first rule that matches gives the reason: an Apple name, then a script run as root, then an
// unusual folder. A root script in "/tmp/" is therefore reported as a script, not for its folder.
std::optional<std::string> motivoSospetto(const std::string& label, const std::string& file,
                                          const std::string& programma, bool conCopione, bool root, bool tuo) {
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole text is taken as
    // the file name. The file name is tested besides the label because the two can differ.
    const std::string nomeFile = file.substr(file.rfind('/') + 1);
    if (diApple(label) || diApple(nomeFile))
        return motivoNomeDiApple;
    if (root && conCopione) return motivoServizioConCopione;
    // Hidden folders anywhere in the path count too, as in "/opt/.x/run", except for the owner's
    // own tools; the temporary and shared folders count for everyone.
    const bool cartellaStrana = programma.starts_with("/private/tmp") || programma.starts_with("/tmp/") ||
                                programma.starts_with("/var/tmp/") || programma.starts_with("/dev/shm/") ||
                                programma.starts_with("/Users/Shared") ||
                                (!tuo && programma.find("/.") != std::string::npos);
    if (cartellaStrana) return motivoCartellaStrana;
    return std::nullopt;
}

// Merges the reports of both managers under one key form: for user id 1000 the user's
// "sync.service" becomes "gui/1000/sync.service", the system's "system/sync.service". File states
// other than "enabled" and "disabled" only make a unit known.
StatoLaunchd statoLaunchd() {
    StatoLaunchd s;
    for (const auto ambito : {AmbitoServizi::utente, AmbitoServizi::sistema}) {
        const std::string dominio = ambito == AmbitoServizi::utente ? dominioUtente() : "system";
        const LetturaGestore l = leggiGestoreServizi(ambito);
        for (const auto& [unita, stato] : l.statiFile) {
            s.noti.insert(dominio + "/" + unita);
            if (stato == "disabled") s.spenti.insert(dominio + "/" + unita);
            if (stato == "enabled") s.accesi.insert(dominio + "/" + unita);
        }
        // A running unit may have no file state at all, so it is added to the known ones here as
        // well.
        for (const auto& [unita, pid] : l.pid) {
            s.noti.insert(dominio + "/" + unita);
            s.pid[dominio + "/" + unita] = pid;
        }
    }
    return s;
}

std::vector<ServizioBG> leggi() {
    // The managers are read once, before the entries, and this one snapshot serves both the filter
    // below and the state put on each record.
    const StatoLaunchd stato = statoLaunchd();
    const auto base = unitaDelSistemaDiBase(luoghi().radice);
    std::vector<Candidato> candidati;
    for (auto& v : leggiVociAvvio(true)) {
        // The checks on the entry come before it is moved into the candidate; afterwards it must
        // be read through c.voce.
        if (v.file.ends_with(".desktop") || intoccabile(v.label, base)) continue;   // login items have their own page
        Candidato c{std::move(v), {}};
        ServizioBG& s = c.servizio;
        s.label = c.voce.label;
        s.plist = c.voce.file;
        s.programma = c.voce.programma;
        s.sistema = c.voce.cerchia == CerchiaAvvio::sistema;
        s.nonLetto = percheNonLetto(c.voce.illegibile);
        // A unit nothing enables stays out unless its manager says it can be
        // switched; a template ("x@.service") only stands for its instances.
        if (unitaDiServizio(c.voce) && !c.voce.alCaricamento &&
            ((!stato.spenti.count(s.id()) && !stato.accesi.count(s.id())) || s.label.ends_with("@.service")))
            continue;
        candidati.push_back(std::move(c));
    }
    // Sized in advance so that each task writes the slot of its own index, and firme[i] always
    // belongs to candidati[i] whatever order the tasks finish in.
    std::vector<FirmaMac> firme(candidati.size());
    std::mutex lucchetto;
    perOgniInParallelo(candidati.size(), [&](std::size_t i) {
        const std::string& p = candidati[i].servizio.programma;
        // The signature is read before the lock is taken, so the slow part runs in parallel and
        // only the store is serialized. An empty program is replaced by a path so that there is
        // always one to check.
        FirmaMac f = leggiFirma(luoghi().diSistema(p.empty() ? "/nessuno" : p).string());
        std::lock_guard g(lucchetto);
        firme[i] = std::move(f);
    });
    std::vector<std::string> file;
    for (const auto& c : candidati) {
        file.push_back(comeLoVedeIlSistema(c.servizio.plist));
        if (!c.servizio.programma.empty()) file.push_back(c.servizio.programma);
    }
    // One query covers the files of all candidates, instead of one per service.
    const auto pacchetti = pacchettiDeiFile(file);
    const auto pacchettoDi = [&](const std::string& p) -> std::optional<std::string> {
        const auto it = pacchetti.find(p);
        return it == pacchetti.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const bool delProprietario = proprietarioDiQuestoMac().macDelProprietario;
    std::vector<ServizioBG> servizi;
    for (std::size_t i = 0; i < candidati.size(); ++i) {
        // Only the record is moved out; the entry stays in the candidate and is read through v
        // below.
        ServizioBG s = std::move(candidati[i].servizio);
        const VoceAvvio& v = candidati[i].voce;
        const auto& prefissi = AppDelProduttore::prefissi();
        // A tool is the owner's by its signature, or, on the owner's own machine only, by a label
        // that starts with one of the producer's prefixes.
        s.tuo = firme[i].tipo == FirmaMac::Tipo::tua ||
                (delProprietario && std::any_of(prefissi.begin(), prefissi.end(),
                                                [&](const std::string& p) { return s.label.starts_with(p); }));
        // The unit belongs to whoever installed its file: a unit that runs a
        // packaged program (bash, python) is not that package's.
        const auto pacchetto = pacchettoDi(comeLoVedeIlSistema(s.plist));
        // The user's own group takes what is left: no owner's tool, no package, a file in the home
        // and a program that still exists. An entry whose program is gone goes on to marcaDi
        // instead, which puts it among the leftovers of removed apps.
        const bool dellUtente = !s.tuo && !pacchetto && v.cerchia == CerchiaAvvio::utente && nellaCasa(s.plist) &&
                                firme[i].tipo != FirmaMac::Tipo::manca;
        s.marca = dellUtente ? marcaUtente() : marcaDi(firme[i], s.tuo, s.label, pacchetto);
        s.orfano = firme[i].tipo == FirmaMac::Tipo::manca;
        s.sospetto = motivoSospetto(s.label, s.plist, s.programma,
                                    ControlliMac::copioneDi(v.programma, v.argomenti).has_value(), s.sistema, s.tuo);
        // Must come after the label and scope are set, because the state is found through the id
        // they form.
        s.applicaStato(stato.pid, stato.spenti);
        servizi.push_back(std::move(s));
    }
    segnaAvviiARichiesta(servizi);
    // Vendors and names are compared without regard to case, so "acme" and "Acme" stand together;
    // full ties keep the order of the entries.
    std::stable_sort(servizi.begin(), servizi.end(), [](const ServizioBG& a, const ServizioBG& b) {
        const std::string ma = minuscolo(a.marca), mb = minuscolo(b.marca);
        if (ma != mb) return ma < mb;
        return minuscolo(a.nomeLeggibile()) < minuscolo(b.nomeLeggibile());
    });
    return servizi;
}

Esito spegniEAccendi(const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi) {
    const auto base = unitaDelSistemaDiBase(luoghi().radice);
    // The helper is brought up only if some system service will really be switched, and at most
    // once for both lists. For user units alone it stays false and nobody is asked for anything.
    bool aiutante = false, nessunoChiede = false;
    for (const auto* lista : {&spegni, &accendi}) {
        const auto primo = std::find_if(lista->begin(), lista->end(),
                                        [&](const ServizioBG& s) { return s.sistema && !intoccabile(s.label, base); });
        if (primo != lista->end()) {
            aiutante = ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede);
            break;
        }
    }
    std::map<std::string, std::string> motivi;
    // Sends one switch and keeps only the reason for a failure. Nothing here decides the outcome:
    // an untouchable unit is passed over without a reason and still gets its line from the final
    // reading.
    const auto cambia = [&](const ServizioBG& s, bool accendere) {
        if (intoccabile(s.label, base)) return;
        if (!s.sistema) {
            cambiaUnitaUtente(s.label, accendere);   // judged by the reading below
            return;
        }
        if (!aiutante) {
            motivi[s.id()] = motivoSenzaAiutante(nessunoChiede);
            return;
        }
        const auto risposta = accendere
                                  ? ChiamaAiutante::accendiServizio(s.label, aiutanteNonApprovato, attesaAiutanteSecondi)
                                  : ChiamaAiutante::spegniServizio(s.label, aiutanteNonApprovato, attesaAiutanteSecondi);
        if (risposta) motivi[s.id()] = *risposta;
    };
    // Everything off goes first, then everything on, so a service present in both lists ends with
    // the request to switch it on.
    for (const auto& s : spegni) cambia(s, false);
    for (const auto& s : accendi) cambia(s, true);
    // Read only after every switch has been sent; an earlier snapshot would report the state
    // before the change.
    const auto spenti = statoLaunchd().spenti;
    const auto motivo = [&](const ServizioBG& s) {
        const auto it = motivi.find(s.id());
        return it == motivi.end() ? std::string() : aggiuntaTraParentesi(it->second);
    };
    // What can still start a unit is read back once it is off, not taken from before.
    std::vector<ServizioBG> spentiOra;
    // Only units confirmed as off are asked about, since only their lines carry the note on
    // starting by request.
    for (const auto& s : spegni)
        if (spenti.count(s.id())) spentiOra.push_back(s);
    segnaAvviiARichiesta(spentiOra);
    Esito e;
    for (const auto& s : spegni) {
        const auto ora = std::find_if(spentiOra.begin(), spentiOra.end(), [&](const ServizioBG& o) { return o.id() == s.id(); });
        // The manager's state outweighs the helper's answer: a unit now listed as off is reported
        // as done even if a reason was noted for it.
        if (ora != spentiOra.end())
            e.fatti.push_back("Spento: " + nomeSenzaEquivoci(s.nomeLeggibile()) + " (" + nomeSenzaEquivoci(s.label) + ")" +
                              (ora->aRichiesta ? puoAncoraPartireARichiesta : ""));
        else e.saltati.push_back(nomeSenzaEquivoci(s.nomeLeggibile()) + nonSiESpento + motivo(s));
    }
    for (const auto& s : accendi) {
        // Being back on is judged by no longer being listed as off; the process need not be
        // running yet.
        if (spenti.count(s.id())) {
            e.saltati.push_back(nomeSenzaEquivoci(s.nomeLeggibile()) + nonSiERiacceso + motivo(s));
            continue;
        }
        std::string riga = "Riacceso: " + nomeSenzaEquivoci(s.nomeLeggibile()) + " (" + nomeSenzaEquivoci(s.label) + ")";
        if (s.dentroApp) riga += ripartePoi;
        e.fatti.push_back(std::move(riga));
    }
    return e;
}

Esito esegui(const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi) {
    Esito e = spegniEAccendi(spegni, accendi);
    // The "SALTATO: " mark goes only into the log lines; the result returned to the caller keeps
    // the skipped texts without it.
    std::vector<std::string> righe = e.fatti;
    for (const auto& s : e.saltati) righe.push_back("SALTATO: " + s);
    scriviNelRegistro(sezioneServiziInBackground, righe);
    return e;
}

}  // namespace velto::Servizi
