#pragma once
// The login-items page: the apps that open by themselves at login, to choose
// and take off the list, with a confirmation, a working step and the outcome.
// It keeps nothing of its own and redraws when the model changes.
#include <QWidget>

#include "interfaccia/ServiziVista/PannelloAccesso.h"

class QVBoxLayout;

namespace velto {

class VistaAccesso final : public QWidget {
    Q_OBJECT
public:
    VistaAccesso(PannelloAccesso& pannello, bool inPagina, QWidget* genitore = nullptr);

    // "~" for the home folder at the start of a path.
    static std::string conTilde(const std::string& percorso, const std::string& casa);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ricostruisci();
    QWidget* scelta();
    QWidget* riga(const ElementoLogin& e);
    QWidget* tasti();

    PannelloAccesso& p_;
    bool inPagina_;
    QWidget* contenuto_ = nullptr;
    QVBoxLayout* radice_;
};

}  // namespace velto
