#include "motore/Aggiornamenti/CanaleSparkle.h"

#include <pugixml.hpp>

#include <set>
#include <vector>

#include "motore/Aggiornamenti/Versioni.h"
#include "piattaforma/LimitiLettura.h"

namespace velto::CanaleSparkle {
namespace {

std::string senzaSpazi(const std::string& t) {
    const auto inizio = t.find_first_not_of(" \t\r\n");
    if (inizio == std::string::npos) return {};
    return t.substr(inizio, t.find_last_not_of(" \t\r\n") - inizio + 1);
}

// The parser's events over the tree, as an event-driven reader meets them:
// an element opens, text arrives, an element ends. Elements still open where
// a syntax error stopped the parser never end.
class Lettore {
public:
    explicit Lettore(std::set<const void*> aperti) : aperti_(std::move(aperti)) {}

    // A walk with its own stack: a feed nested past annidamentoMassimo stops
    // there as the event-driven reader stops at its depth error, with the
    // elements still open never ending.
    void visita(const pugi::xml_node& radice) {
        std::vector<pugi::xml_node> percorso;
        for (pugi::xml_node n = radice.first_child(); n;) {
            if (n.type() == pugi::node_pcdata) {
                testo_ += n.value();
            } else if (n.type() == pugi::node_element) {   // CDATA, comments, processing instructions reach none of this
                if (percorso.size() >= annidamentoMassimo) return;
                inizio(n);
                if (n.first_child()) {
                    percorso.push_back(n);
                    n = n.first_child();
                    continue;
                }
                chiudi(n);
            }
            while (!n.next_sibling() && !percorso.empty()) {
                n = percorso.back();
                percorso.pop_back();
                chiudi(n);
            }
            n = n.next_sibling();
        }
    }
    std::vector<Voce> voci;

private:
    void chiudi(const pugi::xml_node& e) {
        if (!aperti_.count(e.internal_object())) fine(e.name());
    }

    void inizio(const pugi::xml_node& e) {
        testo_.clear();
        const std::string nome = e.name();
        if (nome == "item") voce_ = Voce{};
        if (!voce_ || nome != "enclosure") return;
        if (const auto a = e.attribute("sparkle:version"); a && voce_->versione.empty()) voce_->versione = a.value();
        if (const auto a = e.attribute("sparkle:shortVersionString"); a && !voce_->breve) voce_->breve = a.value();
    }

    void fine(const std::string& nome) {
        const std::string t = senzaSpazi(testo_);
        testo_.clear();
        if (!voce_) return;
        if (nome == "item") {
            voci.push_back(std::move(*voce_));
            voce_.reset();
            return;
        }
        if (t.empty()) return;
        if (nome == "sparkle:version") {
            voce_->versione = t;
        } else if (nome == "sparkle:shortVersionString") {
            voce_->breve = t;
        } else if (nome == "sparkle:channel") {
            voce_->canale = t;
        } else if (nome == "sparkle:minimumSystemVersion") {
            voce_->minimoSistema = t;
        } else if ((nome == "sparkle:releaseNotesLink" || nome == "sparkle:fullReleaseNotesLink" || nome == "link") &&
                   !voce_->note && t.starts_with("https://") && t.size() > 8) {
            voce_->note = t;
        }
    }

    std::set<const void*> aperti_;
    std::optional<Voce> voce_;
    std::string testo_;
};

}  // namespace

std::vector<Voce> leggi(std::string_view byte) {
    pugi::xml_document documento;
    // No DOCTYPE is kept and no entity but the five of XML is expanded.
    const auto esito = documento.load_buffer(byte.data(), byte.size(), pugi::parse_default & ~pugi::parse_doctype);
    std::set<const void*> aperti;
    if (!esito) {
        // What was still open when the parser stopped: the last node and its ancestors.
        pugi::xml_node ultimo = documento;
        while (ultimo.last_child()) ultimo = ultimo.last_child();
        for (pugi::xml_node n = ultimo; n; n = n.parent()) aperti.insert(n.internal_object());
    }
    Lettore l(std::move(aperti));
    l.visita(documento);
    std::vector<Voce> voci;
    for (auto& v : l.voci)
        if (!v.versione.empty()) voci.push_back(std::move(v));
    return voci;
}

std::optional<std::pair<std::string, std::optional<std::string>>> sceltaDalCanale(const std::vector<Voce>& voci,
                                                                                  const std::string& sistema,
                                                                                  const std::string& corta,
                                                                                  const std::string& build) {
    const Voce* scelta = nullptr;
    for (const auto& v : voci) {
        if (v.canale || (v.minimoSistema && piuNuova(*v.minimoSistema, sistema))) continue;
        if (!scelta || piuNuova(v.versione, scelta->versione)) scelta = &v;
    }
    if (!scelta) return std::nullopt;
    const std::string riferimento = build.empty() ? corta : build;
    const std::string mostrata = piuNuova(scelta->versione, riferimento) ? scelta->breve.value_or(scelta->versione)
                                 : corta.empty()                        ? build
                                                                        : corta;
    return std::make_pair(mostrata, scelta->note);
}

}  // namespace velto::CanaleSparkle
