#pragma once
// The privacy page: the traces grouped by browser to choose from, the
// confirmation, the working step and the outcome. It keeps nothing of its
// own: every choice goes into the panel, and it redraws when the panel changes.
#include <QWidget>

#include "interfaccia/PrivacyVista/PannelloPrivacy.h"

class QVBoxLayout;

namespace velto {

class ModalePrivacy final : public QWidget {
    Q_OBJECT
public:
    ModalePrivacy(PannelloPrivacy& pannello, bool inPagina, QWidget* genitore = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ricostruisci();
    QWidget* corpo();
    QWidget* scelta();
    QWidget* gruppo(const PannelloPrivacy::Gruppo& g);
    QWidget* traccia(const VocePrivacy& v, bool inUso);
    QWidget* conferma();
    QWidget* esito();
    QWidget* tasti();

    PannelloPrivacy& p_;
    bool inPagina_;
    QWidget* contenuto_ = nullptr;
    QVBoxLayout* radice_;
};

}  // namespace velto
