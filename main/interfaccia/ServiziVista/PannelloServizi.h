#pragma once
// The model behind the background-services window: the services of the last
// reading, the user's choices, the open vendor groups, the tab, the step and
// the outcome of the last run. Lives on the main thread; reading and switching
// run on threads of their own and hand their results back here.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/PagineAPassi/PannelloAPassi.h"
#include "motore/Servizi/Servizi.h"

namespace velto {

class PannelloServizi : public PannelloAPassi {
    Q_OBJECT
public:
    enum class Scheda { background, accesso };
    using Gruppo = std::pair<std::string, std::vector<ServizioBG>>;

    // What the panel asks of the system; the product's unless a test says otherwise.
    struct Dipendenze {
        std::function<std::vector<ServizioBG>()> leggi;
        std::function<Servizi::Esito(const std::vector<ServizioBG>&, const std::vector<ServizioBG>&)> esegui;
        double minimoSecondi;
    };
    static Dipendenze diSistema();

    explicit PannelloServizi(Dipendenze d = diSistema(), QObject* genitore = nullptr);
    ~PannelloServizi() override;
    static PannelloServizi& condiviso();

    Scheda scheda() const { return scheda_; }
    const std::vector<ServizioBG>& servizi() const { return servizi_; }
    bool letti() const { return letti_; }
    const std::set<std::string>& scelte() const { return scelte_; }
    const std::set<std::string>& tendine() const { return tendine_; }
    const std::optional<Servizi::Esito>& esito() const { return esito_; }

    std::vector<ServizioBG> daSpegnere() const;
    std::vector<ServizioBG> daAccendere() const;
    std::vector<Gruppo> accesiPerMarca() const;
    std::vector<ServizioBG> spenti() const;

    void apri();
    void leggi(bool suono);
    void mettiServizi(std::vector<ServizioBG> servizi);
    void chiediConferma();
    void conferma();

    // What the window writes: one service, a whole vendor group, an open group, the tab.
    void invertiScelta(const std::string& id);
    void invertiGruppo(const std::string& marca);
    void invertiTendina(const std::string& marca);
    void impostaScheda(Scheda s);
    // The screenshot tours set the choices at once.
    void impostaScelte(std::set<std::string> scelte);

private:
    Dipendenze d_;
    Scheda scheda_ = Scheda::background;
    std::vector<ServizioBG> servizi_;
    bool letti_ = false;
    std::set<std::string> scelte_;
    std::set<std::string> tendine_;
    std::optional<Servizi::Esito> esito_;
};

}  // namespace velto
