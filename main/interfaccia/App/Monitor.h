#pragma once
// The performance monitor's client list: the panel ("pannello") and the big
// window ("finestra") register while they are open and say when they are seen.
// The live readings themselves belong to the monitor; this keeps only who
// listens, so the shell can say it now and the readings join later.
#include <QObject>
#include <set>
#include <string>

namespace velto {

class Monitor : public QObject {
    Q_OBJECT
public:
    static Monitor& condiviso();

    void aggiungiCliente(const std::string& nome);
    void togliCliente(const std::string& nome);
    void clienteVisibile(const std::string& nome, bool visibile);

    const std::set<std::string>& clienti() const { return clienti_; }
    bool letturaAttiva() const;   // some registered client is visible

signals:
    void clientiCambiati();

private:
    std::set<std::string> clienti_;
    std::set<std::string> nascosti_;
};

}  // namespace velto
