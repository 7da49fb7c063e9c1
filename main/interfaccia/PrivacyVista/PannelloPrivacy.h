#pragma once
// The model behind the privacy page: the traces of the last reading, which
// browsers run, the user's choice and open groups, the step, and the removal
// the user confirmed. Lives on the main thread; reading and removal run on
// threads of their own and hand their results back here.
#include <QTimer>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/PagineAPassi/PannelloAPassi.h"
#include "motore/Privacy/Privacy.h"

namespace velto {

class PannelloPrivacy : public PannelloAPassi {
    Q_OBJECT
public:
    using Gruppo = std::pair<std::string, std::vector<VocePrivacy>>;

    // What the panel asks of the system; the product's unless a test says otherwise.
    struct Servizi {
        std::function<std::vector<VocePrivacy>()> leggi;
        Privacy::BrowserAperto aperto;
        std::function<Privacy::Esito(const std::vector<VocePrivacy>&)> pulisci;
        double minimoSecondi;
    };
    static Servizi serviziDiSistema();

    explicit PannelloPrivacy(Servizi servizi = serviziDiSistema(), QObject* genitore = nullptr);
    ~PannelloPrivacy() override;
    static PannelloPrivacy& condiviso();

    const std::vector<VocePrivacy>& voci() const { return voci_; }
    bool letti() const { return letti_; }
    const std::set<std::string>& aperti() const { return aperti_; }
    const std::set<std::string>& scelte() const { return scelte_; }
    // Ticks set aside because their browser opened: they come back when it closes.
    const std::set<std::string>& sospese() const { return sospese_; }
    const std::set<std::string>& tendine() const { return tendine_; }
    const std::optional<Privacy::Esito>& esito() const { return esito_; }
    // The bytes chosen for the removal that `esito` tells the end of.
    std::int64_t byteScelti() const { return byteScelti_; }

    std::vector<Gruppo> gruppi() const;
    std::vector<VocePrivacy> vociScelte() const;
    bool puoScegliere(const std::string& id) const;

    void apri();
    void leggi(std::function<void()> poi = {});
    void aggiornaAperti();
    void continua();
    void togli();

    // What the page writes: one trace, a whole group, an open group.
    void invertiScelta(const std::string& id);
    void invertiGruppo(const std::string& gruppo);
    void invertiTendina(const std::string& gruppo);

private:
    void allaChiusura() override;

    Servizi servizi_;
    std::vector<VocePrivacy> voci_;
    bool letti_ = false;
    std::set<std::string> aperti_;
    // By trace (`VocePrivacy::id`): kept while the page is left and built
    // again, dropped for a trace a new reading no longer finds.
    std::set<std::string> scelte_;
    std::set<std::string> sospese_;
    std::set<std::string> tendine_;
    std::optional<Privacy::Esito> esito_;
    std::int64_t byteScelti_ = 0;
    // No launch and quit notices of other apps reach us here: while the page is
    // open the process table is looked at on a timer instead.
    QTimer giroBrowser_;
};

}  // namespace velto
