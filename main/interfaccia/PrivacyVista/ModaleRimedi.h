#pragma once
// The remedies page, "Rimedi": one card per remedy saying when to use it and
// what it does, its state and its buttons, and a restart hint after a week of
// uptime. It only reads the panel and calls it; showing it opens the panel.
#include <QWidget>
#include <functional>
#include <optional>

#include "interfaccia/PrivacyVista/PannelloRimedi.h"

class QVBoxLayout;

namespace velto {

class ModaleRimedi final : public QWidget {
    Q_OBJECT
public:
    using AccesoDa = std::function<std::optional<double>()>;
    ModaleRimedi(PannelloRimedi& pannello, bool inPagina, AccesoDa accesoDa = {},
                 QWidget* genitore = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ricostruisci();
    QWidget* carta(PannelloRimedi::Rimedio r);

    PannelloRimedi& p_;
    bool inPagina_;
    AccesoDa accesoDa_;
    QWidget* contenuto_ = nullptr;
    QVBoxLayout* radice_;
};

}  // namespace velto
