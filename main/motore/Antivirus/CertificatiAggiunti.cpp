#include "motore/Antivirus/CertificatiAggiunti.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/CertificatiPem.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace limitiAntivirus;

// The places of the system's store, as update-ca-certificates keeps them on Debian.
constexpr std::string_view cartellaLocale = "/usr/local/share/ca-certificates";
constexpr std::string_view cartellaDistribuzione = "/usr/share/ca-certificates";
constexpr std::string_view cartellaCerts = "/etc/ssl/certs";
constexpr std::string_view fascio = "/etc/ssl/certs/ca-certificates.crt";
constexpr std::string_view configurazione = "/etc/ca-certificates.conf";
// What the distribution's bundle is: the files its package installed.
constexpr std::string_view elencoDelPacchetto = "/var/lib/dpkg/info/ca-certificates.list";

// A certificate in an NSS database that vouches for sites, mail or code: its
// trust object says "trusted authority" or "trusted peer" for that use. The
// values are NSS's attribute and trust numbers as its SQLite store keeps them
// (four bytes, most significant first); the first row says the table was read.
constexpr const char* certificatiFidatiNss =
    "SELECT 'letto', '' UNION ALL "
    "SELECT 'certificato', c.a3 FROM nssPublic AS c JOIN nssPublic AS t ON t.a81 = c.a81 AND t.a82 = c.a82 "
    "WHERE c.a0 = X'00000001' AND t.a0 = X'CE534353' AND ("
    "t.ace536358 IN (X'CE534352', X'CE534351') OR t.ace53635b IN (X'CE534352', X'CE534351') OR "
    "t.ace53635a = X'CE534352')";

using FileLetto = FileConfigurazione;
using Stato = FileConfigurazione::Stato;
FileLetto leggi(const fs::path& p) { return leggiConfigurazione(p); }

fs::path diSistema(std::string_view assoluto) { return luoghi().diSistema(assoluto); }

std::string dettaglio(const std::string& nome, const std::string& dove) {
    return nomeSenzaEquivoci(nome) + " · " + nomeSenzaEquivoci(dove);
}

// The certificates of a file placed in the store by hand, each named; a file
// whose text holds none is named by its own name.
void aggiungiFile(const std::string& mostrato, const FileLetto& f, LetturaDiFonti& l, std::set<std::string>& noti) {
    if (f.stato == Stato::illeggibile) l.nonLetti.push_back(nomeSenzaEquivoci(mostrato));
    if (f.stato != Stato::letto) return;
    const auto certificati = certificatiPem(f.testo);
    if (certificati.empty()) l.trovati.push_back(dettaglio(fs::path(mostrato).filename().string(), mostrato));
    for (const CertificatoPem& c : certificati) {
        if (!noti.insert(c.corpo).second) continue;
        l.trovati.push_back(dettaglio(c.nome.empty() ? fs::path(mostrato).filename().string() : c.nome, mostrato));
    }
}

// The bundle's own certificates, by the files its package installed; nothing when that list cannot be read.
std::optional<std::set<std::string>> fileDellaDistribuzione(LetturaDiFonti& l, std::set<std::string>& noti) {
    const FileLetto elenco = leggi(diSistema(elencoDelPacchetto));
    if (elenco.stato != Stato::letto) return std::nullopt;
    std::set<std::string> file;
    for (const std::string& riga : righeNonVuote(elenco.testo)) {
        if (!riga.starts_with(std::string(cartellaDistribuzione) + "/") || !riga.ends_with(".crt")) continue;
        file.insert(riga);
        const FileLetto f = leggi(diSistema(riga));
        if (f.stato == Stato::illeggibile) l.nonLetti.push_back(nomeSenzaEquivoci(riga));
        for (const CertificatoPem& c : certificatiPem(f.testo)) noti.insert(c.corpo);
    }
    return file;
}

// update-ca-certificates takes every ".crt" below the folder, following links.
void cartellaDellAmministratore(LetturaDiFonti& l, std::set<std::string>& noti) {
    const fs::path radice = diSistema(cartellaLocale);
    std::error_code e;
    if (fs::symlink_status(radice, e).type() == fs::file_type::not_found) return;
    fs::recursive_directory_iterator it(radice, fs::directory_options::follow_directory_symlink, e), fine;
    if (e) {
        l.nonLetti.emplace_back(cartellaLocale);
        return;
    }
    std::vector<std::string> relativi;
    for (; it != fine && relativi.size() < massimiFileCertificati; it.increment(e)) {
        if (e) {
            l.nonLetti.emplace_back(cartellaLocale);
            break;
        }
        if (it.depth() >= massimaProfonditaCertificati) it.disable_recursion_pending();
        if (it->path().extension() == ".crt" && !it->is_directory(e))
            relativi.push_back(it->path().lexically_relative(radice).string());
    }
    std::sort(relativi.begin(), relativi.end());
    for (const std::string& r : relativi)
        aggiungiFile(std::string(cartellaLocale) + "/" + r, leggi(radice / r), l, noti);
}

// The certificates the configuration lists outside the distribution's
// files (an "extra" folder of the administrator's, as a rule).
void elencatiNellaConfigurazione(const FileLetto& conf, const std::set<std::string>& distribuzione, LetturaDiFonti& l,
                                 std::set<std::string>& noti) {
    for (const std::string& grezza : righeNonVuote(conf.testo)) {
        const std::string riga = senzaSpaziEACapo(grezza);
        if (riga.empty() || riga.starts_with('#') || riga.starts_with('!')) continue;
        const std::string percorso = std::string(cartellaDistribuzione) + "/" + riga;
        if (distribuzione.contains(percorso)) continue;
        const fs::path relativo(riga);
        const bool esce = relativo.is_absolute() ||
                          std::any_of(relativo.begin(), relativo.end(), [](const fs::path& p) { return p == ".."; });
        if (esce) l.trovati.push_back(dettaglio(riga, std::string(configurazione)));
        else aggiungiFile(percorso, leggi(diSistema(percorso)), l, noti);
    }
}

// A certificate written into /etc/ssl/certs itself, or linked there from
// outside the two folders above: OpenSSL's programs trust it from that folder.
void messiNellaCartella(LetturaDiFonti& l, std::set<std::string>& noti) {
    const fs::path cartella = diSistema(cartellaCerts);
    std::vector<std::string> nomi = elencaCartella(cartella.string());
    std::sort(nomi.begin(), nomi.end());
    for (const std::string& nome : nomi) {
        if ((!nome.ends_with(".pem") && !nome.ends_with(".crt")) || nome == fs::path(fascio).filename()) continue;
        const std::string mostrato = std::string(cartellaCerts) + "/" + nome;
        std::error_code e;
        if (fs::is_symlink(cartella / nome, e)) {
            const fs::path meta = fs::read_symlink(cartella / nome, e);
            const std::string dove =
                (meta.is_absolute() ? meta : (fs::path(cartellaCerts) / meta)).lexically_normal().string();
            if (dove.starts_with(std::string(cartellaDistribuzione) + "/") ||
                dove.starts_with(std::string(cartellaLocale) + "/"))
                continue;
        }
        const FileLetto f = leggi(cartella / nome);
        if (f.stato == Stato::illeggibile) l.nonLetti.push_back(nomeSenzaEquivoci(mostrato));
        for (const CertificatoPem& c : certificatiPem(f.testo)) {
            // A server's own certificate (the system's snake-oil one) vouches for no one else.
            if (!c.autorita && !c.nome.empty()) continue;
            if (!noti.insert(c.corpo).second) continue;
            l.trovati.push_back(dettaglio(c.nome.empty() ? nome : c.nome, mostrato));
        }
    }
}

// What the bundle holds beyond every source above: written into it by hand.
void soloNelFascio(const FileLetto& f, LetturaDiFonti& l, std::set<std::string>& noti) {
    for (const CertificatoPem& c : certificatiPem(f.testo))
        if (noti.insert(c.corpo).second) l.trovati.push_back(dettaglio(c.nome.empty() ? "?" : c.nome, std::string(fascio)));
}

struct DatabaseNss {
    fs::path file;
    std::string mostrato;
};

std::vector<DatabaseNss> databaseNss() {
    const fs::path casa = luoghi().casa;
    std::vector<DatabaseNss> db{{casa / ".pki/nssdb/cert9.db", luoghi().mostrato(casa / ".pki/nssdb")}};
    for (const char* firefox : {".mozilla/firefox", "snap/firefox/common/.mozilla/firefox",
                                ".var/app/org.mozilla.firefox/.mozilla/firefox"}) {
        std::vector<std::string> profili = elencaCartella((casa / firefox).string());
        std::sort(profili.begin(), profili.end());
        for (const std::string& p : profili)
            db.push_back({casa / firefox / p / "cert9.db", luogoFirefox(luoghi().mostrato(casa / firefox / p))});
    }
    return db;
}

}  // namespace

LetturaDiFonti certificatiDelSistema() {
    LetturaDiFonti l;
    std::set<std::string> noti;
    const auto distribuzione = fileDellaDistribuzione(l, noti);
    cartellaDellAmministratore(l, noti);
    // Without the package's own list nothing tells the distribution's
    // certificates from the others: the configuration and the bundle, where
    // they are, stay unread rather than all read as added.
    const FileLetto conf = leggi(diSistema(configurazione));
    if (conf.stato == Stato::illeggibile || (conf.stato == Stato::letto && !distribuzione))
        l.nonLetti.emplace_back(configurazione);
    else if (distribuzione)
        elencatiNellaConfigurazione(conf, *distribuzione, l, noti);
    messiNellaCartella(l, noti);
    const FileLetto bundle = leggi(diSistema(fascio));
    if (bundle.stato == Stato::illeggibile || (bundle.stato == Stato::letto && !distribuzione))
        l.nonLetti.emplace_back(fascio);
    else if (distribuzione)
        soloNelFascio(bundle, l, noti);
    return l;
}

LetturaDiFonti certificatiDellUtente() {
    LetturaDiFonti l;
    for (const DatabaseNss& db : databaseNss()) {
        std::error_code e;
        if (fs::symlink_status(db.file, e).type() == fs::file_type::not_found) continue;
        const RigheDatabase righe = leggiCopiaDatabase(db.file.string(), certificatiFidatiNss);
        if (righe.empty()) {
            l.nonLetti.push_back(nomeSenzaEquivoci(db.mostrato));
            continue;
        }
        for (const auto& r : righe) {
            if (r.size() < 2 || r[0] != "certificato") continue;
            std::string nome = r[1];
            while (!nome.empty() && nome.back() == '\0') nome.pop_back();
            l.trovati.push_back(dettaglio(nome.empty() ? "?" : riparaUtf8(nome), db.mostrato));
        }
    }
    return l;
}

ControlloMac rigaCertificati() {
    LetturaDiFonti l = certificatiDelSistema();
    l.aggiungi(certificatiDellUtente());
    return rigaDaFonti(l, GruppoControllo::configurazioni, titoloCertificatiAggiunti, notaCertificatiAggiunti,
                       {ControlloMac::Livello::attenzione, std::to_string(l.trovati.size())}, "nessuno");
}

}  // namespace velto
