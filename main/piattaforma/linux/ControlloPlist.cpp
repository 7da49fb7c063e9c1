#include "piattaforma/linux/ControlloPlist.h"

#include <cstdint>
#include <optional>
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
// expands no entity past its own text, so its values' bytes stay within the
// document's size: only values and levels are counted.
std::optional<PlistIllegibile> rifiutoXml(std::string_view t) {
    if (t.find('\0') != std::string_view::npos) return PlistIllegibile::nul;
    std::size_t profondita = 0, nodi = 0;
    const auto salta = [&t](std::size_t da, std::string_view fine) {
        const auto f = t.find(fine, da);
        return f == std::string_view::npos ? f : f + fine.size();
    };
    for (std::size_t i = t.find('<'); i != std::string_view::npos; i = t.find('<', i)) {
        const auto resto = t.substr(i);
        if (resto.starts_with("<!--")) {
            i = salta(i + 4, "-->");
        } else if (resto.starts_with("<![CDATA[")) {
            i = salta(i + 9, "]]>");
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
            if (++nodi > nodiMassimiPlist) return PlistIllegibile::valori;
            i = f + 1;
        }
        if (i == std::string_view::npos) return PlistIllegibile::forma;
    }
    return std::nullopt;
}

// The binary form ("bplist00"): a trailer names the offset table and the top
// object; containers name their members by object number. The walk keeps its
// own stack and stops at the first thing it cannot follow. It goes down every
// reference and remembers no object it has seen: a shared object is counted,
// values and bytes, each time it is reached, as libplist will copy it.
class Binario {
public:
    explicit Binario(std::string_view b) : b_(b) {}

    std::optional<PlistIllegibile> rifiuto() {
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
        return cammina(*radice);
    }

private:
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
    // left, and (a text) free of NUL. A UTF-16 unit may become 3 bytes of UTF-8.
    std::optional<PlistIllegibile> foglia(std::uint8_t tipo, std::size_t da, std::uint64_t n) {
        const std::uint64_t misura = tipo == 0x6 ? 2 : 1;
        if (!dentro(da, n, misura)) return PlistIllegibile::forma;
        const std::uint64_t espansi = tipo == 0x6 ? 3 * n : n;
        if (espansi > byteRestanti_) return PlistIllegibile::byte;
        byteRestanti_ -= espansi;
        if (tipo != 0x4 && !testoSenzaNul(tipo, da, n)) return PlistIllegibile::nul;
        return std::nullopt;
    }

    std::optional<PlistIllegibile> cammina(std::uint64_t radice) {
        std::vector<std::pair<std::uint64_t, std::size_t>> daVedere{{radice, 1}};
        std::size_t visti = 0;
        while (!daVedere.empty()) {
            const auto [oggetto, profondita] = daVedere.back();
            daVedere.pop_back();
            if (++visti > nodiMassimiPlist) return PlistIllegibile::valori;
            const auto at = inizio(oggetto);
            if (!at) return PlistIllegibile::forma;
            const std::uint8_t tipo = u8(*at) >> 4;
            const bool eFoglia = tipo == 0x4 || tipo == 0x5 || tipo == 0x6 || tipo == 0x7;
            if (!eFoglia && tipo != 0xA && tipo != 0xC && tipo != 0xD) continue;
            const auto c = conteggio(*at);
            if (!c) return PlistIllegibile::forma;
            const auto [n, da] = *c;
            if (eFoglia) {
                if (const auto r = foglia(tipo, da, n)) return r;
                continue;
            }
            if (profondita > annidamentoMassimo) return PlistIllegibile::annidamento;
            // A container may name one object many times (libplist's own
            // writer stores equal values once), so its members are bounded by
            // the values still allowed, each waiting one to be visited.
            if (n > tabella_) return PlistIllegibile::forma;   // and 2 * n cannot wrap
            const std::uint64_t membri = tipo == 0xD ? 2 * n : n;
            if (!dentro(da, membri, misuraRiferimento_)) return PlistIllegibile::forma;
            if (membri > nodiMassimiPlist - visti - daVedere.size()) return PlistIllegibile::valori;
            for (std::uint64_t i = 0; i < membri; ++i) {
                const auto r = intero(da + i * misuraRiferimento_, misuraRiferimento_);
                if (!r || *r >= oggetti_) return PlistIllegibile::forma;
                daVedere.emplace_back(*r, profondita + 1);
            }
        }
        return std::nullopt;
    }

    std::string_view b_;
    std::size_t misuraOffset_ = 0, misuraRiferimento_ = 0;
    std::uint64_t oggetti_ = 0;
    std::size_t tabella_ = 0;
    std::uint64_t byteRestanti_ = byteEspansiMassimiPlist;
};

}  // namespace

std::optional<PlistIllegibile> rifiutoPlist(std::string_view byte) {
    if (byte.starts_with("bplist00")) return Binario(byte).rifiuto();
    return rifiutoXml(byte);
}

}  // namespace velto
