/*
 * Flattens apt's nested configuration text into full keys with their values, in a single pass.
 * Lettore cuts the text into pieces on demand, and vociApt keeps a stack of the open braces' keys
 * plus at most one key waiting for its value. In Acquire { http { Proxy "x"; }; }; the two braces
 * push Acquire and http, Proxy waits, and "x" completes Acquire::http::Proxy. fileAptLetto stands
 * apart and judges file names only.
 */
#include "motore/Antivirus/ConfigurazioneApt.h"

#include <cctype>
#include <optional>

namespace velto {
namespace {

enum class Tipo { parola, testo, apre, chiude, fine };
struct Pezzo {
    Tipo tipo;
    std::string testo;
};

// Cuts the text into words, quoted texts, braces and semicolons; nothing
// once a quote or a comment does not close.
class Lettore {
public:
    // Keeps a view, so the text must outlive the reader; the pieces handed out own their copies.
    explicit Lettore(std::string_view t) : t_(t) {}

    std::optional<Pezzo> prossimo() {
        saltaSpaziECommenti();
        // The end of the text and a broken text look the same to the caller. Since rotto_ is never
        // cleared, every later call gives nothing too.
        if (rotto_ || i_ >= t_.size()) return std::nullopt;
        const char c = t_[i_];
        if (c == '{') return ++i_, Pezzo{Tipo::apre, {}};
        if (c == '}') return ++i_, Pezzo{Tipo::chiude, {}};
        if (c == ';') return ++i_, Pezzo{Tipo::fine, {}};
        if (c == '"') {
            // Taken as it is up to the next quote, so the // of a quoted URL opens no comment and
            // a backslash escapes nothing.
            const auto chiusa = t_.find('"', i_ + 1);
            if (chiusa == std::string_view::npos) return rotto_ = true, std::nullopt;
            Pezzo p{Tipo::testo, std::string(t_.substr(i_ + 1, chiusa - i_ - 1))};
            i_ = chiusa + 1;
            return p;
        }
        // The character here is no blank, delimiter or comment start, so a word holds at least one
        // character and the reader always moves on.
        const std::size_t inizio = i_;
        while (i_ < t_.size() && !spazio(t_[i_]) && t_[i_] != '{' && t_[i_] != '}' && t_[i_] != ';' && t_[i_] != '"' &&
               !inizioCommento())
            ++i_;
        return Pezzo{Tipo::parola, std::string(t_.substr(inizio, i_ - inizio))};
    }

private:
    static bool spazio(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    bool inizioCommento() const {
        return t_[i_] == '#' || (t_[i_] == '/' && i_ + 1 < t_.size() && (t_[i_ + 1] == '/' || t_[i_ + 1] == '*'));
    }
    void saltaSpaziECommenti() {
        while (i_ < t_.size()) {
            if (spazio(t_[i_])) {
                ++i_;
            } else if (t_[i_] == '#' || (t_[i_] == '/' && i_ + 1 < t_.size() && t_[i_ + 1] == '/')) {
                const auto a = t_.find('\n', i_);
                i_ = a == std::string_view::npos ? t_.size() : a + 1;
            } else if (t_[i_] == '/' && i_ + 1 < t_.size() && t_[i_ + 1] == '*') {
                const auto chiusa = t_.find("*/", i_ + 2);
                if (chiusa == std::string_view::npos) {
                    rotto_ = true;
                    return;
                }
                i_ = chiusa + 2;
            } else {
                return;
            }
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
    bool rotto_ = false;
};

}  // namespace

std::vector<VoceApt> vociApt(std::string_view testo) {
    std::vector<VoceApt> voci;
    std::vector<std::string> ambiti;   // the keys of the open braces
    auto completa = [&](const std::string& chiave) {
        std::string c;
        for (const std::string& a : ambiti) c += a + "::";
        return c + chiave;
    };
    Lettore l(testo);
    std::optional<std::string> chiave;   // a key waiting for its value or its brace
    while (auto p = l.prossimo()) {
        switch (p->tipo) {
            case Tipo::parola:
            case Tipo::testo:
                // The first word becomes the key and the next piece its value, quoted or not: both
                // A "1"; and A 1; give the value 1.
                if (!chiave && p->tipo == Tipo::parola) {
                    chiave = p->testo;
                } else if (chiave) {
                    voci.push_back({completa(*chiave), p->testo});
                    chiave.reset();
                }
                // A value with no key is an entry of a list: no key of its own.
                break;
            case Tipo::apre:
                // A brace with no key still pushes an empty name, so that its closing brace
                // removes that one and not the key of an outer block.
                ambiti.push_back(chiave.value_or(""));
                chiave.reset();
                break;
            case Tipo::chiude:
                // A closing brace too many is ignored; pop_back on an empty vector would be
                // undefined.
                if (!ambiti.empty()) ambiti.pop_back();
                chiave.reset();
                break;
            // Drops a key left without a value. In A; B "1"; the word B would otherwise be taken
            // as the value of A.
            case Tipo::fine: chiave.reset(); break;
        }
    }
    return voci;
}

bool fileAptLetto(std::string_view nome) {
    if (nome.empty() || nome.front() == '.') return false;
    for (char c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    // The last dot decides: "50x" and "50x.conf" pass, "50x.conf.bak" does not.
    const auto punto = nome.rfind('.');
    return punto == std::string_view::npos || nome.substr(punto) == ".conf";
}

}  // namespace velto
