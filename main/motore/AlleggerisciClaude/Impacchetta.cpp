#include "motore/AlleggerisciClaude/Impacchetta.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AlleggerisciClaude/LimitiClaude.h"
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Archivio.h"
#include "piattaforma/CartellaPrivata.h"
#include "piattaforma/SpostaSenzaPerdere.h"

namespace velto::AlleggerisciClaude {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t pezzoArchivioByte = 1 << 20;
// The scratch folders where a packed chat is unpacked again to be compared.
constexpr std::string_view prefissoProva = "velto-prova-";
constexpr std::string_view estensioneArchivio = ".tar.xz";
constexpr std::string_view estensioneChat = ".jsonl";
// Scratch folders beside the archives and inside a project folder; hidden, and never named like a chat.
constexpr std::string_view prefissoPacco = ".velto-pacco-";
constexpr std::string_view prefissoRipristino = ".velto-ripristino-";

std::int64_t liberabile(const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    return peso ? peso->liberabile : 0;
}

bool tipo(const fs::path& p, fs::file_type atteso) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == atteso;
}

// One entry of the archive: a folder, a link (as a link) or a regular file's bytes.
bool aggiungiVoce(ScrittoreArchivio& a, const fs::path& percorso, const std::string& nome) {
    std::error_code ec;
    const auto stato = fs::symlink_status(percorso, ec);
    if (ec) return false;
    IntestazioneArchivio voce;
    voce.nome = nome;
    voce.permessi = static_cast<unsigned>(stato.permissions() & fs::perms::mask);
    const auto quando = fs::last_write_time(percorso, ec);
    if (!ec)
        voce.modificaSecondi = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::file_clock::to_sys(quando).time_since_epoch())
                                   .count();
    if (stato.type() == fs::file_type::directory) {
        voce.tipo = TipoVoceArchivio::cartella;
        return a.intestazione(voce);
    }
    if (stato.type() == fs::file_type::symlink) {
        voce.tipo = TipoVoceArchivio::collegamento;
        voce.collegamento = fs::read_symlink(percorso, ec).string();
        return !ec && a.intestazione(voce);
    }
    if (stato.type() != fs::file_type::regular) return true;   // a pipe or a device is no part of a chat
    std::ifstream in(percorso, std::ios::binary);
    if (!in) return false;
    voce.tipo = TipoVoceArchivio::file;
    voce.dimensione = static_cast<std::int64_t>(fs::file_size(percorso, ec));
    if (ec || !a.intestazione(voce)) return false;
    std::vector<char> pezzo(pezzoArchivioByte);
    while (in.read(pezzo.data(), static_cast<std::streamsize>(pezzo.size())) || in.gcount() > 0)
        if (!a.dati(pezzo.data(), static_cast<std::size_t>(in.gcount()))) return false;
    return true;
}

bool scriviArchivio(const std::string& archivio, const fs::path& base, const std::vector<std::string>& voci) {
    const auto a = creaTarXz(archivio);
    if (!a) return false;
    bool bene = true;
    for (const auto& voce : voci) {
        bene = bene && aggiungiVoce(*a, base / voce, voce);
        if (!tipo(base / voce, fs::file_type::directory)) continue;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(base / voce, ec), fine; bene && !ec && it != fine; it.increment(ec))
            bene = aggiungiVoce(*a, it->path(), voce + "/" + it->path().lexically_relative(base / voce).string());
        bene = bene && !ec;
    }
    return a->chiudi() && bene;
}

std::unique_ptr<LettoreArchivio> apriArchivio(const std::string& archivio) {
    return apriFileArchivio(archivio, FormatoArchivio::tarXz, pezzoArchivioByte).lettore;
}

// An entry of the chat `sessione`: its transcript or something under its
// companion folder, relative, without "..", and a link only to a place beside it.
bool nomeRelativo(const std::optional<std::string>& nome) {
    if (!nome) return false;
    const fs::path p(*nome);
    if (p.is_absolute() || p.empty()) return false;
    for (const auto& parte : p)
        if (parte == ".." || parte == ".") return false;
    return true;
}

bool voceDellaChat(const VoceArchivio& voce, const std::string& sessione) {
    if (!nomeRelativo(voce.nome)) return false;
    const std::string testo = fs::path(*voce.nome).generic_string();
    const bool suo = testo == sessione + std::string(estensioneChat) || testo == sessione ||
                     testo.starts_with(sessione + "/");
    if (!suo || voce.collegamentoFisso) return false;
    if (voce.tipo == TipoVoceArchivio::collegamento) {
        if (!voce.collegamento || fs::path(*voce.collegamento).is_absolute()) return false;
        for (const auto& parte : fs::path(*voce.collegamento))
            if (parte == "..") return false;
        return true;
    }
    return voce.tipo == TipoVoceArchivio::file || voce.tipo == TipoVoceArchivio::cartella;
}

// An entry's name with its empty parts left out ("a//b/" is "a/b").
std::string nomeNormale(const std::string& nome) {
    std::string normale;
    for (const auto& parte : fs::path(nome))
        if (!parte.empty()) normale += (normale.empty() ? "" : "/") + parte.string();
    return normale;
}

// True when every entry of the archive belongs to the chat, no name comes
// twice (the unpacking would keep one and lose the other) and their sizes
// together stay within `massimoByte`. An entry too large is refused at its
// header, before its bytes are unpacked even to be skipped.
bool soloLaChat(const std::string& archivio, const std::string& sessione, std::int64_t massimoByte) {
    const auto a = apriArchivio(archivio);
    if (!a) return false;
    VoceArchivio voce;
    PassoArchivio r = PassoArchivio::voce;
    bool qualcosa = false;
    std::int64_t totale = 0;
    std::set<std::string> nomi;
    while ((r = a->prossima(voce)) == PassoArchivio::voce) {
        if (!voceDellaChat(voce, sessione) || !nomi.insert(nomeNormale(*voce.nome)).second) return false;
        const std::int64_t misura = std::max<std::int64_t>(0, voce.dimensione.value_or(0));
        if (misura > massimoByte - totale) return false;
        totale += misura;
        qualcosa = true;
    }
    return r == PassoArchivio::fine && qualcosa;
}

std::function<bool(std::string_view)>& guasto() {
    static std::function<bool(std::string_view)> g;
    return g;
}

// False where a test makes this step fail as a full disk would.
bool passo(std::string_view nome) { return !guasto() || !guasto()(nome); }

// Unpacks the archive under `destinazione`, never writing over anything and
// never more than `massimoByte` in all.
bool estrai(const std::string& archivio, const fs::path& destinazione, std::int64_t massimoByte) {
    // The extraction refuses to write through any link on the way, the home's own
    // included (a home reached through a link): it is given the real path.
    std::error_code ec;
    const fs::path reale = fs::canonical(destinazione, ec);
    if (ec) return false;
    const auto a = apriArchivio(archivio);
    if (!a) return false;
    // The entries' names are made absolute under the destination here, so
    // they are checked for a way out before that.
    VoceArchivio voce;
    PassoArchivio r = PassoArchivio::voce;
    std::int64_t scritti = 0;
    const auto primaDelBlocco = [&](std::size_t lunghezza) {
        scritti += static_cast<std::int64_t>(lunghezza);
        return scritti <= massimoByte && passo("scrivi");
    };
    while ((r = a->prossima(voce)) == PassoArchivio::voce) {
        if (!nomeRelativo(voce.nome) || !passo("voce")) return false;
        if (!a->estraiVoce((reale / *voce.nome).string(), primaDelBlocco)) return false;
    }
    return r == PassoArchivio::fine && a->concludiEstrazione();
}

void togliArchivio(const std::string& archivio) {
    std::error_code ec;
    fs::remove(archivio, ec);
}

// The archive unpacked in a private scratch folder holds exactly the chat's files.
bool identico(const std::string& archivio, const std::string& cartella, const std::vector<std::string>& voci) {
    const auto prova = CartellaPrivata::crea(prefissoProva);
    if (!prova || !estrai(archivio, prova->percorso(), std::numeric_limits<std::int64_t>::max())) return false;
    const auto originali = impronteCartella(cartella, voci);
    return !originali.empty() && originali == impronteCartella(prova->percorso().string(), voci);
}

// Scratch folders of a packing or a restore that a killed run left behind.
void spazzaAppoggi(const fs::path& cartella, std::string_view prefisso) {
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(cartella, ec))
        if (voce.path().filename().string().starts_with(prefisso)) rimuoviAlbero(voce.path().string());
}

// The archive written and checked under a scratch name beside its place,
// then renamed there (never over anything); a problem's text otherwise, with
// nothing left behind.
std::optional<std::string> archivioAlPosto(const std::string& archivio, const std::string& cartella,
                                           const std::vector<std::string>& voci) {
    // The real folder: the move into place opens no link on its way (a home reached through one included).
    std::error_code ec;
    const fs::path accanto = fs::canonical(fs::path(archivio).parent_path(), ec);
    if (ec) return archivioNonRiuscito;
    const std::string alPosto = (accanto / fs::path(archivio).filename()).string();
    spazzaAppoggi(accanto, prefissoPacco);
    const auto appoggio = creaCartellaAccanto(accanto, prefissoPacco);
    if (!appoggio) return archivioNonRiuscito;
    // Not named like an archive, so no listing of packed chats ever shows it.
    const std::string parziale = (*appoggio / (fs::path(archivio).filename().string() + ".parziale")).string();
    std::optional<std::string> problema;
    if (!scriviArchivio(parziale, cartella, voci))
        problema = archivioNonRiuscito;
    else if (!identico(parziale, cartella, voci))
        problema = archivioNonIdentico;
    else if (spostaSenzaPerdere(parziale, alPosto) != 0)
        problema = archivioNonRiuscito;
    rimuoviAlbero(appoggio->string());
    return problema;
}

// The chat moved from the scratch folder into place: the companion first and
// the transcript last, so a transcript in place always has all of its chat
// beside it; when the transcript cannot follow, the companion goes back.
bool mettiAlPosto(const fs::path& appoggio, const fs::path& destinazione, const std::string& sessione) {
    const std::string file = sessione + std::string(estensioneChat);
    if (!tipo(appoggio / file, fs::file_type::regular)) return false;
    const bool compagna = !tipo(appoggio / sessione, fs::file_type::not_found);
    if (compagna && (!passo("sposta") ||
                     spostaSenzaPerdere((appoggio / sessione).string(), (destinazione / sessione).string()) != 0))
        return false;
    if (passo("sposta") && spostaSenzaPerdere((appoggio / file).string(), (destinazione / file).string()) == 0)
        return true;
    if (compagna) spostaSenzaPerdere((destinazione / sessione).string(), (appoggio / sessione).string());
    return false;
}

}  // namespace

void spazzaProvePrivate() { spazzaCartellePrivate(prefissoProva); }

std::map<std::string, std::string> impronteCartella(const std::string& base, const std::vector<std::string>& voci) {
    std::map<std::string, std::string> tabella;
    for (const auto& voce : voci) {
        const fs::path p = fs::path(base) / voce;
        if (!tipo(p, fs::file_type::directory)) {
            if (const auto d = improntaSHA256(p.string())) tabella[voce] = *d;
            continue;
        }
        std::error_code ec;
        for (fs::recursive_directory_iterator it(p, ec), fine; !ec && it != fine; it.increment(ec)) {
            if (tipo(it->path(), fs::file_type::directory)) continue;
            if (const auto d = improntaSHA256(it->path().string()))
                tabella[voce + "/" + it->path().lexically_relative(p).string()] = *d;
        }
    }
    return tabella;
}

void impacchetta(const std::vector<std::string>& trascrizioni, Esito& esito) {
    const std::string progetti = cartellaClaude() + "/projects/";
    for (const auto& percorso : trascrizioni) {
        if (!percorso.starts_with(progetti) || !percorso.ends_with(estensioneChat)) continue;
        const auto barra = percorso.rfind('/');
        const std::string cartella = percorso.substr(0, barra);
        const std::string file = percorso.substr(barra + 1);
        const std::string sessione = file.substr(0, file.size() - estensioneChat.size());
        const std::string progetto = cartella.substr(cartella.rfind('/') + 1);
        if (cartella.ends_with("/memory") || cartella.substr(0, cartella.rfind('/') + 1) != progetti || progetto.empty() ||
            progetto == "." || progetto == ".." || sessione.empty())
            continue;
        std::vector<std::string> voci{file};
        if (tipo(cartella + "/" + sessione, fs::file_type::directory)) voci.push_back(sessione);
        const std::string archivio =
            cartellaImpacchettate() + "/" + progetto + "/" + sessione + std::string(estensioneArchivio);
        std::error_code ec;
        fs::create_directories(fs::path(archivio).parent_path(), ec);
        // An archive already there may be the chat's only whole copy (what lies
        // beside it may have come back in part): it is never replaced.
        if (!tipo(archivio, fs::file_type::not_found)) {
            esito.problemi.push_back(sessione + archivioGiaEsiste);
            continue;
        }
        if (const auto problema = archivioAlPosto(archivio, cartella, voci)) {
            esito.problemi.push_back(sessione + ": " + *problema);
            continue;
        }
        // The removal opens no link on its way: it goes through the real folder.
        const fs::path reale = fs::canonical(cartella, ec);
        // What is saved is what the removal counted as it went, less the
        // archive that now holds it: never a weighing made before, which the
        // chat's own writes may have moved since.
        std::int64_t tolti = 0;
        for (const auto& v : voci) rimuoviAlbero(((ec ? fs::path(cartella) : reale) / v).string(), tolti);
        ++esito.impacchettate;
        esito.byteRisparmiati += std::max<std::int64_t>(0, tolti - liberabile(archivio));
    }
}

bool ripristina(const std::string& archivio) { return ripristina(archivio, limitiClaude::chatRipristinataMassimaByte); }

bool ripristina(const std::string& archivio, std::int64_t massimoByte) {
    const std::string radice = cartellaImpacchettate() + "/";
    if (!archivio.starts_with(radice) || !archivio.ends_with(estensioneArchivio)) return false;
    for (const auto& parte : fs::path(archivio.substr(radice.size())))
        if (parte == ".." || parte == ".") return false;
    const fs::path percorso(archivio);
    const std::string progetto = percorso.parent_path().filename().string();
    const std::string nome = percorso.filename().string();
    const std::string sessione = nome.substr(0, nome.size() - estensioneArchivio.size());
    if (progetto.empty() || sessione.empty() || percorso.parent_path().string() + "/" == radice) return false;
    const fs::path destinazione = fs::path(cartellaClaude()) / "projects" / progetto;
    const fs::path trascrizione = destinazione / (sessione + std::string(estensioneChat));
    // Nothing is written over, not even a companion folder left behind.
    if (!tipo(trascrizione, fs::file_type::not_found) || !tipo(destinazione / sessione, fs::file_type::not_found))
        return false;
    if (!soloLaChat(archivio, sessione, massimoByte)) return false;
    std::error_code ec;
    fs::create_directories(destinazione, ec);
    if (ec || !passo("cartella")) return false;
    // Unpacked whole beside its place first: a failure anywhere (a full disk,
    // an entry refused halfway) leaves no part of the chat where it belongs,
    // and a later try finds the way clear.
    const fs::path reale = fs::canonical(destinazione, ec);
    if (ec) return false;
    spazzaAppoggi(reale, prefissoRipristino);
    const auto appoggio = creaCartellaAccanto(reale, prefissoRipristino);
    if (!appoggio) return false;
    const bool fatto = estrai(archivio, *appoggio, massimoByte) && mettiAlPosto(*appoggio, reale, sessione);
    rimuoviAlbero(appoggio->string());
    if (fatto) togliArchivio(archivio);
    return fatto;
}

void impostaGuastoRipristino(std::function<bool(std::string_view passo)> g) { guasto() = std::move(g); }

}  // namespace velto::AlleggerisciClaude
