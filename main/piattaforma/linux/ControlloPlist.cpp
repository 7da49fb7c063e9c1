#include "piattaforma/linux/ControlloPlist.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

// A tag's name as libplist's reader takes it: up to a space or an angle bracket.
std::string_view nomeDelTag(std::string_view t, std::size_t da) {
    const auto f = t.find_first_of(" \t\r\n<>", da);
    return t.substr(da, f == std::string_view::npos ? f : f - da);
}

bool contenitore(std::string_view nome) { return nome == "array" || nome == "dict"; }

// The XML form, read the way libplist's own reader splits it: a processing
// instruction, a comment, a CDATA section and the DOCTYPE (with its internal
// subset) hold no elements; an array or a dictionary nests unless its tag is
// empty, and only its own closing tag (which the reader insists on) ends it.
// A NUL byte is not XML at all. XML names no shared objects and the reader
// expands no entity past its own text, so the values' bytes are at most the
// text between the tags and inside CDATA sections, counted as it is met.
std::optional<PlistIllegibile> rifiutoXml(std::string_view t, const MisuraPlist& limiti, MisuraPlist& misura) {
    if (t.find('\0') != std::string_view::npos) return PlistIllegibile::nul;
    std::size_t profondita = 0, nodi = 0, testo = 0;
    const auto salta = [&t](std::size_t da, std::string_view fine) {
        const auto f = t.find(fine, da);
        return f == std::string_view::npos ? f : f + fine.size();
    };
    std::size_t fineMarcatura = 0;
    for (std::size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i)) {
        testo += i - fineMarcatura;
        const auto resto = t.substr(i);
        if (resto.starts_with("<!--")) {
            i = salta(i + 4, "-->");
        } else if (resto.starts_with("<![CDATA[")) {
            const auto inizio = i;
            i = salta(i + 9, "]]>");
            if (i != std::string_view::npos) testo += i - inizio;
        } else if (resto.starts_with("<?")) {
            i = salta(i + 2, "?>");
        } else if (resto.starts_with("<!")) {
            const auto f = t.find_first_of("[>", i);
            i = f == std::string_view::npos ? f : t[f] == '[' ? salta(f, "]>") : f + 1;
        } else if (resto.starts_with("</")) {
            if (contenitore(nomeDelTag(t, i + 2)) && profondita > 0) --profondita;
            i += 2;
        } else {
            const auto f = t.find('>', i);
            if (f == std::string_view::npos) return PlistIllegibile::forma;
            if (t[f - 1] != '/' && contenitore(nomeDelTag(t, i + 1)) && ++profondita > annidamentoMassimo)
                return PlistIllegibile::annidamento;
            if (++nodi > limiti.valori) return PlistIllegibile::valori;
            i = f + 1;
        }
        if (i == std::string_view::npos) return PlistIllegibile::forma;
        if (testo > limiti.byte) return PlistIllegibile::byte;
        fineMarcatura = i;
    }
    misura = {nodi, testo};
    return std::nullopt;
}

// What one object of a binary list becomes once every reference under it is
// followed: its values, the bytes of its texts and data, and the containers on
// its longest way down (itself included).
struct Espansione {
    std::uint64_t valori = 0, byte = 0;
    std::size_t livelli = 0;
};

// The binary form ("bplist00"): a trailer names the offset table and the top
// object; containers name their members by object number, and may name one
// object many times (libplist's own writer stores equal values once), each
// reference a copy once libplist has read it. The walk keeps its own stack and
// works out each object's expansion once, from its members', so it never
// expands anything itself: what it reads is bounded by the file. Every object
// it meets is on some path from the top, and every member of a container it
// opens is one value of the expanded list, so objects and references are
// bounded by nodiMassimiPlist, and the texts read for a NUL by
// byteEspansiMassimiPlist, before the whole is known.
class Binario {
public:
    Binario(std::string_view b, const MisuraPlist& limiti) : b_(b), limiti_(limiti) {}

    std::optional<PlistIllegibile> rifiuto(MisuraPlist& misura) {
        if (b_.size() < 8 + 32) return PlistIllegibile::forma;
        const std::size_t coda = b_.size() - 32;
        misuraOffset_ = u8(coda + 6);
        misuraRiferimento_ = u8(coda + 7);
        const auto oggetti = intero(coda + 8, 8), radice = intero(coda + 16, 8), tabella = intero(coda + 24, 8);
        if (misuraOffset_ < 1 || misuraOffset_ > 8 || misuraRiferimento_ < 1 || misuraRiferimento_ > 8 ||
            !oggetti || !radice || !tabella || *oggetti == 0 || *radice >= *oggetti || *tabella < 8 ||
            *tabella > coda || (coda - *tabella) / misuraOffset_ < *oggetti)
            return PlistIllegibile::forma;
        oggetti_ = *oggetti;
        tabella_ = *tabella;
        if (const auto r = cammina(*radice)) return r;
        const Espansione& tutto = visti_[*radice].espansione;
        misura = {static_cast<std::size_t>(tutto.valori), static_cast<std::size_t>(tutto.byte)};
        return std::nullopt;
    }

private:
    // A container being opened: where its references start, how many, the next one to follow.
    struct Aperto {
        std::uint64_t oggetto;
        std::size_t da;
        std::uint64_t membri, prossimo = 0;
        Espansione espansione{1, 0, 1};
    };
    // An object met: its expansion, once every object under it is done.
    struct Visto {
        Espansione espansione;
        bool fatto = false;
    };

    std::uint8_t u8(std::size_t i) const { return static_cast<std::uint8_t>(b_[i]); }

    std::optional<std::uint64_t> intero(std::size_t da, std::size_t misura) const {
        if (da > b_.size() || b_.size() - da < misura) return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < misura; ++i) v = v << 8 | u8(da + i);
        return v;
    }

    // Where an object starts, inside the objects' area.
    std::optional<std::size_t> inizio(std::uint64_t oggetto) const {
        const auto o = intero(tabella_ + oggetto * misuraOffset_, misuraOffset_);
        if (!o || *o < 8 || *o >= tabella_) return std::nullopt;
        return static_cast<std::size_t>(*o);
    }

    // An object's count (inline in the marker, or an integer object after it) and where its payload starts.
    std::optional<std::pair<std::uint64_t, std::size_t>> conteggio(std::size_t at) const {
        const std::uint8_t info = u8(at) & 0x0F;
        if (info != 0x0F) return std::make_pair(std::uint64_t{info}, at + 1);
        if (at + 1 >= tabella_ || (u8(at + 1) & 0xF0) != 0x10) return std::nullopt;
        const std::size_t misura = std::size_t{1} << (u8(at + 1) & 0x0F);
        if (misura > 8) return std::nullopt;
        const auto n = intero(at + 2, misura);
        if (!n) return std::nullopt;
        return std::make_pair(*n, at + 2 + misura);
    }

    bool dentro(std::size_t da, std::uint64_t elementi, std::uint64_t misura) const {
        return da <= tabella_ && elementi <= (tabella_ - da) / misura;
    }

    bool testoSenzaNul(std::uint8_t tipo, std::size_t da, std::uint64_t n) const {
        if (tipo == 0x6) {   // UTF-16 big-endian
            for (std::uint64_t i = 0; i < n; ++i)
                if (u8(da + 2 * i) == 0 && u8(da + 2 * i + 1) == 0) return false;
            return true;
        }
        return b_.substr(da, n).find('\0') == std::string_view::npos;
    }

    // A text or a data object: inside the objects' area, within the bytes
    // allowed, and (a text) free of NUL. A UTF-16 unit may become 3 bytes of UTF-8.
    std::optional<PlistIllegibile> foglia(std::uint8_t tipo, std::size_t da, std::uint64_t n, Espansione& e) {
        const std::uint64_t misura = tipo == 0x6 ? 2 : 1;
        if (!dentro(da, n, misura)) return PlistIllegibile::forma;
        e.byte = tipo == 0x6 ? 3 * n : n;
        if (e.byte > limiti_.byte - byteLetti_) return PlistIllegibile::byte;
        byteLetti_ += e.byte;
        if (tipo != 0x4 && !testoSenzaNul(tipo, da, n)) return PlistIllegibile::nul;
        return std::nullopt;
    }

    // The expansion of `figlio` added to the container that names it, at
    // `livello` (the containers open, that one included).
    std::optional<PlistIllegibile> aggiungi(Espansione& padre, const Espansione& figlio, std::size_t livello) const {
        if (livello + figlio.livelli > annidamentoMassimo) return PlistIllegibile::annidamento;
        padre.livelli = std::max(padre.livelli, figlio.livelli + 1);
        if (figlio.valori > limiti_.valori - padre.valori) return PlistIllegibile::valori;
        padre.valori += figlio.valori;
        if (figlio.byte > limiti_.byte - padre.byte) return PlistIllegibile::byte;
        padre.byte += figlio.byte;
        return std::nullopt;
    }

    // Meets an object for the first time: a container is opened (pushed on
    // `aperti`), anything else is done at once.
    std::optional<PlistIllegibile> incontra(std::uint64_t oggetto, std::vector<Aperto>& aperti) {
        if (visti_.size() >= limiti_.valori) return PlistIllegibile::valori;
        const auto at = inizio(oggetto);
        if (!at) return PlistIllegibile::forma;
        Visto& v = visti_[oggetto];
        v.espansione = {1, 0, 0};
        const std::uint8_t tipo = u8(*at) >> 4;
        const bool eFoglia = tipo == 0x4 || tipo == 0x5 || tipo == 0x6 || tipo == 0x7;
        if (!eFoglia && tipo != 0xA && tipo != 0xC && tipo != 0xD) {
            v.fatto = true;
            return std::nullopt;
        }
        const auto c = conteggio(*at);
        if (!c) return PlistIllegibile::forma;
        const auto [n, da] = *c;
        if (eFoglia) {
            v.fatto = true;
            return foglia(tipo, da, n, v.espansione);
        }
        if (aperti.size() >= annidamentoMassimo) return PlistIllegibile::annidamento;
        if (n > tabella_) return PlistIllegibile::forma;   // and 2 * n cannot wrap
        const std::uint64_t membri = tipo == 0xD ? 2 * n : n;
        if (!dentro(da, membri, misuraRiferimento_)) return PlistIllegibile::forma;
        if (membri >= limiti_.valori - riferimentiLetti_) return PlistIllegibile::valori;
        riferimentiLetti_ += membri;
        aperti.push_back({oggetto, da, membri});
        return std::nullopt;
    }

    std::optional<PlistIllegibile> cammina(std::uint64_t radice) {
        std::vector<Aperto> aperti;
        if (const auto r = incontra(radice, aperti)) return r;
        while (!aperti.empty()) {
            if (aperti.back().prossimo == aperti.back().membri) {
                const Aperto chiuso = aperti.back();
                aperti.pop_back();
                visti_[chiuso.oggetto] = {chiuso.espansione, true};
                if (aperti.empty()) break;
                if (const auto r = aggiungi(aperti.back().espansione, chiuso.espansione, aperti.size())) return r;
                continue;
            }
            Aperto& a = aperti.back();
            const auto membro = intero(a.da + a.prossimo++ * misuraRiferimento_, misuraRiferimento_);
            if (!membro || *membro >= oggetti_) return PlistIllegibile::forma;
            if (const auto v = visti_.find(*membro); v != visti_.end()) {
                // An object still open names itself further down: a list without end.
                if (!v->second.fatto) return PlistIllegibile::forma;
                if (const auto r = aggiungi(a.espansione, v->second.espansione, aperti.size())) return r;
                continue;
            }
            if (const auto r = incontra(*membro, aperti)) return r;
            if (const auto& nuovo = visti_[*membro]; nuovo.fatto)
                if (const auto r = aggiungi(aperti.back().espansione, nuovo.espansione, aperti.size())) return r;
        }
        return std::nullopt;
    }

    std::string_view b_;
    MisuraPlist limiti_;
    std::size_t misuraOffset_ = 0, misuraRiferimento_ = 0;
    std::uint64_t oggetti_ = 0;
    std::size_t tabella_ = 0;
    std::unordered_map<std::uint64_t, Visto> visti_;
    std::uint64_t riferimentiLetti_ = 0, byteLetti_ = 0;
};

}  // namespace

std::optional<PlistIllegibile> rifiutoPlist(std::string_view byte, const MisuraPlist& limiti, MisuraPlist* misura) {
    MisuraPlist m;
    const auto r = byte.starts_with("bplist00") ? Binario(byte, limiti).rifiuto(m) : rifiutoXml(byte, limiti, m);
    if (!r && misura) *misura = m;
    return r;
}

std::optional<PlistIllegibile> rifiutoPlist(std::string_view byte) {
    return rifiutoPlist(byte, {nodiMassimiPlist, byteEspansiMassimiPlist}, nullptr);
}

}  // namespace velto
